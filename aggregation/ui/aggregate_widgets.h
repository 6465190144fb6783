// What the two aggregation windows share: the oversampling box and the read-only results of
// the last aggregate.
#pragma once

#include <QLineEdit>
#include <QSpinBox>
#include <cstdint>

namespace tarve {

// A whole-number box for an oversampling factor from iMin to 1000 (object name pszName).
QSpinBox* NewOversamplingBox(QWidget* pParent, const char* pszName, int iMin);

// "Peak (b/s)", "Mean (b/s)" and "Ratio" as the log line gives them.
void ShowAggregateResults(QLineEdit* pPeak, QLineEdit* pMean, QLineEdit* pRatio, uint32_t uPeak, uint32_t uMean,
                          double dRatio);

}  // namespace tarve
