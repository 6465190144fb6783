/*
 * Shows the link's fields beside a column of test buttons and reports the verdicts of mDlg in
 * check boxes. A click goes through OnButton, which runs the test by way of Run and then calls the
 * refresh callback for the window that displays the workload.
 */
#include "admission/ui/evaluate_tests_window.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/field_text.h"
#include "base/ui/fields.h"

namespace tarve {
namespace {

constexpr const char* TITLE = "Evaluate Tests";

// The object names of the buttons and their boxes, in the order of EEvaluateTest.
constexpr std::array<const char*, EVALUATE_TEST_COUNT> BUTTON_NAMES = {
    "GPS", "GPSShaper", "EDFExact", "EDFHull", "EDFFixedBurst", "RCEDFLB", "RCEDFSTS", "RCEDFSHS"};

}  // namespace

CEvaluateTestsWindow::CEvaluateTestsWindow(QWidget* pParent, CPrompts* pPrompts, CWorkload* pWorkload,
                                           std::function<void()> refreshWorkload)
    : CToolWindow(pParent, pPrompts, TITLE, "EvaluateTests"), mDlg(pWorkload), mRefreshWorkload(std::move(refreshWorkload)) {
  // The command that creates this window keeps no pointer to it, so Qt must delete it on closing.
  setAttribute(Qt::WA_DeleteOnClose);
  mpBW = NewField(this, "BW", false, 100);
  mpMTU = NewField(this, "MTU", false, 100);
  mpM = NewField(this, "M", false, 100);
  mpHops = NewField(this, "Hops", false, 100);
  // Ctot and Dtot are created read-only. They are shown by ToWidgets and have no line in
  // FromWidgets.
  mpCtot = NewField(this, "Ctot", true, 120);
  mpDtot = NewField(this, "Dtot", true, 120);
  mpSegments = NewField(this, "Segments", false, 100);
  auto* pFields = new QGridLayout;
  int iRow = 0;
  for (auto [pszLabel, pEdit] : {std::pair<const char*, QLineEdit*>{"BW (b/s):", mpBW}, {"MTU (bits):", mpMTU},
                                 {"M (bits):", mpM}, {"Hops :", mpHops}, {"Ctot :", mpCtot}, {"Dtot :", mpDtot},
                                 {"Segments:", mpSegments}}) {
    pFields->addWidget(new QLabel(pszLabel, this), iRow, 0);
    pFields->addWidget(pEdit, iRow, 1);
    ++iRow;
  }

  auto* pTests = new QGridLayout;
  pTests->addWidget(new QLabel("OK?", this), 0, 1, Qt::AlignCenter);
  // Row 0 holds the "OK?" heading, so test i goes to row i + 1: GPS, at index 0, is in row 1.
  // "Test ALL" follows in row EVALUATE_TEST_COUNT + 1.
  for (uint32_t i = 0; i < EVALUATE_TEST_COUNT; ++i) {
    const auto eTest = static_cast<EEvaluateTest>(i);
    QPushButton* pButton = NewButton(this, EvaluateTestLabel(eTest), BUTTON_NAMES[i]);
    // The box takes the name of its button with "OK" added, such as "GPSOK", so the two can be
    // told apart by object name.
    mpOK[i] = NewCheck(this, "", (std::string(BUTTON_NAMES[i]) + "OK").c_str());
    // The boxes show the verdicts; only the buttons change them.
    mpOK[i]->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Ignoring the mouse is not enough: a box with the focus could still be toggled with the space
    // bar.
    mpOK[i]->setFocusPolicy(Qt::NoFocus);
    // eTest is captured by value because the click comes long after this turn of the loop has
    // ended.
    connect(pButton, &QPushButton::clicked, this, [this, eTest] {
      OnButton([this, eTest] { mDlg.OnTest(eTest, Prompts()); });
    });
    pTests->addWidget(pButton, static_cast<int>(i) + 1, 0);
    pTests->addWidget(mpOK[i], static_cast<int>(i) + 1, 1, Qt::AlignCenter);
  }
  QPushButton* pAll = NewButton(this, "Test ALL", "TestAll");
  connect(pAll, &QPushButton::clicked, this, [this] { OnButton([this] { mDlg.OnTestAll(Prompts()); }); });
  pTests->addWidget(pAll, static_cast<int>(EVALUATE_TEST_COUNT) + 1, 0);

  auto* pMain = new QHBoxLayout(this);
  auto* pLeft = new QVBoxLayout;
  pLeft->addLayout(pFields);
  pLeft->addStretch(1);
  pMain->addLayout(pLeft);
  pMain->addLayout(pTests);
  ToWidgets();
}

// The refresh follows Run without asking how it went. The tests may have stored reservations in
// the workload, which the other window would otherwise not show.
void CEvaluateTestsWindow::OnButton(const std::function<void()>& fnMethod) {
  Run(fnMethod);
  // The callback may be empty, and calling an empty std::function throws.
  if (mRefreshWorkload) mRefreshWorkload();
}

bool CEvaluateTestsWindow::FromWidgets() {
  CWidgetFields fields(Prompts());
  fields.Unsigned(mpBW, "BW (b/s):", mDlg.muBW);
  fields.Unsigned(mpMTU, "MTU (bits):", mDlg.muMTU);
  fields.Unsigned(mpM, "M (bits):", mDlg.muM);
  fields.Unsigned(mpHops, "Hops :", mDlg.muHops);
  fields.Unsigned(mpSegments, "Segments:", mDlg.muSegments);
  return fields.Accepted();
}

void CEvaluateTestsWindow::ToWidgets() {
  mpBW->setText(QString::number(mDlg.muBW));
  mpMTU->setText(QString::number(mDlg.muMTU));
  mpM->setText(QString::number(mDlg.muM));
  mpHops->setText(QString::number(mDlg.muHops));
  // Ten significant digits fit the read-only fields (the settings' own format for Dtot).
  mpCtot->setText(QString::fromStdString(FieldTextDigits(mDlg.mdCtot, 10)));
  mpDtot->setText(QString::fromStdString(FieldTextDigits(mDlg.mdDtot, 10)));
  mpSegments->setText(QString::number(mDlg.muSegments));
  // setChecked still works on these boxes, since the constructor blocks user input and not calls
  // from code. The index is the EEvaluateTest value, as in the constructor.
  for (uint32_t i = 0; i < EVALUATE_TEST_COUNT; ++i) mpOK[i]->setChecked(mDlg.mbOK[i]);
}

}  // namespace tarve
