/*
 * Builds the simulation form and moves its values to and from mDlg, which holds the settings and
 * carries out the simulation. FromWidgets reads the form into mDlg and ToWidgets writes mDlg back
 * to the form. "Simulate" gives mDlg a runner that shows a modal progress window for a point and
 * hands back how it ended, while "Plot" opens the charts that mDlg offers.
 */
#include "admission/ui/admission_sim_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "admission/ui/sim_progress_window.h"
#include "base/ui/chart_window.h"
#include "base/ui/fields.h"

namespace tarve {
namespace {

constexpr const char* TITLE = "Schedubality Admission Test Simulations";

// The object names of the test boxes, in ESimTest order.
constexpr std::array<const char*, SIM_TEST_CHOICES> TEST_NAMES = {
    "EDFExact", "EDFFixedBurst", "EDFHull", "GPS", "GPSShaper", "RCEDFSTS", "RCEDFSHS", "RCEDFLB"};

constexpr int NUMBER_WIDTH = 110;  // the fields of one number
constexpr int PAIR_WIDTH = 70;     // each field of a pair or a range

// Each point of a "Simulate" in its progress window; a sweep's windows close themselves at
// the end of their run so that the sweep goes on.
class CProgressWindowRunner : public CSimRunner {
 public:
  // The runner keeps the parent pointer and the reference to the prompts without owning them, so
  // both must outlive it. OnSimulate meets this by making the runner a local of the call.
  CProgressWindowRunner(QWidget* pParent, CPrompts& prompts, bool bAutoClose)
      : mpParent(pParent), mPrompts(prompts), mbAutoClose(bAutoClose) {}

  // Blocks until the progress window of this point is closed, then turns its end into an outcome.
  // The index of the point is not used.
  SSimPointOutcome Run(uint32_t, const AdmissionSimParameters& point, CAdmissionTestSet& tests) override {
    CSimProgressWindow window(mpParent, &mPrompts, point, tests, mbAutoClose);
    // The return code of exec() is dropped because a failed run and an aborted one both give
    // Rejected. End() tells the two apart.
    window.exec();
    SSimPointOutcome outcome;
    outcome.eEnd = window.End();
    // An aborted run has stopped before its last flow, so its counts would not stand for uFlows
    // flows. The result is therefore collected for a finished run and otherwise keeps its default.
    if (outcome.eEnd == ESimRunEnd::Finished) outcome.result = CollectResult(tests, point.uFlows);
    // The text is copied here because the window, and the string it holds, go away when this
    // method returns.
    if (outcome.eEnd == ESimRunEnd::Failed) outcome.strError = window.Error();
    return outcome;
  }

 private:
  QWidget* mpParent;
  CPrompts& mPrompts;
  bool mbAutoClose;
};

// "from" [field] "to" [field] "Inc :" [field] in one row of the ranges' grid.
void AddRange(QGridLayout* pGrid, int iRow, QWidget* pParent, QRadioButton* pMode, QLineEdit* pFrom, QLineEdit* pTo,
              QLineEdit* pInc) {
  // The radio button is also the label of its row, so a row reads Load [from] to [to] Inc : [step]
  // across columns 0 to 5.
  pGrid->addWidget(pMode, iRow, 0);
  pGrid->addWidget(pFrom, iRow, 1);
  pGrid->addWidget(new QLabel("to", pParent), iRow, 2, Qt::AlignCenter);
  pGrid->addWidget(pTo, iRow, 3);
  pGrid->addWidget(new QLabel("Inc :", pParent), iRow, 4, Qt::AlignRight);
  pGrid->addWidget(pInc, iRow, 5);
}

}  // namespace

// Creates the widgets group by group, connects the two buttons, nests the layouts and fills in the
// values. The fields are children of their group box and the boxes are children of the window, so
// Qt deletes them with it.
CAdmissionSimWindow::CAdmissionSimWindow(QWidget* pParent, CPrompts* pPrompts, const CWorkload* pWorkload,
                                         double* pdTracePeak)
    : CToolWindow(pParent, pPrompts, TITLE, "AdmissionSim"), mDlg(pWorkload, pdTracePeak) {
  // The flows offered.
  auto* pFlowsGroup = new QGroupBox("Offered flows", this);
  mpLoad = NewField(pFlowsGroup, "Load", false, NUMBER_WIDTH);
  mpFlows = NewField(pFlowsGroup, "Flows", false, NUMBER_WIDTH);
  mpDelayLow = NewField(pFlowsGroup, "DelayLow", false, PAIR_WIDTH);
  mpDelayHigh = NewField(pFlowsGroup, "DelayHigh", false, PAIR_WIDTH);
  mpDuration = NewField(pFlowsGroup, "Duration", false, NUMBER_WIDTH);
  mpHops = NewField(pFlowsGroup, "Hops", false, NUMBER_WIDTH);
  mpHopsDist = NewCheck(pFlowsGroup, "Hops dist. :", "HopsDist");
  mpHopsLow = NewField(pFlowsGroup, "HopsLow", false, PAIR_WIDTH);
  mpHopsHigh = NewField(pFlowsGroup, "HopsHigh", false, PAIR_WIDTH);
  auto* pFlows = new QGridLayout(pFlowsGroup);
  int iRow = 0;
  // The first pair spells out its type and the braces after it follow. Each field spans columns 1
  // and 2, which makes it line up with the two narrow fields of the range rows.
  for (auto [pszLabel, pEdit] : {std::pair<const char*, QLineEdit*>{"Load :", mpLoad}, {"Flows:", mpFlows}}) {
    pFlows->addWidget(new QLabel(pszLabel, pFlowsGroup), iRow, 0);
    pFlows->addWidget(pEdit, iRow, 1, 1, 2);
    ++iRow;
  }
  pFlows->addWidget(new QLabel("Delay range (s):", pFlowsGroup), iRow, 0);
  pFlows->addWidget(mpDelayLow, iRow, 1);
  pFlows->addWidget(mpDelayHigh, iRow, 2);
  ++iRow;
  for (auto [pszLabel, pEdit] : {std::pair<const char*, QLineEdit*>{"Duration (s):", mpDuration}, {"Hops :", mpHops}}) {
    pFlows->addWidget(new QLabel(pszLabel, pFlowsGroup), iRow, 0);
    pFlows->addWidget(pEdit, iRow, 1, 1, 2);
    ++iRow;
  }
  pFlows->addWidget(mpHopsDist, iRow, 0);
  pFlows->addWidget(mpHopsLow, iRow, 1);
  pFlows->addWidget(mpHopsHigh, iRow, 2);
  // iRow is 5 here, the row of the hops distribution, so the empty row 6 takes the spare height
  // and the rows above stay together.
  pFlows->setRowStretch(iRow + 1, 1);
  pFlows->setColumnStretch(3, 1);  // the fields keep their width, the room goes to the right

  // The tests to run; the two constant-rate tests always run.
  auto* pTestsGroup = new QGroupBox("Tests", this);
  pTestsGroup->setToolTip("CBR(Peak) and CBR(Mean) always run");
  auto* pTests = new QVBoxLayout(pTestsGroup);
  // One index serves the ESimTest value, the label, the object name and the box, and later
  // mDlg.mTests too. Index 3, for example, gets the name "GPS" and is read back into mTests[3]. A
  // change of the order must be made in the enum and in TEST_NAMES together.
  for (uint32_t i = 0; i < SIM_TEST_CHOICES; ++i) {
    mpTests[i] = NewCheck(pTestsGroup, SimTestLabel(static_cast<ESimTest>(i)), TEST_NAMES[i]);
    pTests->addWidget(mpTests[i]);
  }
  pTests->addStretch(1);

  // The sweep mode and its ranges.
  auto* pRangesGroup = new QGroupBox("Simulation ranges", this);
  mpSweepNone = new QRadioButton("None", pRangesGroup);
  mpSweepNone->setObjectName("SweepNone");
  mpSweepLoad = new QRadioButton("Load", pRangesGroup);
  mpSweepLoad->setObjectName("SweepLoad");
  mpSweepHops = new QRadioButton("Hops", pRangesGroup);
  mpSweepHops->setObjectName("SweepHops");
  // A button group is exclusive by default, so checking one mode clears the others. FromWidgets
  // counts on this when it turns three buttons into one value.
  auto* pModes = new QButtonGroup(pRangesGroup);
  for (QRadioButton* pMode : {mpSweepNone, mpSweepLoad, mpSweepHops}) pModes->addButton(pMode);
  mpLoadFrom = NewField(pRangesGroup, "LoadFrom", false, PAIR_WIDTH);
  mpLoadTo = NewField(pRangesGroup, "LoadTo", false, PAIR_WIDTH);
  mpLoadInc = NewField(pRangesGroup, "LoadInc", false, PAIR_WIDTH);
  mpHopsFrom = NewField(pRangesGroup, "HopsFrom", false, PAIR_WIDTH);
  mpHopsTo = NewField(pRangesGroup, "HopsTo", false, PAIR_WIDTH);
  mpHopsInc = NewField(pRangesGroup, "HopsInc", false, PAIR_WIDTH);
  auto* pRanges = new QGridLayout(pRangesGroup);
  pRanges->addWidget(mpSweepNone, 0, 0);
  AddRange(pRanges, 1, pRangesGroup, mpSweepLoad, mpLoadFrom, mpLoadTo, mpLoadInc);
  AddRange(pRanges, 2, pRangesGroup, mpSweepHops, mpHopsFrom, mpHopsTo, mpHopsInc);
  // AddRange fills columns 0 to 5, so the spare width goes to the empty column 6.
  pRanges->setColumnStretch(6, 1);

  // The link.
  auto* pLinkGroup = new QGroupBox("Link", this);
  mpBW = NewField(pLinkGroup, "BW", false, NUMBER_WIDTH);
  mpMTU = NewField(pLinkGroup, "MTU", false, NUMBER_WIDTH);
  mpM = NewField(pLinkGroup, "M", false, NUMBER_WIDTH);
  auto* pLink = new QGridLayout(pLinkGroup);
  // The link has a grid of its own, so the row count starts again at 0.
  iRow = 0;
  for (auto [pszLabel, pEdit] :
       {std::pair<const char*, QLineEdit*>{"BW (b/s):", mpBW}, {"MTU (bits):", mpMTU}, {"M (bits):", mpM}}) {
    pLink->addWidget(new QLabel(pszLabel, pLinkGroup), iRow, 0);
    pLink->addWidget(pEdit, iRow, 1);
    ++iRow;
  }

  mpFlowsTrace = NewCheck(this, "Generate Flows Trace", "FlowsTrace");
  mpFlowsTrace->setToolTip("Writes FlowsTest.log in the current folder (single point only)");
  QPushButton* pSimulate = NewButton(this, "Simulate", "Simulate");
  // "Plot" is kept in a member because ToWidgets switches it on and off, whereas "Simulate" is
  // needed just for the connection and the layout.
  mpPlot = NewButton(this, "Plot", "Plot");
  mpPlot->setToolTip("The call-failure ratio and the mean utilisation of every test after a load or hop sweep");
  connect(pSimulate, &QPushButton::clicked, this, &CAdmissionSimWindow::OnSimulate);
  connect(mpPlot, &QPushButton::clicked, this, &CAdmissionSimWindow::OnPlot);

  auto* pTop = new QHBoxLayout;
  pTop->addWidget(pFlowsGroup);
  pTop->addWidget(pTestsGroup);
  auto* pMiddle = new QHBoxLayout;
  pMiddle->addWidget(pRangesGroup, 1);
  pMiddle->addWidget(pLinkGroup);
  auto* pBottom = new QHBoxLayout;
  pBottom->addWidget(mpFlowsTrace);
  pBottom->addStretch(1);
  pBottom->addWidget(pSimulate);
  pBottom->addWidget(mpPlot);
  auto* pLayout = new QVBoxLayout(this);
  pLayout->addLayout(pTop);
  pLayout->addLayout(pMiddle);
  pLayout->addLayout(pBottom);
  // This has to come last: ToWidgets writes through the widget pointers, which are null until the
  // code above has set them.
  ToWidgets();
}

void CAdmissionSimWindow::OnSimulate() {
  Run([this] {
    // With a sweep mode chosen, the last argument is true and the progress windows close by
    // themselves. With None it is false, and the window of the single point stays on its final
    // counts until the user closes it.
    CProgressWindowRunner runner(this, Prompts(), mDlg.meSweep != ESimSweep::None);
    mDlg.OnSimulate(Prompts(), runner);
  });
}

// Each chart in a window of its own.
void CAdmissionSimWindow::OnPlot() {
  // Without charts the loop opens nothing, which is the same case in which ToWidgets disables the
  // button.
  for (SChart& chart : mDlg.SweepCharts()) OpenChartWindow(this, std::move(chart));
}

// Reads all the fields before it gives one verdict at the end. The check boxes and the sweep mode
// are stored whatever that verdict is, so a false return does not mean that mDlg is unchanged.
bool CAdmissionSimWindow::FromWidgets() {
  CWidgetFields fields(Prompts());
  fields.Number(mpLoad, "Load :", mDlg.mdLoad);
  fields.Unsigned(mpFlows, "Flows:", mDlg.muFlows);
  // Both ends of a range pass the same label, the one shown beside the pair.
  fields.Number(mpDelayLow, "Delay range (s):", mDlg.mdDelayLow);
  fields.Number(mpDelayHigh, "Delay range (s):", mDlg.mdDelayHigh);
  fields.Number(mpDuration, "Duration (s):", mDlg.mdDuration);
  fields.Unsigned(mpHops, "Hops :", mDlg.muHops);
  mDlg.mbHopsDist = mpHopsDist->isChecked();
  fields.Unsigned(mpHopsLow, "Hops dist. :", mDlg.muHopsLow);
  fields.Unsigned(mpHopsHigh, "Hops dist. :", mDlg.muHopsHigh);
  for (uint32_t i = 0; i < SIM_TEST_CHOICES; ++i) mDlg.mTests[i] = mpTests[i]->isChecked();
  // When neither Load nor Hops is checked the mode is None, so the None button itself need not be
  // read.
  mDlg.meSweep = mpSweepLoad->isChecked() ? ESimSweep::Load
                 : mpSweepHops->isChecked() ? ESimSweep::Hops
                                            : ESimSweep::None;
  // The load range is read as unsigned whole numbers, unlike the single load above, which is read
  // with Number.
  fields.Unsigned(mpLoadFrom, "Load", mDlg.muLoadFrom);
  fields.Unsigned(mpLoadTo, "Load", mDlg.muLoadTo);
  fields.Unsigned(mpLoadInc, "Inc :", mDlg.muLoadInc);
  fields.Unsigned(mpHopsFrom, "Hops", mDlg.muHopsFrom);
  fields.Unsigned(mpHopsTo, "Hops", mDlg.muHopsTo);
  fields.Unsigned(mpHopsInc, "Inc :", mDlg.muHopsInc);
  fields.Unsigned(mpBW, "BW (b/s):", mDlg.muBW);
  fields.Unsigned(mpMTU, "MTU (bits):", mDlg.muMTU);
  fields.Unsigned(mpM, "M (bits):", mDlg.muM);
  mDlg.mbFlowsTrace = mpFlowsTrace->isChecked();
  return fields.Accepted();
}

// The counterpart of FromWidgets. A new setting needs a line in both methods and a widget in the
// constructor; left out here, its field would not show the value held by mDlg.
void CAdmissionSimWindow::ToWidgets() {
  ShowNumberField(mpLoad, mDlg.mdLoad);
  mpFlows->setText(QString::number(mDlg.muFlows));
  ShowNumberField(mpDelayLow, mDlg.mdDelayLow);
  ShowNumberField(mpDelayHigh, mDlg.mdDelayHigh);
  ShowNumberField(mpDuration, mDlg.mdDuration);
  mpHops->setText(QString::number(mDlg.muHops));
  mpHopsDist->setChecked(mDlg.mbHopsDist);
  mpHopsLow->setText(QString::number(mDlg.muHopsLow));
  mpHopsHigh->setText(QString::number(mDlg.muHopsHigh));
  for (uint32_t i = 0; i < SIM_TEST_CHOICES; ++i) mpTests[i]->setChecked(mDlg.mTests[i]);
  // Qt ignores unchecking the checked button of an exclusive group, so a false call may do nothing
  // until the true one moves the mark. Going from None to Hops, the first two calls change nothing
  // and the third checks Hops and clears None.
  mpSweepNone->setChecked(mDlg.meSweep == ESimSweep::None);
  mpSweepLoad->setChecked(mDlg.meSweep == ESimSweep::Load);
  mpSweepHops->setChecked(mDlg.meSweep == ESimSweep::Hops);
  mpLoadFrom->setText(QString::number(mDlg.muLoadFrom));
  mpLoadTo->setText(QString::number(mDlg.muLoadTo));
  mpLoadInc->setText(QString::number(mDlg.muLoadInc));
  mpHopsFrom->setText(QString::number(mDlg.muHopsFrom));
  mpHopsTo->setText(QString::number(mDlg.muHopsTo));
  mpHopsInc->setText(QString::number(mDlg.muHopsInc));
  mpBW->setText(QString::number(mDlg.muBW));
  mpMTU->setText(QString::number(mDlg.muMTU));
  mpM->setText(QString::number(mDlg.muM));
  mpFlowsTrace->setChecked(mDlg.mbFlowsTrace);
  // The button follows the charts whenever the form is refreshed, so it is off while there is
  // nothing to draw.
  mpPlot->setEnabled(!mDlg.SweepCharts().empty());
}

void RunAdmissionSimWindow(QWidget* pParent, CPrompts* pPrompts, const CWorkload* pWorkload, double* pdTracePeak) {
  // The window is a local, so its settings end with it. What is to last until the next command
  // goes through pdTracePeak.
  CAdmissionSimWindow window(pParent, pPrompts, pWorkload, pdTracePeak);
  window.exec();
}

}  // namespace tarve
