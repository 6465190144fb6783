/*
 * Builds the histogram window and carries values between its widgets and mDlg, which holds the
 * settings and does the calculation. ToWidgets shows the state of mDlg, and FromWidgets takes the
 * user's entries back into it. Writing the file goes through the inherited Run, while plotting is
 * handled here because its result is a chart that needs a window of its own.
 */
#include "traffic/ui/histogram_window.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/ui/chart_window.h"
#include "base/ui/fields.h"

namespace tarve {
namespace {
constexpr const char* TITLE = "Generate the histogram of the loaded traffic";
}

CHistogramWindow::CHistogramWindow(QWidget* pParent, TracePtr pTrace, CPrompts* pPrompts)
    : CToolWindow(pParent, pPrompts, TITLE, "Histogram"), mDlg(std::move(pTrace)) {
  mpClasses = new QLineEdit(this);
  mpClasses->setObjectName("Classes");
  mpBinSize = new QLineEdit(this);
  mpBinSize->setObjectName("BinSize");
  // The bin size is a result, not an entry: ToWidgets shows it and FromWidgets does not read it
  // back.
  mpBinSize->setReadOnly(true);
  SetFieldEditable(mpBinSize, false);
  mpWriteInLines = new QCheckBox("Write in lines", this);
  mpWriteInLines->setObjectName("WriteInLines");
  mpWriteFile = new QPushButton("&Write file", this);
  mpWriteFile->setObjectName("WriteFile");
  mpWriteFile->setDefault(true);
  mpPlot = new QPushButton("Plot", this);
  mpPlot->setObjectName("Plot");
  mpPlot->setAutoDefault(false);

  auto* pForm = new QFormLayout;
  pForm->addRow(new QLabel("Classes", this), mpClasses);
  pForm->addRow(new QLabel("bin size(bits) =", this), mpBinSize);
  pForm->addRow(QString(), mpWriteInLines);
  auto* pButtons = new QHBoxLayout;
  pButtons->addStretch();
  pButtons->addWidget(mpWriteFile);
  pButtons->addWidget(mpPlot);
  auto* pLayout = new QVBoxLayout(this);
  // The path must come from mDlg, since pTrace was moved into it by the initializer list and is
  // empty here.
  auto* pTraceName = new QLabel(QString::fromStdString(mDlg.Trace().mstrTracePath), this);
  pTraceName->setObjectName("TraceName");
  pLayout->addWidget(pTraceName);
  pLayout->addLayout(pForm);
  pLayout->addLayout(pButtons);
  setMinimumWidth(340);

  connect(mpWriteFile, &QPushButton::clicked, this, [this] { Run(mDlg, &CHistogramDlg::OnWriteFile); });
  connect(mpPlot, &QPushButton::clicked, this, &CHistogramWindow::OnPlot);
  // Comes last because it writes to the widgets created above, whose pointers are null until then.
  ToWidgets();
}

CHistogramWindow::~CHistogramWindow() = default;

void CHistogramWindow::ToWidgets() {
  mpClasses->setText(QString::number(mDlg.muClasses));
  mpBinSize->setText(QString::number(mDlg.muBinSize));
  mpWriteInLines->setChecked(mDlg.mbWriteInLines);
}

// The check box is taken over even when the class count is refused; callers must look at the
// result before they act.
bool CHistogramWindow::FromWidgets() {
  CWidgetFields fields(Prompts());
  fields.Unsigned(mpClasses, "Classes", mDlg.muClasses);
  mDlg.mbWriteInLines = mpWriteInLines->isChecked();
  return fields.Accepted();
}

void CHistogramWindow::OnPlot() {
  if (!FromWidgets()) return;
  // An empty optional means there is nothing to draw, and no window opens.
  if (std::optional<SChart> chart = mDlg.OnPlot(Prompts())) OpenChartWindow(this, std::move(*chart));
}

QWidget* OpenHistogramWindow(QWidget* pParent, TracePtr pTrace, CPrompts* pPrompts) {
  auto* pWindow = new CHistogramWindow(pParent, std::move(pTrace), pPrompts);
  // No owner is needed for the new window, but a caller that keeps the returned pointer must not
  // use it after the window closes.
  pWindow->setAttribute(Qt::WA_DeleteOnClose);
  pWindow->show();
  return pWindow;
}

}  // namespace tarve
