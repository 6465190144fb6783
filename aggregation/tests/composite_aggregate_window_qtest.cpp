#include <QCheckBox>
#include <QHeaderView>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>
#include <algorithm>
#include <memory>

#include "aggregation/ui/composite_aggregate_window.h"
#include "base/help.h"
#include "base/log.h"
#include "base/prompts.h"
#include "base/tests/qt_test_kit.h"
#include "traffic/tests/test_files.h"

using namespace tarve;

class CCompositeAggregateWindowTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir mDir;
  CRecordingPrompts mPrompts;
  std::unique_ptr<CLogCapture> mpLog;
  std::unique_ptr<CCompositeAggregateWindow> mpWindow;

  std::string Temp(const char* pszName) const { return mDir.filePath(pszName).toStdString(); }
  QTreeWidget* List() const { return qtest::Child<QTreeWidget>(*mpWindow, "List"); }
  QStringList RowTexts(int iRow) const {
    QStringList texts;
    for (int i = 0; i < 8; ++i) texts << List()->topLevelItem(iRow)->text(i);
    return texts;
  }
  QSpinBox* Box(const char* pszName) const { return qtest::Child<QSpinBox>(*mpWindow, pszName); }
  // Adds the trace with the fields as they stand.
  void Add(const char* pszFile) {
    mPrompts.QueueFile(Temp(pszFile));
    qtest::Click(*mpWindow, "Add");
  }

 private slots:
  void init() {
    QVERIFY(mDir.isValid());
    mPrompts = CRecordingPrompts();
    mpLog = std::make_unique<CLogCapture>();
    mpWindow = std::make_unique<CCompositeAggregateWindow>(nullptr, &mPrompts);
    // Four slots of bandwidth (b/s): peak 3000, mean 2000.
    test::WriteBytes(Temp("clip.wrk"), "1000\n3000\n2000\n2000\n");
    // Frame sizes in bits, 0.04 s each: 100 and 300 bits are 2500 and 7500 b/s.
    test::WriteBytes(Temp("frames.WRT"), "100\n300\n");
  }

  void cleanup() {
    mpWindow.reset();
    mpLog.reset();
  }

  void startsWithTheInitialFieldsAndAnEmptyList() {
    QCOMPARE(mpWindow->windowTitle(), QString("Generate Traffic Aggregate"));
    QCOMPARE(HelpAnchor(mpWindow->windowTitle().toStdString()), std::optional<std::string>("Manual.htm#ComAgg"));  // F1
    const QStringList columns = {"Traffic", QString::fromUtf8("Nº"), "Start(s)", "Duration(s)",
                                 "Exp",     "Peak(b/s)",            "Mean(b/s)", "Ratio"};
    QCOMPARE(List()->columnCount(), 8);
    const int iSpecWidths[] = {100, 50, 70, 70, 30, 70, 70, 70};
    for (int i = 0; i < 8; ++i) {
      QCOMPARE(List()->headerItem()->text(i), columns[i]);
      QVERIFY2(List()->columnWidth(i) >= iSpecWidths[i], qPrintable(columns[i]));
      const Qt::Alignment align = Qt::Alignment(List()->headerItem()->textAlignment(i)) & Qt::AlignHorizontal_Mask;
      QCOMPARE(align, i == 0 ? Qt::AlignLeft : Qt::AlignRight);
    }
    // Nothing but the totals, all 0.
    QCOMPARE(List()->topLevelItemCount(), 1);
    QCOMPARE(RowTexts(0), (QStringList{"[TOTAL]", "0", "", "", "", "0", "0", "0.00"}));

    const std::pair<const char*, const char*> fields[] = {
        {"N", "1"},           {"Start", "0"},      {"Duration", "100"},           {"DynMeanDuration", "100"},
        {"OfferedBW", "0"},   {"TotalDuration", "0"}, {"ShapedMeanDuration", "100"}, {"ShapePeriod", "0"},
        {"ShapeFile", ""},    {"Peak", "0"},       {"Mean", "0"},                 {"Ratio", "0.000000"}};
    for (auto [pszName, pszText] : fields) QCOMPARE(qtest::Text(*mpWindow, pszName), QString(pszText));
    for (const char* pszName : {"ShapeFile", "Peak", "Mean", "Ratio"})
      QVERIFY2(qtest::Field(*mpWindow, pszName)->isReadOnly(), pszName);
    QVERIFY(!qtest::Child<QCheckBox>(*mpWindow, "Exponential")->isChecked());
    QCOMPARE(Box("DynOversampling")->value(), 0);
    QCOMPARE(Box("ShapedOversampling")->value(), 0);
    QVERIFY(Box("DynOversampling")->minimum() < -1);  // down-sampling is a negative factor

    const std::pair<const char*, const char*> buttons[] = {
        {"Add", "Add"},
        {"Update", "Update"},
        {"ClearList", "Clear List"},
        {"LoadList", "Load List"},
        {"SaveList", "Save List"},
        {"StaticAggregate", "Static\nAggregate"},
        {"DynamicAggregate", "Dynamic\nAggregate"},
        {"TrafficShape", "Traffic shape"},
        {"ShapedAggregate", "Shaped\nAggregate"},
        {"GenerateFile", "Generate File"},
        {"Plot", "Plot"}};
    for (auto [pszName, pszText] : buttons) QCOMPARE(qtest::Button(*mpWindow, pszName)->text(), QString(pszText));
    QVERIFY(!qtest::Button(*mpWindow, "Plot")->isEnabled());  // nothing built yet
    QVERIFY(qtest::Child<QCheckBox>(*mpWindow, "PlotTraces")->isChecked());
  }

  // Each added trace takes the defaults of the fields; "[TOTAL]" stays last with the sums
  // of N, N x peak and N x mean.
  void addedTracesAndTheirTotal() {
    qtest::SetField(*mpWindow, "N", "2");
    qtest::SetField(*mpWindow, "Duration", "0.16");
    Add("clip.wrk");
    QVERIFY2(mPrompts.Messages().empty(), qPrintable(qtest::LastMessage(mPrompts)));
    QCOMPARE(List()->topLevelItemCount(), 2);
    QCOMPARE(RowTexts(0), (QStringList{"clip.wrk", "2", "0.00", "0.16", "", "3000", "2000", "1.50"}));
    QCOMPARE(RowTexts(1), (QStringList{"[TOTAL]", "2", "", "", "", "6000", "4000", "1.50"}));

    // Frame sizes (any case of the extension) become b/s; an exponential entry shows "x".
    qtest::SetField(*mpWindow, "N", "1");
    qtest::SetField(*mpWindow, "Start", "1.5");
    qtest::Child<QCheckBox>(*mpWindow, "Exponential")->setChecked(true);
    Add("frames.WRT");
    QCOMPARE(List()->topLevelItemCount(), 3);
    QCOMPARE(RowTexts(1), (QStringList{"frames.WRT", "1", "1.50", "0.16", "x", "7500", "5000", "1.50"}));
    // 6000 + 7500 over 4000 + 5000.
    QCOMPARE(RowTexts(2), (QStringList{"[TOTAL]", "3", "", "", "", "13500", "9000", "1.50"}));
    QCOMPARE(mpLog->Texts().front(), std::string("Reading workload 0..."));
    QVERIFY(std::find(mpLog->Texts().begin(), mpLog->Texts().end(), "Reading workload 1...") != mpLog->Texts().end());

    // "Update" gives the selected trace the fields' values; on "[TOTAL]" it changes nothing.
    List()->setCurrentItem(List()->topLevelItem(0));
    qtest::SetField(*mpWindow, "N", "4");
    qtest::Child<QCheckBox>(*mpWindow, "Exponential")->setChecked(false);
    qtest::Click(*mpWindow, "Update");
    QCOMPARE(RowTexts(0), (QStringList{"clip.wrk", "4", "1.50", "0.16", "", "3000", "2000", "1.50"}));
    QCOMPARE(RowTexts(2), (QStringList{"[TOTAL]", "5", "", "", "", "19500", "13000", "1.50"}));
    QCOMPARE(List()->selectedItems(), QList<QTreeWidgetItem*>{List()->topLevelItem(0)});  // still the same trace
    List()->setCurrentItem(List()->topLevelItem(2));
    qtest::SetField(*mpWindow, "N", "9");
    qtest::Click(*mpWindow, "Update");
    QCOMPARE(RowTexts(2)[1], QString("5"));

    // A new row leaves none selected, so that "Update" does not change a trace by chance.
    Add("clip.wrk");
    QVERIFY(List()->selectedItems().isEmpty());
    qtest::Click(*mpWindow, "Update");
    QCOMPARE(RowTexts(0)[1], QString("4"));
    QCOMPARE(List()->topLevelItemCount(), 4);

    // An unreadable trace is not added.
    Add("missing.wrk");
    QCOMPARE(qtest::LastMessage(mPrompts), QString("File error reading workload"));
    QCOMPARE(List()->topLevelItemCount(), 4);

    qtest::Click(*mpWindow, "ClearList");
    QCOMPARE(List()->topLevelItemCount(), 1);
    QCOMPARE(RowTexts(0), (QStringList{"[TOTAL]", "0", "", "", "", "0", "0", "0.00"}));
  }

  // Two flows of the whole trace double every sample: 2000, 6000, 4000, 4000.
  void staticAggregateShowsItsResultsAndWritesThem() {
    qtest::SetField(*mpWindow, "N", "2");
    qtest::SetField(*mpWindow, "Duration", "0.16");
    Add("clip.wrk");
    qtest::Click(*mpWindow, "StaticAggregate");
    QVERIFY2(mPrompts.Messages().empty(), qPrintable(qtest::LastMessage(mPrompts)));
    QCOMPARE(qtest::Text(*mpWindow, "Peak"), QString("6000"));
    QCOMPARE(qtest::Text(*mpWindow, "Mean"), QString("4000"));
    QCOMPARE(qtest::Text(*mpWindow, "Ratio"), QString("1.500000"));
    const std::vector<std::string> expectedTail = {
        "", "Aggregate information...", "                 LoadName   Loads   Start(s) Duration(s)  Exp?",
        "                 clip.wrk       2       0.00        0.16    ",
        "Aggregate Peak=6000 b/s  Mean=4000 b/s  Ratio=1.500000"};
    const std::vector<std::string>& texts = mpLog->Texts();
    QVERIFY(texts.size() >= expectedTail.size());
    QCOMPARE(std::vector<std::string>(texts.end() - static_cast<long>(expectedTail.size()), texts.end()), expectedTail);
    QVERIFY(qtest::Button(*mpWindow, "Plot")->isEnabled());

    mPrompts.QueueFile(Temp("sum.wrk"));
    qtest::Click(*mpWindow, "GenerateFile");
    QCOMPARE(qtest::FileText(Temp("sum.wrk")), std::string("2000\n6000\n4000\n4000\n"));
    QCOMPARE(mpLog->Texts().back(), "Writing aggregate workload " + Temp("sum.wrk") + "...");
  }

  void refusedParametersStopTheButton() {
    Add("clip.wrk");
    // The dynamic aggregate needs an offered bandwidth and a total duration.
    qtest::Click(*mpWindow, "DynamicAggregate");
    QCOMPARE(qtest::LastMessage(mPrompts), QString("Please, introduce parameters for dynamic aggregation"));
    QCOMPARE(mPrompts.Records().back().eIcon, EIcon::Warning);
    QVERIFY(mpWindow->Logic().Aggregate().empty());
    QVERIFY(!qtest::Button(*mpWindow, "Plot")->isEnabled());

    // A field that holds no number is named and takes the focus; nothing is built.
    mpWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(mpWindow.get()));
    qtest::SetField(*mpWindow, "OfferedBW", "lots");
    qtest::SetField(*mpWindow, "TotalDuration", "1");
    qtest::Click(*mpWindow, "DynamicAggregate");
    QCOMPARE(qtest::LastMessage(mPrompts), QString("Please, enter a number in \"Offered BW (b/s)\""));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(qtest::Field(*mpWindow, "OfferedBW")));
    QVERIFY(mpWindow->Logic().Aggregate().empty());

    // Every button reads all the fields; once they hold numbers there is nothing to write yet.
    qtest::Click(*mpWindow, "GenerateFile");
    QCOMPARE(qtest::LastMessage(mPrompts), QString("Please, enter a number in \"Offered BW (b/s)\""));
    qtest::SetField(*mpWindow, "OfferedBW", "0");
    qtest::Click(*mpWindow, "GenerateFile");
    QCOMPARE(qtest::LastMessage(mPrompts), QString("There is not aggregate to write"));
  }

  // The oversampling boxes reach the aggregates: 1 s is 25 slots of 0.04 s, 50 of 0.02 s with
  // oversampling 2 and 6 averages of four with -4.
  void dynamicOversamplingSetsTheSlots() {
    Add("clip.wrk");
    qtest::SetField(*mpWindow, "OfferedBW", "4000");
    qtest::SetField(*mpWindow, "TotalDuration", "1");
    for (auto [iOversampling, uSlots] : {std::pair{0, 25u}, std::pair{2, 50u}, std::pair{-4, 6u}}) {
      Box("DynOversampling")->setValue(iOversampling);
      qtest::Click(*mpWindow, "DynamicAggregate");
      QVERIFY2(mPrompts.Messages().empty(), qPrintable(qtest::LastMessage(mPrompts)));
      QCOMPARE(mpWindow->Logic().Aggregate().size(), size_t{uSlots});
      const double dPeak =
          *std::max_element(mpWindow->Logic().Aggregate().begin(), mpWindow->Logic().Aggregate().end());
      QCOMPARE(qtest::Text(*mpWindow, "Peak"), QString::number(static_cast<uint32_t>(dPeak)));
    }
  }

  // The shape file's name shows without its folder; the shaped aggregate lasts shape count x
  // shape period: 2 x 0.4 s is 20 slots.
  void trafficShapeAndShapedAggregate() {
    Add("clip.wrk");
    test::WriteBytes(Temp("day.wsh"), "# offered b/s\n4000\n8000\n");
    mPrompts.QueueFile(Temp("day.wsh"));
    qtest::Click(*mpWindow, "TrafficShape");
    QCOMPARE(qtest::Text(*mpWindow, "ShapeFile"), QString("day.wsh"));
    QCOMPARE(mpLog->Texts().back(), std::string("Samples 2..."));

    qtest::Click(*mpWindow, "ShapedAggregate");  // no shape period yet: silently nothing
    QVERIFY(mPrompts.Messages().empty());
    QVERIFY(mpWindow->Logic().Aggregate().empty());
    qtest::SetField(*mpWindow, "ShapePeriod", "0.4");
    qtest::Click(*mpWindow, "ShapedAggregate");
    QVERIFY2(mPrompts.Messages().empty(), qPrintable(qtest::LastMessage(mPrompts)));
    QCOMPARE(mpWindow->Logic().Aggregate().size(), size_t{20});
    QVERIFY(qtest::Button(*mpWindow, "Plot")->isEnabled());
  }

  // "Save List" writes one line per trace; "Load List" reads them back, the names found in
  // the folder of the .agd file.
  void saveAndLoadList() {
    qtest::SetField(*mpWindow, "N", "3");
    Add("clip.wrk");
    mPrompts.QueueFile(Temp("mix.agd"));
    qtest::Click(*mpWindow, "SaveList");
    QCOMPARE(qtest::FileText(Temp("mix.agd")), std::string("clip.wrk\t3\t100.000000\t0.000000\t0\n"));
    qtest::Click(*mpWindow, "ClearList");
    mPrompts.QueueFile(Temp("mix.agd"));
    qtest::Click(*mpWindow, "LoadList");
    QVERIFY2(mPrompts.Messages().empty(), qPrintable(qtest::LastMessage(mPrompts)));
    QCOMPARE(List()->topLevelItemCount(), 2);
    QCOMPARE(RowTexts(0), (QStringList{"clip.wrk", "3", "0.00", "100.00", "", "3000", "2000", "1.50"}));
    QCOMPARE(mpLog->Texts().back(), "Aggregate definition " + Temp("mix.agd") + " readed...");
  }

  // "Plot" opens a chart of the aggregate's rate against time with its peak and mean, over
  // the trace it was built from.
  void plotOpensTheAggregatesChart() {
    qtest::SetField(*mpWindow, "N", "2");
    qtest::SetField(*mpWindow, "Duration", "0.16");
    Add("clip.wrk");
    qtest::Click(*mpWindow, "StaticAggregate");
    qtest::Click(*mpWindow, "Plot");
    const std::vector<CChartWindow*> charts = qtest::Charts(*mpWindow);
    QCOMPARE(charts.size(), size_t{1});
    const SChart& chart = charts[0]->Chart();
    QCOMPARE(chart.strXTitle, std::string("Time (s)"));
    QVERIFY(chart.series.size() >= 4);
    QCOMPARE(chart.series[0].y, (std::vector<double>{2000, 6000, 4000, 4000}));
    QCOMPARE(chart.series[0].x, (std::vector<double>{0, 0.04, 2 * 0.04, 3 * 0.04}));
    QCOMPARE(chart.series[1].y, (std::vector<double>{6000, 6000}));  // the peak, dashed
    QVERIFY(chart.series[1].bDashed);
    QCOMPARE(chart.series[2].y, (std::vector<double>{4000, 4000}));  // the mean, dashed
    QCOMPARE(chart.series[3].strName, std::string("clip.wrk"));
    QCOMPARE(chart.series[3].y, (std::vector<double>{1000, 3000, 2000, 2000}));
    // Each click one more window; without the traces the aggregate, its peak and its mean.
    qtest::Child<QCheckBox>(*mpWindow, "PlotTraces")->setChecked(false);
    qtest::Click(*mpWindow, "Plot");
    const std::vector<CChartWindow*> both = qtest::Charts(*mpWindow);
    QCOMPARE(both.size(), size_t{2});
    const SChart& plain = (both[0] == charts[0] ? both[1] : both[0])->Chart();
    QCOMPARE(plain.series.size(), size_t{3});
    QCOMPARE(plain.series[0].y, chart.series[0].y);
  }
};

QTEST_MAIN(CCompositeAggregateWindowTest)
#include "composite_aggregate_window_qtest.moc"
