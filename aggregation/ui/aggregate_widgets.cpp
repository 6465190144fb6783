/*
 * Builds the oversampling box and fills the three result fields that both aggregation windows
 * share.
 */
#include "aggregation/ui/aggregate_widgets.h"

#include "base/format.h"

namespace tarve {

QSpinBox* NewOversamplingBox(QWidget* pParent, const char* pszName, int iMin) {
  auto* pBox = new QSpinBox(pParent);
  pBox->setObjectName(pszName);
  pBox->setRange(iMin, 1000);
  pBox->setAlignment(Qt::AlignRight);
  pBox->setMinimumWidth(90);
  return pBox;
}

void ShowAggregateResults(QLineEdit* pPeak, QLineEdit* pMean, QLineEdit* pRatio, uint32_t uPeak, uint32_t uMean,
                          double dRatio) {
  pPeak->setText(QString::number(uPeak));
  pMean->setText(QString::number(uMean));
  // Six decimals whatever the size: a ratio of 2.5 shows as 2.500000.
  pRatio->setText(QString::fromStdString(Format("%.6f", dRatio)));
}

}  // namespace tarve
