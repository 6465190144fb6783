// The modeless "Envelope Points" window.
#pragma once

#include <QWidget>
#include <string>

#include "base/ui/tool_window.h"
#include "envelope/points/envelope_points.h"
#include "envelope/points/envelope_points_dlg.h"

class QCheckBox;

namespace tarve {

class CEnvelopePointsWindow : public CToolWindow<QWidget> {
  Q_OBJECT
 public:
  // The window keeps its own copy of the record and of the base name.
  CEnvelopePointsWindow(QWidget* pParent, const CEnvelopePoints& ep, const std::string& strBaseName);
  const CEnvelopePointsDlg& Logic() const { return mDlg; }
  // The file the points came from; the window's outputs ask before they replace it.
  void SetInput(const SInputFile& input) { mDlg.mInput = input; }

 private:
  bool FromWidgets() override;
  void ToWidgets() override;
  void OnPlot();

  CEnvelopePointsDlg mDlg;
  QCheckBox* mpLineFormat = nullptr;
};

// Opens a new "Envelope Points" window (it deletes itself when closed) and logs
// "Envelope Points dialog".
QWidget* OpenEnvelopePointsWindow(QWidget* pParent, const CEnvelopePoints& ep, const std::string& strBaseName,
                                  const SInputFile& input = {});

}  // namespace tarve
