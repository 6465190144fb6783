/*
 * Builds the window around a CDiffServEFDlg and carries values between its fields and the widgets;
 * no reservation is computed here. A button hands its logic method to Run of the base window.
 * FromWidgets brings the typed values and the current network path into the logic, and ToWidgets
 * shows the logic's state, results included. The logic object shares ownership of the trace, so
 * the samples stay alive as long as the window does.
 */
#include "envelope/diffserv/ui/ef_window.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/numbers.h"
#include "base/ui/fields.h"

namespace tarve {
namespace {
constexpr const char* EF_TITLE = "DiffServ EF delay utilities";
}

// The network parameters are held by reference, so they must outlive the window, while mDlg starts
// with a copy of the path that FromWidgets later replaces. Each group box is the parent of its
// widgets and the window is the parent of the groups, so Qt deletes them all with the window.
CDiffServEFWindow::CDiffServEFWindow(QWidget* pParent, TracePtr pTrace, const CNetworkParamsDlg& network,
                                     CPrompts* pPrompts)
    : CToolWindow(pParent, pPrompts, EF_TITLE, "DiffServEF"),
      mNetwork(network),
      mDlg(std::move(pTrace), network.Path()) {
  // The optimal reservation for one delay.
  auto* pFindGroup = new QGroupBox("Calculate the optimal R for a given delay (by iterating)", this);
  // The second argument is the object name by which the window tests find a widget, so renaming
  // one breaks them. The third makes a field read-only, as the three results are.
  mpD = NewField(pFindGroup, "D", false, 120);
  mpR = NewField(pFindGroup, "R", true, 120);
  mpB = NewField(pFindGroup, "B", true, 120);
  mpIterations = NewField(pFindGroup, "Iterations", true, 120);
  auto* pFind = NewButton(pFindGroup, "Find -->", "Find");
  // Enter in the dialog presses this button, unless another button that takes Enter has the focus.
  pFind->setDefault(true);
  pFind->setToolTip("Bisection on the rate with the largest backlog of the trace and the EF equation");
  auto* pInput = new QFormLayout;
  pInput->addRow(new QLabel("D (s) :", pFindGroup), mpD);
  auto* pFindColumn = new QVBoxLayout;
  pFindColumn->addWidget(pFind);
  pFindColumn->addStretch();
  auto* pOutput = new QFormLayout;
  pOutput->addRow(new QLabel("R (b/s):", pFindGroup), mpR);
  pOutput->addRow(new QLabel("B (bits) :", pFindGroup), mpB);
  pOutput->addRow(new QLabel("I :", pFindGroup), mpIterations);
  auto* pFindLayout = new QHBoxLayout(pFindGroup);
  pFindLayout->addLayout(pInput);
  pFindLayout->addLayout(pFindColumn);
  pFindLayout->addLayout(pOutput);

  // The table over a range of delays.
  auto* pFileGroup = new QGroupBox("Generate file for optimal reservation", this);
  mpD0 = NewField(pFileGroup, "D0", false, 100);
  mpD1 = NewField(pFileGroup, "D1", false, 100);
  mpIncD = NewField(pFileGroup, "IncD", false, 100);
  mpLineFormat = NewCheck(pFileGroup, "Line format generation", "LineFormat");
  auto* pGenerate = NewButton(pFileGroup, "Generate file", "GenerateFile");
  auto* pFileLayout = new QGridLayout(pFileGroup);
  pFileLayout->addWidget(new QLabel("d0 :", pFileGroup), 0, 0);
  pFileLayout->addWidget(mpD0, 0, 1);
  pFileLayout->addWidget(new QLabel("d1 :", pFileGroup), 0, 2);
  pFileLayout->addWidget(mpD1, 0, 3);
  pFileLayout->addWidget(new QLabel("Inc d :", pFileGroup), 0, 4);
  pFileLayout->addWidget(mpIncD, 0, 5);
  // The check box spans the first four columns, which keeps its long text from widening the column
  // of the "d0 :" label.
  pFileLayout->addWidget(mpLineFormat, 1, 0, 1, 4);
  pFileLayout->addWidget(pGenerate, 1, 5);

  // The sequence of consecutive pieces.
  auto* pSeqGroup = new QGroupBox("Obtain a sequence of optimal EF parameters ", this);
  mpSeqD = NewField(pSeqGroup, "SeqD", false, 100);
  mpSegments = NewField(pSeqGroup, "Segments", false, 100);
  mpSegments->setToolTip("The number of consecutive pieces the trace is cut into");
  // Two buttons carry the text "Generate file", so only the object name tells them apart.
  auto* pSequence = NewButton(pSeqGroup, "Generate file", "GenerateSequence");
  auto* pSeqLayout = new QGridLayout(pSeqGroup);
  pSeqLayout->addWidget(new QLabel("D (s) :", pSeqGroup), 0, 0);
  pSeqLayout->addWidget(mpSeqD, 0, 1);
  pSeqLayout->addWidget(new QLabel("Segments (s):", pSeqGroup), 0, 2);
  pSeqLayout->addWidget(mpSegments, 0, 3);
  pSeqLayout->addWidget(pSequence, 0, 5);
  // The empty column 4 takes the spare width and pushes the button to the right edge.
  pSeqLayout->setColumnStretch(4, 1);

  auto* pLayout = new QVBoxLayout(this);
  pLayout->addWidget(pFindGroup);
  pLayout->addWidget(pFileGroup);
  pLayout->addWidget(pSeqGroup);

  // The window is the context object of the three connections, so Qt drops them when it is
  // destroyed and no lambda runs on a dead window.
  connect(pFind, &QPushButton::clicked, this, [this] { Run(mDlg, &CDiffServEFDlg::OnFind); });
  connect(pGenerate, &QPushButton::clicked, this, [this] { Run(mDlg, &CDiffServEFDlg::OnGenerateFile); });
  connect(pSequence, &QPushButton::clicked, this, [this] { Run(mDlg, &CDiffServEFDlg::OnGenerateSequence); });
  // Must stay last, because it writes to all the field pointers set above. A virtual call in a
  // constructor runs the version of this class, which is the one wanted here.
  ToWidgets();
}

CDiffServEFWindow::~CDiffServEFWindow() = default;

// Writes inputs as well as results, so the inputs appear as the logic holds them. The rate, the
// burst and the iterations are whole numbers already truncated by OnFind.
void CDiffServEFWindow::ToWidgets() {
  ShowNumberField(mpD, mDlg.mdD);
  mpR->setText(QString::number(mDlg.muR));
  mpB->setText(QString::number(mDlg.muB));
  mpIterations->setText(QString::number(mDlg.muIterations));
  ShowNumberField(mpD0, mDlg.mdD0);
  ShowNumberField(mpD1, mDlg.mdD1);
  ShowNumberField(mpIncD, mDlg.mdIncD);
  mpLineFormat->setChecked(mDlg.mbLineFormat);
  ShowNumberField(mpSeqD, mDlg.mdSeqD);
  mpSegments->setText(QString::number(mDlg.muSegments));
}

// Reads the inputs of all three groups, whichever button was pressed, and gives one verdict at the
// end. The result fields are not read back, so their values in the logic come only from OnFind.
bool CDiffServEFWindow::FromWidgets() {
  mDlg.mPath = mNetwork.Path();  // the path as it is now, for the button that follows
  CWidgetFields fields(Prompts());
  fields.Number(mpD, "D (s) :", mDlg.mdD);
  fields.Number(mpD0, "d0 :", mDlg.mdD0);
  fields.Number(mpD1, "d1 :", mDlg.mdD1);
  fields.Number(mpIncD, "Inc d :", mDlg.mdIncD);
  mDlg.mbLineFormat = mpLineFormat->isChecked();
  fields.Number(mpSeqD, "D (s) :", mDlg.mdSeqD);
  fields.Unsigned(mpSegments, "Segments (s):", mDlg.muSegments);
  return fields.Accepted();
}

QWidget* OpenDiffServEfWindow(QWidget* pParent, TracePtr pTrace, const CNetworkParamsDlg& network,
                              CPrompts* pPrompts) {
  auto* pWindow = new CDiffServEFWindow(pParent, std::move(pTrace), network, pPrompts);
  // The window must come from new, since closing it deletes it and releases its hold on the trace.
  // A caller that keeps the returned pointer needs a guard such as QPointer.
  pWindow->setAttribute(Qt::WA_DeleteOnClose);
  pWindow->setModal(false);
  // show() returns at once, unlike exec(), so the caller goes on while the window is open.
  pWindow->show();
  return pWindow;
}

}  // namespace tarve
