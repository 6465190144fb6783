/*
 * Puts a modal window over mDlg, which holds the shaper's values and produces the shaped traffic.
 * Rho and the check box are the only entries; Sigma and Delay are shown from mDlg and not read
 * back. The plot works on what mDlg already holds, so generating the file has to come first.
 */
#include "traffic/ui/leaky_bucket_window.h"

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

constexpr const char* TITLE = "Leaky bucket shaped traffic generation";

}  // namespace

CLeakyBucketWindow::CLeakyBucketWindow(QWidget* pParent, TracePtr pTrace, CPrompts* pPrompts)
    : CToolWindow(pParent, pPrompts, TITLE, "LeakyBucket"), mDlg(std::move(pTrace)) {
  mpRho = NewField(this, "Rho", false, 160, false);
  mpSigma = NewField(this, "Sigma", true, 160, false);
  mpDelay = NewField(this, "Delay", true, 160, false);
  mpInOneLine = new QCheckBox("In one line", this);
  mpInOneLine->setObjectName("InOneLine");
  mpGenerate = new QPushButton("Generate file", this);
  mpGenerate->setObjectName("GenerateFile");
  mpGenerate->setDefault(true);
  mpPlot = new QPushButton("Plot", this);
  mpPlot->setObjectName("Plot");
  mpPlot->setAutoDefault(false);

  auto* pForm = new QFormLayout;
  pForm->addRow(new QLabel("Rho (b/s):", this), mpRho);
  pForm->addRow(new QLabel("Sigma (b):", this), mpSigma);
  pForm->addRow(new QLabel("Delay (s):", this), mpDelay);
  auto* pButtons = new QHBoxLayout;
  pButtons->addWidget(mpInOneLine);
  pButtons->addStretch();
  pButtons->addWidget(mpGenerate);
  pButtons->addWidget(mpPlot);
  auto* pLayout = new QVBoxLayout(this);
  pLayout->addLayout(pForm);
  pLayout->addLayout(pButtons);

  // Run takes the object and the member to call, so a lambda supplies both; the plot returns a
  // chart and has its own slot.
  connect(mpGenerate, &QPushButton::clicked, this, [this] { Run(mDlg, &CLeakyBucketDlg::OnGenerateFile); });
  connect(mpPlot, &QPushButton::clicked, this, &CLeakyBucketWindow::OnPlot);
  ToWidgets();
}

CLeakyBucketWindow::~CLeakyBucketWindow() = default;

void CLeakyBucketWindow::ToWidgets() {
  mpRho->setText(QString::number(mDlg.muRho));
  // The cast picks the 64-bit overload, so a large Sigma is not cut to 32 bits.
  mpSigma->setText(QString::number(static_cast<qulonglong>(mDlg.muSigma)));
  // Fifteen digits instead of the default six: 0.123456789 would otherwise show as 0.123457.
  mpDelay->setText(QString::number(mDlg.mdDelay, 'g', 15));
  mpInOneLine->setChecked(mDlg.mbInOneLine);
  mpPlot->setEnabled(mDlg.CanPlot());  // nothing shaped before "Generate file"
}

bool CLeakyBucketWindow::FromWidgets() {
  CWidgetFields fields(Prompts());
  fields.Unsigned(mpRho, "Rho (b/s):", mDlg.muRho);
  mDlg.mbInOneLine = mpInOneLine->isChecked();
  return fields.Accepted();
}

// The fields are not read here, so a Rho typed since the last generation does not reach mDlg by
// plotting.
void CLeakyBucketWindow::OnPlot() {
  if (std::optional<SChart> chart = mDlg.OnPlot()) OpenChartWindow(this, std::move(*chart));
}

void RunLeakyBucketWindow(QWidget* pParent, TracePtr pTrace, CPrompts* pPrompts) {
  // The window can live on the stack because exec returns only once it is closed; parent ownership
  // does not come into play, as it is destroyed before the parent.
  CLeakyBucketWindow window(pParent, std::move(pTrace), pPrompts);
  window.exec();
}

}  // namespace tarve
