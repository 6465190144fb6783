// The reservation windows over the logic of envelope/reservation_dlg.h:
// "IntServ Optimal Reservation" (modeless, on the loaded trace), "Optimal Reservation
// utilities" and "Optimal Shaper Reservation" (modal, on the current envelope points).
#pragma once

#include <QDialog>
#include <string>

#include "base/prompts.h"
#include "base/ui/tool_window.h"
#include "envelope/reservation/optimal_shaper_dlg.h"
#include "envelope/reservation/reservation_dlg.h"
#include "equations/network_params.h"

class QCheckBox;
class QLineEdit;

namespace tarve {

class CIntServReservationWindow : public CToolWindow<QDialog> {
  Q_OBJECT
 public:
  // Messages go to pPrompts, or to Qt message boxes over this window when it is null. The
  // network parameters are read at each "Find -->" and outlive the window.
  CIntServReservationWindow(QWidget* pParent, TracePtr pTrace, const CNetworkParamsDlg& network,
                            CPrompts* pPrompts = nullptr);
  ~CIntServReservationWindow() override;
  const CIntServOptimalDlg& Logic() const { return mDlg; }

 private:
  void ToWidgets() override;
  bool FromWidgets() override;

  const CNetworkParamsDlg& mNetwork;  // read at each button
  CIntServOptimalDlg mDlg;
  QLineEdit *mpD = nullptr, *mpSigma = nullptr, *mpR = nullptr, *mpIterations = nullptr;
};

class COptimalReservationWindow : public CToolWindow<QDialog> {
  Q_OBJECT
 public:
  COptimalReservationWindow(QWidget* pParent, const CEnvelopePoints& ep, const std::string& strBaseName,
                            const CNetworkParamsDlg& network, CPrompts* pPrompts = nullptr);
  ~COptimalReservationWindow() override;
  const COptimalReservationDlg& Logic() const { return mDlg; }
  // The file the points came from; the window's outputs ask before they replace it.
  void SetInput(const SInputFile& input) { mDlg.mInput = input; }

 private:
  void ToWidgets() override;
  bool FromWidgets() override;
  void OnPlot();

  const CNetworkParamsDlg& mNetwork;  // read at each button
  COptimalReservationDlg mDlg;
  QLineEdit *mpD = nullptr, *mpR = nullptr, *mpSigma = nullptr, *mpIterations = nullptr;
  QLineEdit *mpD0 = nullptr, *mpD1 = nullptr, *mpIncD = nullptr;
  QCheckBox *mpPg = nullptr, *mpLineFormat = nullptr;
};

class COptimalShaperWindow : public CToolWindow<QDialog> {
  Q_OBJECT
 public:
  COptimalShaperWindow(QWidget* pParent, const CEnvelopePoints& ep, const std::string& strBaseName,
                       const CNetworkParamsDlg& network, CPrompts* pPrompts = nullptr);
  ~COptimalShaperWindow() override;
  const COptimalShaperDlg& Logic() const { return mDlg; }
  // The file the points came from; the window's outputs ask before they replace it.
  void SetInput(const SInputFile& input) { mDlg.mInput = input; }

 private:
  void ToWidgets() override;
  bool FromWidgets() override;

  const CNetworkParamsDlg& mNetwork;  // read at each button
  COptimalShaperDlg mDlg;
  QLineEdit *mpD = nullptr, *mpSigmaN = nullptr, *mpShaperRho = nullptr, *mpShaperSigma = nullptr;
  QLineEdit *mpNetworkRho = nullptr, *mpNetworkSigma = nullptr, *mpIterations = nullptr;
  QLineEdit *mpD0 = nullptr, *mpD1 = nullptr, *mpIncD = nullptr;
  QCheckBox* mpLineFormat = nullptr;
};

// Opens the modeless window on the given trace (it keeps the samples alive) and returns it;
// it deletes itself when closed.
QWidget* OpenIntServReservationWindow(QWidget* pParent, TracePtr pTrace, const CNetworkParamsDlg& network,
                                      CPrompts* pPrompts = nullptr);
// Show the modal windows on a copy of the points until their close box is used.
void RunOptimalReservationWindow(QWidget* pParent, const CEnvelopePoints& ep, const std::string& strBaseName,
                                 const CNetworkParamsDlg& network, CPrompts* pPrompts = nullptr,
                                 const SInputFile& input = {});
void RunOptimalShaperWindow(QWidget* pParent, const CEnvelopePoints& ep, const std::string& strBaseName,
                            const CNetworkParamsDlg& network, CPrompts* pPrompts = nullptr,
                            const SInputFile& input = {});

}  // namespace tarve
