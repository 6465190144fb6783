/*
 * Shows an SChart in a window of its own with zoom, logarithmic axes, a point read-out and export.
 * The full data stays in mChart, while the Qt series hold a version thinned to the plot's width
 * and divided by a display factor for each axis. Rebuild makes axes and series anew, and ZoomTo
 * sets the ranges, then refills the series and the ticks. Resizing and zooming with the mouse lead
 * back to the same two last steps. A window with a parameter field also computes extra series from
 * the typed number and appends them after its own.
 */
#include "base/ui/chart_window.h"

#include <QApplication>
#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLegendMarker>
#include <QLineEdit>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QPushButton>
#include <QScatterSeries>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>
#include <QValueAxis>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "base/chart_data.h"
#include "base/chart_view.h"
#include "base/field_text.h"
#include "base/ui/qt_prompts.h"

namespace tarve {

namespace {

// Distinguishable on screen and in print, also for the common colour blindnesses.
const QColor PALETTE[] = {QColor(31, 119, 180), QColor(214, 39, 40),  QColor(44, 160, 44),  QColor(255, 127, 14),
                          QColor(148, 103, 189), QColor(140, 86, 75),  QColor(227, 119, 194), QColor(127, 127, 127),
                          QColor(188, 189, 34),  QColor(23, 190, 207)};

}  // namespace

// The chart's view: the wheel zooms around the mouse, a right click resets, the mouse position
// is read out.
class CChartView : public QChartView {
 public:
  CChartView(QChart* pChart, CChartWindow* pWindow) : QChartView(pChart), mpWindow(pWindow) {
    setRubberBand(QChartView::RectangleRubberBand);
    setRenderHint(QPainter::Antialiasing);
    // Without tracking, move events would come only while a button is held, and the read-out would
    // stand still.
    setMouseTracking(true);
  }

 protected:
  void wheelEvent(QWheelEvent* pEvent) override {
    // One notch of a usual wheel is 120 units. A notch up gives 0.8 and narrows the range, a notch
    // down gives 1 / 0.8 = 1.25 and widens it.
    double dSteps = pEvent->angleDelta().y() / 120.0;
    if (dSteps != 0.0) mpWindow->WheelZoom(pEvent->position(), std::pow(0.8, dSteps));
    pEvent->accept();
  }
  void mousePressEvent(QMouseEvent* pEvent) override {
    // The press is kept from QChartView, as is the matching release below, so the base class never
    // sees half of a right click.
    if (pEvent->button() == Qt::RightButton) {
      pEvent->accept();
      return;
    }
    QChartView::mousePressEvent(pEvent);
  }
  void mouseReleaseEvent(QMouseEvent* pEvent) override {
    if (pEvent->button() == Qt::RightButton) {  // instead of the view's one-step zoom out
      mpWindow->ResetZoom();
      pEvent->accept();
      return;
    }
    QChartView::mouseReleaseEvent(pEvent);
  }
  void mouseMoveEvent(QMouseEvent* pEvent) override {
    mpWindow->ShowPointAt(pEvent->position());
    // The base class still needs the move to draw the zoom rectangle.
    QChartView::mouseMoveEvent(pEvent);
  }

 private:
  CChartWindow* mpWindow;
};

// Ties a drawn series to its data. The pointers belong to the chart and are valid until the next
// Rebuild.
struct SSeriesView {
  // Position in mChart.series, where the full data is.
  size_t uIndex = 0;
  QXYSeries* pXY = nullptr;      // the drawn line or markers (the upper line of bars)
  QAreaSeries* pArea = nullptr;  // bars
  // Whether x never decreases. Cutting out the visible part and the binary search in ShowPointAt
  // depend on it.
  bool bSorted = true;
  std::vector<double> x, y;  // what is displayed, in data units, before squaring the steps
};

// The window's Qt objects and display state. The widgets, axes and chart are owned through Qt, so
// plain pointers suffice; the prompts object is the one owned here.
struct CChartWindow::SImpl {
  QChart* pChart = nullptr;
  CChartView* pView = nullptr;
  QLabel* pStatus = nullptr;
  QCheckBox* pLogX = nullptr;
  QCheckBox* pLogY = nullptr;
  QHBoxLayout* pRow = nullptr;
  QLineEdit* pParameter = nullptr;
  std::string strParameterLabel;
  QString strRefusal;  // the status text of the last refused parameter, until a good one
  QAbstractAxis* pAxisX = nullptr;
  QAbstractAxis* pAxisY = nullptr;
  bool bLogX = false, bLogY = false;
  SChartExtent extent;  // of the full data
  // An axis shows data divided by dFactor: with a factor of 1000, a data value of 12500 stands at
  // 12.5. Ranges and points must be converted on the way in and out.
  SAxisScale scaleX, scaleY;
  std::string strUnitX, strUnitY;
  std::vector<SSeriesView> views;
  // Plot width in pixels at the last decimation, compared when the plot area changes.
  int iColumns = 0;
  bool bSetting = false;  // ranges being set by the window itself
  std::unique_ptr<CQtPrompts> pQtPrompts;

  // QAbstractAxis has no getter for its limits. Rebuild creates just these two axis types, so what
  // is not a QValueAxis must be a QLogValueAxis.
  static double AxisMin(QAbstractAxis* p) {
    if (auto* pV = qobject_cast<QValueAxis*>(p)) return pV->min();
    return static_cast<QLogValueAxis*>(p)->min();
  }
  static double AxisMax(QAbstractAxis* p) {
    if (auto* pV = qobject_cast<QValueAxis*>(p)) return pV->max();
    return static_cast<QLogValueAxis*>(p)->max();
  }
};

CChartWindow::CChartWindow(QWidget* pParent, SChart chart) : QWidget(pParent, Qt::Window), mChart(std::move(chart)),
                                                               mp(std::make_unique<SImpl>()) {
  // The window deletes itself when closed, so a pointer to it must not be used after that.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QString::fromStdString(mChart.strTitle.empty() ? "Chart" : "Chart - " + mChart.strTitle));
  mp->pQtPrompts = std::make_unique<CQtPrompts>(this);
  mpPrompts = mp->pQtPrompts.get();

  // Counted before a parameter can add series. ApplyParameter cuts the list back to this length.
  muOwnSeries = mChart.series.size();
  ComputeExtent();

  mp->pChart = new QChart;
  mp->pChart->setTheme(QChart::ChartThemeLight);
  mp->pChart->setBackgroundRoundness(0);
  mp->pChart->setMargins(QMargins(6, 6, 18, 6));
  mp->pChart->setTitle(QString::fromStdString(mChart.strTitle));
  QFont titleFont = mp->pChart->titleFont();
  titleFont.setPointSizeF(titleFont.pointSizeF() * 1.2);
  titleFont.setBold(true);
  mp->pChart->setTitleFont(titleFont);
  mp->pChart->legend()->setAlignment(Qt::AlignBottom);
  mp->pChart->legend()->setVisible(mChart.series.size() > 0);
  mp->pView = new CChartView(mp->pChart, this);  // the view owns the chart
  mp->pView->setMinimumSize(360, 240);

  mp->pStatus = new QLabel;
  mp->pStatus->setMinimumWidth(320);
  mp->pStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
  mp->pLogX = new QCheckBox(QStringLiteral("Log X"));
  mp->pLogY = new QCheckBox(QStringLiteral("Log Y"));
  for (auto [pBox, bCan, bOn] : {std::tuple{mp->pLogX, mp->extent.bCanLogX, mp->bLogX},
                                 std::tuple{mp->pLogY, mp->extent.bCanLogY, mp->bLogY}}) {
    pBox->setChecked(bOn);
    pBox->setEnabled(bCan);
    if (!bCan) pBox->setToolTip(QStringLiteral("A logarithmic axis needs positive data"));
    // Connected after setChecked. Otherwise, with both axes logarithmic, the first box would call
    // SetLog while the second is still unchecked, and that would clear mp->bLogY.
    connect(pBox, &QCheckBox::toggled, this, [this] { SetLog(mp->pLogX->isChecked(), mp->pLogY->isChecked()); });
  }
  auto* pReset = new QPushButton(QStringLiteral("Reset"));
  pReset->setToolTip(QStringLiteral("Show all the data (Escape, right click)"));
  auto* pCopy = new QPushButton(QStringLiteral("Copy"));
  auto* pPng = new QPushButton(QStringLiteral("Export PNG..."));
  auto* pCsv = new QPushButton(QStringLiteral("Export CSV..."));
  connect(pReset, &QPushButton::clicked, this, [this] { ResetZoom(); });
  connect(pCopy, &QPushButton::clicked, this, [this] { CopyToClipboard(); });
  connect(pPng, &QPushButton::clicked, this, [this] { ExportPng(); });
  connect(pCsv, &QPushButton::clicked, this, [this] { ExportCsv(); });
  auto* pEscape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(pEscape, &QShortcut::activated, this, [this] { ResetZoom(); });

  auto* pRow = new QHBoxLayout;
  mp->pRow = pRow;
  pRow->addWidget(mp->pStatus, 1);
  pRow->addWidget(mp->pLogX);
  pRow->addWidget(mp->pLogY);
  pRow->addSpacing(12);
  pRow->addWidget(pReset);
  pRow->addWidget(pCopy);
  pRow->addWidget(pPng);
  pRow->addWidget(pCsv);
  auto* pLayout = new QVBoxLayout(this);
  pLayout->setContentsMargins(6, 6, 6, 6);
  pLayout->addWidget(mp->pView, 1);
  pLayout->addLayout(pRow);

  connect(mp->pChart, &QChart::plotAreaChanged, this, [this](const QRectF& rect) {
    // New tick labels can change the plot's width by themselves. With 800 columns, a width of 802
    // is ignored and 803 leads to a new decimation.
    if (std::abs(static_cast<int>(rect.width()) - mp->iColumns) > 2) {
      Redecimate();
      UpdateTicks();
    }
  });

  resize(960, 600);
  Rebuild();
}

// Defined here because deleting mp needs the complete SImpl.
CChartWindow::~CChartWindow() = default;

void CChartWindow::ComputeExtent() {
  // The data's extent and the display units, from the full data.
  mp->extent = ChartExtent(mChart);
  // The factors follow from the extent, so they can change whenever series are added or removed.
  mp->scaleX = SiAxisScale(mChart.strXTitle, mp->extent.dMinX, mp->extent.dMaxX);
  mp->scaleY = SiAxisScale(mChart.strYTitle, mp->extent.dMinY, mp->extent.dMaxY);
  mp->strUnitX = AxisUnit(mChart.strXTitle);
  mp->strUnitY = AxisUnit(mChart.strYTitle);
  // A logarithmic axis the chart asks for is granted if the data allow it. ApplyParameter
  // afterwards puts the user's own choice back.
  mp->bLogX = mChart.bLogX && mp->extent.bCanLogX;
  mp->bLogY = mChart.bLogY && mp->extent.bCanLogY;
}

// The first call adds label, field and button to the row; a later call reuses them with a new
// label, value and function. Either way the initial value is applied at once, as if the user had
// pressed Apply.
void CChartWindow::SetParameter(const QString& strLabel, double dInitial, ParameterSeries make) {
  mMakeSeries = std::move(make);
  mp->strParameterLabel = strLabel.toStdString();
  if (!mp->pParameter) {
    auto* pLabel = new QLabel(strLabel);
    mp->pParameter = new QLineEdit;
    mp->pParameter->setObjectName(QStringLiteral("parameter"));
    // Room for a rate in full ("12500000") or in exponent form.
    mp->pParameter->setMinimumWidth(mp->pParameter->fontMetrics().horizontalAdvance(QStringLiteral("0")) * 13);
    mp->pParameter->setMaximumWidth(mp->pParameter->minimumWidth() * 2);
    pLabel->setBuddy(mp->pParameter);
    auto* pApply = new QPushButton(QStringLiteral("Apply"));
    connect(mp->pParameter, &QLineEdit::returnPressed, this, [this] { ApplyParameter(); });
    connect(pApply, &QPushButton::clicked, this, [this] { ApplyParameter(); });
    // Inserting at the position of the Log X box puts the new items between the status text and
    // that box, in the order of the calls below.
    int iAt = mp->pRow->indexOf(mp->pLogX);  // after the read-out
    mp->pRow->insertWidget(iAt, pLabel);
    mp->pRow->insertWidget(iAt + 1, mp->pParameter);
    mp->pRow->insertWidget(iAt + 2, pApply);
    mp->pRow->insertSpacing(iAt + 3, 12);
  } else if (auto* pLabel = qobject_cast<QLabel*>(mp->pRow->itemAt(mp->pRow->indexOf(mp->pParameter) - 1)->widget())) {
    pLabel->setText(strLabel);
  }
  // Twelve significant digits keep a value such as 12500000 out of exponent form.
  mp->pParameter->setText(QString::number(dInitial, 'g', 12));
  // Setting the text does not emit returnPressed, so the series would not be computed without this
  // call.
  ApplyParameter();
}

// Null until SetParameter has been called.
QLineEdit* CChartWindow::ParameterField() const { return mp->pParameter; }

// Replaces the computed series by those for the number in the field. The text is checked first, so
// a refused one leaves chart, axes and zoom untouched and puts the reason in the status text.
// Returns false as well when no parameter was set up.
bool CChartWindow::ApplyParameter() {
  if (!mp->pParameter || !mMakeSeries) return false;
  CFieldReader reader;
  double dValue = 0.0;
  if (!reader.NonNegative(mp->pParameter->text().toStdString(), mp->strParameterLabel, dValue)) {
    mp->strRefusal = QString::fromStdString(reader.Message());
    mp->pStatus->setText(mp->strRefusal);
    return false;
  }
  // Clears the status only while it still shows the refusal; a read-out that has replaced it since
  // stays.
  if (!mp->strRefusal.isEmpty() && mp->pStatus->text() == mp->strRefusal) mp->pStatus->clear();
  mp->strRefusal.clear();
  std::vector<SChartSeries> added = mMakeSeries(dValue);
  // Drops the series of the previous value and keeps the chart's own. With 3 own and 2 computed
  // series, the list shrinks from 5 to 3 before the new ones are appended.
  mChart.series.resize(muOwnSeries);
  for (SChartSeries& series : added) mChart.series.push_back(std::move(series));
  // A zoomed-in view stays where it is while rates are tried; the full view takes in the new data.
  const SRange range = VisibleRange(), full = FullRange();
  const bool bZoomed = range.xMin != full.xMin || range.xMax != full.xMax || range.yMin != full.yMin ||
                       range.yMax != full.yMax;
  // Saved because ComputeExtent resets both flags to what the chart first asked for.
  const bool bLogX = mp->bLogX, bLogY = mp->bLogY;
  // Must come after VisibleRange above: the axes still carry the old units, and their limits would
  // be converted wrongly with new factors.
  ComputeExtent();
  // A logarithmic axis is given up if the new data no longer allow it.
  mp->bLogX = bLogX && mp->extent.bCanLogX;
  mp->bLogY = bLogY && mp->extent.bCanLogY;
  for (auto [pBox, bCan, bOn] : {std::tuple{mp->pLogX, mp->extent.bCanLogX, mp->bLogX},
                                 std::tuple{mp->pLogY, mp->extent.bCanLogY, mp->bLogY}}) {
    // Keeps setChecked from calling SetLog through the toggled signal.
    QSignalBlocker block(pBox);
    pBox->setChecked(bOn);
    pBox->setEnabled(bCan);
    pBox->setToolTip(bCan ? QString() : QStringLiteral("A logarithmic axis needs positive data"));
  }
  mp->pChart->legend()->setVisible(!mChart.series.empty());
  Rebuild();  // shows all the data
  // If an axis changed its kind, the old range is not restored and the full view stays.
  if (bZoomed && bLogX == mp->bLogX && bLogY == mp->bLogY) ZoomTo(range);
  return true;
}

bool CChartWindow::CanLogX() const { return mp->extent.bCanLogX; }
bool CChartWindow::CanLogY() const { return mp->extent.bCanLogY; }
QChartView* CChartWindow::View() const { return mp->pView; }
QString CChartWindow::ReadOut() const { return mp->pStatus->text(); }

// Discards the drawn axes and series and makes new ones from mChart. Needed when an axis changes
// between linear and logarithmic or when the series change. The new series stay empty until the
// ResetZoom at the end has set the ranges and led to Redecimate.
void CChartWindow::Rebuild() {
  QChart* pChart = mp->pChart;
  // Deletes the series too, so the pointers in mp->views dangle until the list is cleared below.
  pChart->removeAllSeries();
  for (QAbstractAxis* pAxis : pChart->axes()) {
    pChart->removeAxis(pAxis);
    // removeAxis hands ownership back to the caller, so the axis would leak without this.
    delete pAxis;
  }
  mp->views.clear();

  auto makeAxis = [this](bool bLog, const SAxisScale& scale) -> QAbstractAxis* {
    QAbstractAxis* pAxis;
    if (bLog) {
      auto* pLog = new QLogValueAxis;
      pLog->setBase(10.0);
      pLog->setLabelFormat(QStringLiteral("%g"));
      // With -1, Qt works out the number of minor ticks itself.
      pLog->setMinorTickCount(-1);
      pAxis = pLog;
    } else {
      auto* pValue = new QValueAxis;
      pValue->setTickType(QValueAxis::TicksDynamic);
      // Anchored at 0, ticks fall on multiples of the interval: with an interval of 5 and a range
      // from 3 to 17 they stand at 5, 10 and 15.
      pValue->setTickAnchor(0.0);
      pAxis = pValue;
    }
    pAxis->setTitleText(QString::fromStdString(scale.strTitle));
    QFont font = pAxis->titleFont();
    font.setBold(false);
    pAxis->setTitleFont(font);
    pAxis->setGridLineColor(QColor(225, 225, 225));
    pAxis->setMinorGridLineColor(QColor(242, 242, 242));
    return pAxis;
  };
  mp->pAxisX = makeAxis(mp->bLogX, mp->scaleX);
  mp->pAxisY = makeAxis(mp->bLogY, mp->scaleY);
  pChart->addAxis(mp->pAxisX, Qt::AlignBottom);
  pChart->addAxis(mp->pAxisY, Qt::AlignLeft);

  for (size_t s = 0; s < mChart.series.size(); ++s) {
    const SChartSeries& data = mChart.series[s];
    SSeriesView view;
    view.uIndex = s;
    view.bSorted = std::is_sorted(data.x.begin(), data.x.end());
    // The palette holds ten colours, so the eleventh series repeats the first. As computed series
    // come last, the chart's own keep their colours when a new parameter is applied.
    QColor colour = PALETTE[s % std::size(PALETTE)];
    QAbstractSeries* pDrawn;
    if (data.eKind == SChartSeries::EKind::Points) {
      auto* pScatter = new QScatterSeries;
      pScatter->setMarkerSize(7.0);
      pScatter->setColor(colour);
      pScatter->setBorderColor(colour.darker(130));
      view.pXY = pScatter;
      pDrawn = pScatter;
    } else if (data.eKind == SChartSeries::EKind::Bars) {
      view.pXY = new QLineSeries;
      view.pArea = new QAreaSeries(static_cast<QLineSeries*>(view.pXY));
      // QAreaSeries does not own its boundary line, and the line is not added to the chart itself.
      // As a child it is deleted with the area.
      view.pXY->setParent(view.pArea);
      QColor fill = colour;
      fill.setAlpha(150);
      view.pArea->setBrush(fill);
      view.pArea->setPen(QPen(colour.darker(120), 1.0));
      pDrawn = view.pArea;
    } else {
      auto* pLine = new QLineSeries;
      QPen pen(colour, data.bDashed ? 1.6 : (data.x.size() > 5000 ? 1.0 : 1.8));
      if (data.bDashed) pen.setStyle(Qt::DashLine);
      pLine->setPen(pen);
      view.pXY = pLine;
      pDrawn = pLine;
    }
    pDrawn->setName(QString::fromStdString(data.strName));
    // attachAxis works only once both the series and the axis are in the chart, so this order
    // matters.
    pChart->addSeries(pDrawn);
    pDrawn->attachAxis(mp->pAxisX);
    pDrawn->attachAxis(mp->pAxisY);
    mp->views.push_back(std::move(view));
  }
  // A series without a name gets no entry in the legend.
  for (QLegendMarker* pMarker : pChart->legend()->markers())
    if (pMarker->label().isEmpty()) pMarker->setVisible(false);

  // Runs for range changes that ZoomTo did not make, such as the zoom rectangle. A new x range
  // changes which points are visible and needs a new decimation; a new y range needs new ticks.
  auto onX = [this] {
    if (mp->bSetting) return;
    Redecimate();
    UpdateTicks();
  };
  auto onY = [this] {
    if (!mp->bSetting) UpdateTicks();
  };
  // The axes are new after each Rebuild, and the connections of the old ones ended when those were
  // deleted.
  if (auto* p = qobject_cast<QValueAxis*>(mp->pAxisX)) connect(p, &QValueAxis::rangeChanged, this, onX);
  if (auto* p = qobject_cast<QLogValueAxis*>(mp->pAxisX)) connect(p, &QLogValueAxis::rangeChanged, this, onX);
  if (auto* p = qobject_cast<QValueAxis*>(mp->pAxisY)) connect(p, &QValueAxis::rangeChanged, this, onY);
  if (auto* p = qobject_cast<QLogValueAxis*>(mp->pAxisY)) connect(p, &QLogValueAxis::rangeChanged, this, onY);
  ResetZoom();
}

void CChartWindow::SetLog(bool bLogX, bool bLogY) {
  // A request the data do not allow counts as linear. If nothing is left to change, the function
  // returns and the zoom survives.
  bLogX = bLogX && mp->extent.bCanLogX;
  bLogY = bLogY && mp->extent.bCanLogY;
  if (bLogX == mp->bLogX && bLogY == mp->bLogY) return;
  mp->bLogX = bLogX;
  mp->bLogY = bLogY;
  QSignalBlocker blockX(mp->pLogX), blockY(mp->pLogY);
  mp->pLogX->setChecked(bLogX);
  mp->pLogY->setChecked(bLogY);
  // The axis objects themselves have to be exchanged, which also returns the view to the full
  // range.
  Rebuild();
}

// The axis limits in data units, the inverse of the division in ZoomTo.
CChartWindow::SRange CChartWindow::VisibleRange() const {
  return {SImpl::AxisMin(mp->pAxisX) * mp->scaleX.dFactor, SImpl::AxisMax(mp->pAxisX) * mp->scaleX.dFactor,
          SImpl::AxisMin(mp->pAxisY) * mp->scaleY.dFactor, SImpl::AxisMax(mp->pAxisY) * mp->scaleY.dFactor};
}

void CChartWindow::ZoomTo(const SRange& range) {
  // Written as negated comparisons so that a NaN limit is refused along with empty and reversed
  // ranges.
  if (!(range.xMax > range.xMin) || !(range.yMax > range.yMin)) return;
  // Dynamic ticks keep their interval while the range changes: a zoom out from a narrow range
  // would lay out tens of thousands of labels. Fixed ticks until UpdateTicks sets the interval.
  for (QAbstractAxis* pAxis : {mp->pAxisX, mp->pAxisY})
    if (auto* pValue = qobject_cast<QValueAxis*>(pAxis)) pValue->setTickType(QValueAxis::TicksFixed);
  // Each setRange emits rangeChanged. The flag holds back the handlers, so that points and ticks
  // are worked out once, after both axes have their new limits.
  mp->bSetting = true;
  mp->pAxisX->setRange(range.xMin / mp->scaleX.dFactor, range.xMax / mp->scaleX.dFactor);
  mp->pAxisY->setRange(range.yMin / mp->scaleY.dFactor, range.yMax / mp->scaleY.dFactor);
  mp->bSetting = false;
  Redecimate();
  // Also returns the linear axes to the dynamic ticks switched off above.
  UpdateTicks();
}

void CChartWindow::ResetZoom() { ZoomTo(FullRange()); }

// The range depends on the logarithmic flags, so these must be up to date before a reset.
CChartWindow::SRange CChartWindow::FullRange() const {
  const SChartRange full = tarve::FullRange(mp->extent, mp->bLogX, mp->bLogY);
  return {full.xMin, full.xMax, full.yMin, full.yMax};
}

void CChartWindow::WheelZoom(const QPointF& ptView, double dFactor) {
  QPointF ptScene = mp->pView->mapToScene(ptView.toPoint());
  QPointF ptChart = mp->pChart->mapFromScene(ptScene);
  // Over the title, the legend or the axis labels the wheel does nothing.
  if (!mp->pChart->plotArea().contains(ptChart)) return;
  // mapToValue answers in axis units, hence the factors in the call below, which works in data
  // units.
  QPointF value = mp->pChart->mapToValue(ptChart);
  const SRange now = VisibleRange();
  const std::optional<SChartRange> next =
      ZoomAbout({now.xMin, now.xMax, now.yMin, now.yMax}, value.x() * mp->scaleX.dFactor,
                value.y() * mp->scaleY.dFactor, dFactor, mp->bLogX, mp->bLogY);
  // ZoomAbout can return no range, and the view then stays as it is.
  if (next) ZoomTo({next->xMin, next->xMax, next->yMin, next->yMax});
}

// Refills the drawn series from the full data for the current x range and plot width. Each series
// is first reduced in data units, then shaped for its kind and converted to axis units. It must
// run after a change of the x range, or a zoomed view would show the coarse points of the wider
// one.
void CChartWindow::Redecimate() {
  const double dPlotWidth = mp->pChart->plotArea().width();
  // Before the first layout the plot area has no useful width, so the window's width serves: 960
  // pixels give 840 columns.
  mp->iColumns = static_cast<int>(dPlotWidth > 50.0 ? dPlotWidth : std::max(200, width() - 120));
  const size_t uColumns = static_cast<size_t>(std::max(50, mp->iColumns));
  const double dLo = SImpl::AxisMin(mp->pAxisX) * mp->scaleX.dFactor;
  const double dHi = SImpl::AxisMax(mp->pAxisX) * mp->scaleX.dFactor;
  const double fx = mp->scaleX.dFactor, fy = mp->scaleY.dFactor;
  for (SSeriesView& view : mp->views) {
    const SChartSeries& data = mChart.series[view.uIndex];
    // The shorter of the two lists counts, so lists of unequal length are not read past their end.
    const size_t n = std::min(data.x.size(), data.y.size());
    std::span<const double> x(data.x.data(), n), y(data.y.data(), n);
    if (data.eKind == SChartSeries::EKind::Bars) {
      // Bars are taken over whole, without decimation.
      view.x.assign(x.begin(), x.end());
      view.y.assign(y.begin(), y.end());
    } else if (view.bSorted && n > 2 * uColumns) {
      // Only the visible part, with one point beyond each side so that lines reach the edges.
      const auto [uFirst, uEnd] = VisibleSpan(x, dLo, dHi);
      SDecimated d = DecimateMinMax(x.subspan(uFirst, uEnd - uFirst), y.subspan(uFirst, uEnd - uFirst), uColumns);
      view.x = std::move(d.x);
      view.y = std::move(d.y);
    } else {
      SDecimated d = DecimateMinMax(x, y, uColumns);
      view.x = std::move(d.x);
      view.y = std::move(d.y);
    }

    QList<QPointF> points;
    const size_t m = view.x.size();
    if (data.eKind == SChartSeries::EKind::Steps) {
      points.reserve(static_cast<qsizetype>(2 * m));
      // Each value is held until the next x. The points (0, 1) and (2, 3) become (0, 1), (2, 1),
      // (2, 3), which is why 2 * m entries are reserved.
      for (size_t i = 0; i < m; ++i) {
        points.append(QPointF(view.x[i] / fx, view.y[i] / fy));
        if (i + 1 < m) points.append(QPointF(view.x[i + 1] / fx, view.y[i] / fy));
      }
    } else if (data.eKind == SChartSeries::EKind::Bars) {
      // Zero has no place on a logarithmic axis, so bars there stand on its lower limit.
      const double dBase = mp->bLogY ? SImpl::AxisMin(mp->pAxisY) * fy : 0.0;
      const auto outline = BarOutline(view.x, view.y, dBase);
      points.reserve(static_cast<qsizetype>(outline.size()));
      for (const auto& [dX, dY] : outline) points.append(QPointF(dX / fx, dY / fy));
    } else {
      points.reserve(static_cast<qsizetype>(m));
      for (size_t i = 0; i < m; ++i) points.append(QPointF(view.x[i] / fx, view.y[i] / fy));
    }
    // Zero and negative values have no logarithm and are left out; the negated test drops NaN as
    // well.
    if (mp->bLogX || mp->bLogY)
      points.removeIf([this](const QPointF& p) { return (mp->bLogX && !(p.x() > 0)) || (mp->bLogY && !(p.y() > 0)); });
    // One replace makes the chart update once instead of once for each point.
    view.pXY->replace(points);
  }
}

// Fits tick spacing and label decimals to the visible range and the plot's size. Called after the
// ranges are set, since the step follows from them.
void CChartWindow::UpdateTicks() {
  QRectF plot = mp->pChart->plotArea();
  auto set = [](QAbstractAxis* pAxis, double dPixels, double dPixelsPerTick) {
    auto* pValue = qobject_cast<QValueAxis*>(pAxis);
    // Logarithmic axes are skipped and keep the ticks Qt gives them.
    if (!pValue) return;
    const double dStep = TickStep(pValue->max() - pValue->min(), dPixels, dPixelsPerTick);
    // The interval is set before the tick type, so that dynamic ticks are not laid out with the
    // interval of the previous range.
    pValue->setTickInterval(dStep);
    pValue->setTickType(QValueAxis::TicksDynamic);
    pValue->setLabelFormat(QStringLiteral("%.") + QString::number(TickDecimals(dStep)) + QStringLiteral("f"));
  };
  set(mp->pAxisX, plot.width(), 110.0);
  set(mp->pAxisY, plot.height(), 55.0);
}

// Puts the data point near the mouse, or else the mouse's own position, into the status text. It
// searches the full data instead of the drawn points, so decimation does not hide a point from it.
void CChartWindow::ShowPointAt(const QPointF& ptView) {
  QPointF ptChart = mp->pChart->mapFromScene(mp->pView->mapToScene(ptView.toPoint()));
  if (!mp->pChart->plotArea().contains(ptChart) || mp->views.empty()) {
    mp->pStatus->clear();
    return;
  }
  const double fx = mp->scaleX.dFactor, fy = mp->scaleY.dFactor;
  QPointF value = mp->pChart->mapToValue(ptChart);
  const double dX = value.x() * fx;
  // The nearest point of the full data, measured on the screen.
  double dBest = 24.0;
  // Stays empty if nothing lies closer than 24 pixels.
  QString strBest;
  for (const SSeriesView& view : mp->views) {
    const SChartSeries& data = mChart.series[view.uIndex];
    const size_t n = std::min(data.x.size(), data.y.size());
    if (n == 0) continue;
    auto consider = [&](size_t i, bool bStep) {
      QPointF pt = mp->pChart->mapToPosition(QPointF(data.x[i] / fx, data.y[i] / fy));
      // A step is level up to the next x, so its height alone counts; the mouse may be far from
      // the point where it began.
      double d = bStep ? std::fabs(pt.y() - ptChart.y()) : std::hypot(pt.x() - ptChart.x(), pt.y() - ptChart.y());
      if (d < dBest) {
        dBest = d;
        strBest = QString::fromStdString(data.strName + ": " + SiLabel(data.x[i], mp->strUnitX.c_str(), 5) + ", " +
                                         SiLabel(data.y[i], mp->strUnitY.c_str(), 4));
      }
    };
    if (view.bSorted) {
      // Index of the first point to the right of the mouse. For x = 0, 10, 20 and the mouse at 12
      // it is 2, so points 1 and 2 are compared, but for steps just point 1, whose value holds
      // there.
      size_t uAfter = static_cast<size_t>(std::upper_bound(data.x.begin(), data.x.begin() + static_cast<std::ptrdiff_t>(n), dX) -
                                          data.x.begin());
      if (data.eKind == SChartSeries::EKind::Steps) {
        // Left of the first point and from the last one on there is no step to read.
        if (uAfter > 0 && uAfter < n) consider(uAfter - 1, true);
      } else {
        if (uAfter > 0) consider(uAfter - 1, false);
        if (uAfter < n) consider(uAfter, false);
      }
    } else {
      // Without an order in x no neighbours can be picked, so the whole series is searched.
      for (size_t i = 0; i < n; ++i) consider(i, false);
    }
  }
  if (strBest.isEmpty())
    strBest = QString::fromStdString(SiLabel(dX, mp->strUnitX.c_str(), 5) + ", " +
                                     SiLabel(value.y() * fy, mp->strUnitY.c_str(), 4));
  mp->pStatus->setText(strBest);
}

// The points of the last decimation in data units, before steps get their corners and before a
// logarithmic axis drops values. An index beyond the series gives an empty list.
std::vector<std::pair<double, double>> CChartWindow::DisplayedPoints(size_t i) const {
  std::vector<std::pair<double, double>> points;
  if (i >= mp->views.size()) return points;
  const SSeriesView& view = mp->views[i];
  points.reserve(view.x.size());
  for (size_t k = 0; k < view.x.size(); ++k) points.emplace_back(view.x[k], view.y[k]);
  return points;
}

bool CChartWindow::SavePng(const QString& strPath) {
  // The picture is the view as it stands on screen, with its zoom and size.
  QPixmap pixmap = mp->pView->grab();
  return !pixmap.isNull() && pixmap.save(strPath, "PNG");
}

bool CChartWindow::SaveCsv(const QString& strPath) {
  QFile file(strPath);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  // Written from mChart, so the file holds the full data whatever the zoom.
  std::string strCsv = ChartCsv(mChart);
  bool bOk = file.write(strCsv.data(), static_cast<qint64>(strCsv.size())) == static_cast<qint64>(strCsv.size());
  file.close();
  // Buffered bytes may reach the disk only at the close, so the error is read after it.
  return bOk && file.error() == QFileDevice::NoError;
}

void CChartWindow::CopyToClipboard() { QApplication::clipboard()->setPixmap(mp->pView->grab()); }

void CChartWindow::ExportPng() {
  auto file = mpPrompts->SaveFile("PNG image|*.png||", {}, "png");
  // A cancelled chooser gives no name, and nothing is written or reported.
  if (file && !SavePng(QString::fromStdString(*file))) mpPrompts->MessageBox("Cannot write " + *file, EIcon::Error);
}

void CChartWindow::ExportCsv() {
  auto file = mpPrompts->SaveFile("CSV file|*.csv||", {}, "csv");
  if (file && !SaveCsv(QString::fromStdString(*file))) mpPrompts->MessageBox("Cannot write " + *file, EIcon::Error);
}

void CChartWindow::keyPressEvent(QKeyEvent* pEvent) {
  // Handles Escape when it arrives as an ordinary key press and not through the shortcut.
  if (pEvent->key() == Qt::Key_Escape) {
    ResetZoom();
    return;
  }
  QWidget::keyPressEvent(pEvent);
}

void CChartWindow::resizeEvent(QResizeEvent* pEvent) { QWidget::resizeEvent(pEvent); }

QWidget* OpenChartWindow(QWidget* pParent, SChart chart, const QString& strLabel, double dInitial,
                         CChartWindow::ParameterSeries make) {
  auto* pWindow = new CChartWindow(pParent, std::move(chart));
  // Done before the window is shown, so it opens with the computed series already in place.
  pWindow->SetParameter(strLabel, dInitial, std::move(make));
  pWindow->show();
  pWindow->raise();
  pWindow->activateWindow();
  // The pointer is valid until the user closes the window, which then deletes itself.
  return pWindow;
}

QWidget* OpenChartWindow(QWidget* pParent, SChart chart) {
  auto* pWindow = new CChartWindow(pParent, std::move(chart));
  pWindow->show();
  pWindow->raise();
  pWindow->activateWindow();
  return pWindow;
}

}  // namespace tarve
