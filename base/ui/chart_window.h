// A top-level window that draws one SChart with Qt Charts: rubber-band and wheel zoom,
// reset (button, Escape, right click), a read-out of the point under the mouse, linear or
// logarithmic axes, a legend, export to PNG and CSV and a copy to the clipboard.
// Each window keeps the chart it was opened with; several may be open at once.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "base/chart.h"

class QChart;
class QChartView;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QAbstractAxis;
class QXYSeries;

namespace tarve {

class CPrompts;
class CChartView;

class CChartWindow : public QWidget {
  Q_OBJECT

 public:
  // A top-level window (WA_DeleteOnClose) owned by pParent when one is given.
  CChartWindow(QWidget* pParent, SChart chart);
  ~CChartWindow() override;

  // The full data it was opened with, followed by the parameter's series when there are any.
  const SChart& Chart() const { return mChart; }

  // A number field with its label in the button row: Enter or "Apply" calls make(value) and its
  // series replace those of the previous value, after the chart's own; they are exported too.
  // The value is read by the fields' rule and must be from 0 up (a rate); a refused text is
  // named in the status area and changes nothing, and the next good value clears the message.
  using ParameterSeries = std::function<std::vector<SChartSeries>(double)>;
  void SetParameter(const QString& strLabel, double dInitial, ParameterSeries make);
  QLineEdit* ParameterField() const;  // null until SetParameter
  bool ApplyParameter();              // as Enter does; false (and nothing changed) for a refused text

  // Seams for the tests and the export buttons; false when the file cannot be written.
  bool SavePng(const QString& strPath);
  bool SaveCsv(const QString& strPath);
  void CopyToClipboard();

  // The visible range, in data units (not the display scaling of the axis titles).
  struct SRange {
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
  };
  SRange VisibleRange() const;
  void ZoomTo(const SRange& range);  // as a rubber band or the wheel would
  void ResetZoom();
  void SetLog(bool bLogX, bool bLogY);  // as the check boxes do (ignored where not offered)

  // What is drawn: the displayed (decimated) points of series i, in data units, before the
  // steps of a Steps series are squared.
  std::vector<std::pair<double, double>> DisplayedPoints(size_t i) const;
  bool CanLogX() const;  // the data allows a logarithmic axis
  bool CanLogY() const;
  QString ReadOut() const;  // the status label's text
  QChartView* View() const;

  void SetPrompts(CPrompts* pPrompts) { mpPrompts = pPrompts; }  // file dialogs; CQtPrompts by default

 protected:
  void keyPressEvent(QKeyEvent* pEvent) override;
  void resizeEvent(QResizeEvent* pEvent) override;

 private:
  friend class CChartView;
  void ComputeExtent();  // the data's extent, display units and log choices from mChart
  void Rebuild();     // axes and series from mChart for the current log choice
  void Redecimate();  // refill the displayed series from the full data for the visible x range
  void UpdateTicks();
  SRange FullRange() const;  // what Reset shows
  void ShowPointAt(const QPointF& ptView);
  void WheelZoom(const QPointF& ptView, double dFactor);
  void ExportPng();
  void ExportCsv();

  SChart mChart;
  size_t muOwnSeries = 0;  // the chart's own series; the parameter's follow
  ParameterSeries mMakeSeries;
  struct SImpl;
  std::unique_ptr<SImpl> mp;
  CPrompts* mpPrompts = nullptr;
};

// Opens a new chart window for chart (shown, raised) and returns it.
QWidget* OpenChartWindow(QWidget* pParent, SChart chart);
// The same with a parameter field (CChartWindow::SetParameter), applied once for dInitial.
QWidget* OpenChartWindow(QWidget* pParent, SChart chart, const QString& strLabel, double dInitial,
                         CChartWindow::ParameterSeries make);

}  // namespace tarve
