/*
 * Runs the synthetic aggregate window as a user would: the tests type into named fields, click
 * named buttons and compare the fields, the log, the written files and the charts with what the
 * logic holds. Qt Test calls init before and cleanup after each test slot, so every test gets a
 * new window, log capture and prompts. Only the temporary directory is shared. File questions are
 * answered from a queue, so a file has to be queued before the click that asks for it.
 */
#include <QTemporaryDir>
#include <QtTest>
#include <fstream>
#include <memory>
#include <string>

#include "aggregation/ui/synthetic_aggregate_window.h"
#include "base/help.h"
#include "base/log.h"
#include "base/prompts.h"
#include "base/tests/qt_test_kit.h"

using namespace tarve;

// The window is given the address of mPrompts, so the prompts must outlive it. Declaring mpWindow
// last keeps that order on destruction too, since members are destroyed in reverse.
class CSyntheticAggregateWindowTest : public QObject {
  Q_OBJECT

 private:
  // One directory for all the tests, removed with the object. Files written by one test are still
  // there in the next, so a test should write the ones it reads.
  QTemporaryDir mDir;
  CRecordingPrompts mPrompts;
  std::unique_ptr<CLogCapture> mpLog;
  std::unique_ptr<CSyntheticAggregateWindow> mpWindow;

  std::string Temp(const char* pszName) const { return mDir.filePath(pszName).toStdString(); }
  // A shape of two values, 1000 and 3000 b/s, read with "Traffic shape".
  void ReadShape() {
    {
      // The inner block closes the stream, which flushes the file before the click reads it.
      // Binary mode keeps "\n" a single byte on every platform.
      std::ofstream out(Temp("day.wsh"), std::ios::binary);
      out << "1000\n3000\n";
    }
    mPrompts.QueueFile(Temp("day.wsh"));
    qtest::Click(*mpWindow, "TrafficShape");
  }

 private slots:
  void init() {
    QVERIFY(mDir.isValid());
    // Assigning a new object drops the messages and queued files of the previous test. The address
    // stays the same, and no window is using it at this point.
    mPrompts = CRecordingPrompts();
    mpLog = std::make_unique<CLogCapture>();
    mpWindow = std::make_unique<CSyntheticAggregateWindow>(nullptr, &mPrompts);
  }

  // Also runs after a failed test. The window goes first, while the log capture and the prompts it
  // may use still exist.
  void cleanup() {
    mpWindow.reset();
    mpLog.reset();
  }

  void startsWithTheInitialFields() {
    QCOMPARE(mpWindow->windowTitle(), QString("Synthetic aggregate generation"));
    QCOMPARE(HelpAnchor(mpWindow->windowTitle().toStdString()), std::optional<std::string>("Manual.htm#SynAgg"));  // F1
    const std::pair<const char*, const char*> fields[] = {
        {"Mean", "0"},         {"Amplitude", "0"},     {"Period", "0"},        {"Phase", "0"},
        {"NoiseU0", "0"},      {"NoiseU1", "0"},       {"Duration", "100"},    {"TrafficPeriod", "0.04"},
        {"ShapePeriod", "0"},  {"Oversampling", "1"},  {"ShapeNoiseU0", "0"},  {"ShapeNoiseU1", "0"},
        {"ShapeFile", ""},     {"Peak", "0"},          {"MeanResult", "0"},    {"Ratio", "0.000000"}};
    for (auto [pszName, pszText] : fields) QCOMPARE(qtest::Text(*mpWindow, pszName), QString(pszText));
    // These four are filled in by the window. "MeanResult" is the mean of the built aggregate,
    // apart from "Mean", which is typed in for the sinusoid.
    for (const char* pszName : {"ShapeFile", "Peak", "MeanResult", "Ratio"})
      QVERIFY2(qtest::Field(*mpWindow, pszName)->isReadOnly(), pszName);
    const std::pair<const char*, const char*> buttons[] = {{"GenerateSinusoid", "Generate"},
                                                           {"TrafficShape", "Traffic shape"},
                                                           {"GenerateShaped", "Generate"},
                                                           {"GenerateFile", "Generate File"},
                                                           {"Plot", "Plot"}};
    for (auto [pszName, pszText] : buttons) QCOMPARE(qtest::Button(*mpWindow, pszName)->text(), QString(pszText));
    // Plot stays disabled until a generator has succeeded, as there is no aggregate to chart.
    QVERIFY(!qtest::Button(*mpWindow, "Plot")->isEnabled());
  }

  // Amplitude 0 and no noise: 1 s at 0.04 s is 25 samples of the mean; the phase is logged
  // as a whole number.
  void constantSinusoidShowsItsResultsAndWritesThem() {
    qtest::SetField(*mpWindow, "Mean", "5000");
    // With amplitude 0 the phase cannot change a sample; it is set only to be seen in the log,
    // where 1.57 shows as 2.
    qtest::SetField(*mpWindow, "Phase", "1.57");
    qtest::SetField(*mpWindow, "Duration", "1");
    qtest::Click(*mpWindow, "GenerateSinusoid");
    QVERIFY2(mPrompts.Messages().empty(), qPrintable(qtest::LastMessage(mPrompts)));
    QCOMPARE(mpWindow->Logic().Aggregate(), std::vector<double>(25, 5000.0));
    QCOMPARE(qtest::Text(*mpWindow, "Peak"), QString("5000"));
    QCOMPARE(qtest::Text(*mpWindow, "MeanResult"), QString("5000"));
    QCOMPARE(qtest::Text(*mpWindow, "Ratio"), QString("1.000000"));
    const std::vector<std::string>& texts = mpLog->Texts();
    // Guards the subtraction below: the size is unsigned, and with fewer than two lines the index
    // would wrap round. Counting from the end leaves out whatever was logged before the click.
    QVERIFY(texts.size() >= 2);
    QCOMPARE(texts[texts.size() - 2],
             std::string("Synthetic traffic aggregation Mean =5000 b/s  Amplitude =0 b/s  Period =0.000 s Phase = 2 "
                         "White Noise = [0.00,0.00] Duration = 1.00 Traffic Period = 0.040000 "));
    QCOMPARE(texts.back(), std::string("Aggregate Peak=5000 b/s  Mean=5000 b/s  Ratio=1.000000"));
    QVERIFY(qtest::Button(*mpWindow, "Plot")->isEnabled());

    std::string strExpected;
    // The file holds one whole number per line, in slot order.
    for (int i = 0; i < 25; ++i) strExpected += "5000\n";
    mPrompts.QueueFile(Temp("flat.wrk"));
    qtest::Click(*mpWindow, "GenerateFile");
    QCOMPARE(qtest::FileText(Temp("flat.wrk")), strExpected);
  }

  // Both generators refuse to run without their parameters, with the one message.
  void refusedParametersStopTheButtons() {
    const QString strMissing("Please, introduce parameters for Synthetic Sinuoidal aggregation");
    qtest::Click(*mpWindow, "GenerateSinusoid");  // a mean of 0
    QCOMPARE(qtest::LastMessage(mPrompts), strMissing);
    qtest::SetField(*mpWindow, "Mean", "5000");
    qtest::SetField(*mpWindow, "TrafficPeriod", "0");
    qtest::Click(*mpWindow, "GenerateSinusoid");
    QCOMPARE(qtest::LastMessage(mPrompts), strMissing);
    // The shape period is now valid and the oversampling is still 1, so the shape is the only
    // thing the shaped generator lacks.
    qtest::SetField(*mpWindow, "ShapePeriod", "1");
    qtest::Click(*mpWindow, "GenerateShaped");  // no shape read
    QCOMPARE(qtest::LastMessage(mPrompts), strMissing);
    // The three messages have the same text, so only their number shows that each click gave
    // exactly one.
    QCOMPARE(mPrompts.Messages().size(), size_t{3});
    QVERIFY(mpWindow->Logic().Aggregate().empty());

    // A negative oversampling is not a whole number from 0 up: the field is named.
    qtest::SetField(*mpWindow, "Oversampling", "-2");
    // This is refused while the field is being read, so the message names the field instead of the
    // missing parameters. The upper limit is the largest 32-bit unsigned value.
    qtest::Click(*mpWindow, "GenerateShaped");
    QCOMPARE(qtest::LastMessage(mPrompts),
             QString("Please, enter a whole number from 0 to 4294967295 in \"Oversampling\""));
    qtest::SetField(*mpWindow, "Oversampling", "1");
    // The traffic period is still 0 here, and that does not matter: writing needs readable fields
    // and an aggregate, not parameters fit for generating.
    qtest::Click(*mpWindow, "GenerateFile");
    QCOMPARE(qtest::LastMessage(mPrompts), QString("There is not aggregate to write"));
  }

  // Oversampling 3 repeats each shape value three times; no noise is added.
  void shapeRepeatedByTheOversampling() {
    ReadShape();
    QCOMPARE(qtest::Text(*mpWindow, "ShapeFile"), QString("day.wsh"));
    // "Mean" stays at 0, which would stop the sinusoid but does not concern the shaped generator.
    qtest::SetField(*mpWindow, "ShapePeriod", "1");
    qtest::SetField(*mpWindow, "Oversampling", "3");
    qtest::Click(*mpWindow, "GenerateShaped");
    QVERIFY2(mPrompts.Messages().empty(), qPrintable(qtest::LastMessage(mPrompts)));
    QCOMPARE(mpWindow->Logic().Aggregate(), (std::vector<double>{1000, 1000, 1000, 3000, 3000, 3000}));
    QCOMPARE(qtest::Text(*mpWindow, "Peak"), QString("3000"));
    // (3 x 1000 + 3 x 3000) / 6 = 2000, and 3000 / 2000 gives the ratio 1.5.
    QCOMPARE(qtest::Text(*mpWindow, "MeanResult"), QString("2000"));
    QCOMPARE(qtest::Text(*mpWindow, "Ratio"), QString("1.500000"));
    const std::vector<std::string>& texts = mpLog->Texts();
    QCOMPARE(texts[texts.size() - 2], std::string("Synthetic shaped traffic aggregation Traffic =day.wsh Shape Period "
                                                  "=1.000000 sWhite Noise = [0.00,0.00] Oversampling = 3 "));
  }

  // The plot has to follow a successful generation, since the button is disabled before it. A flat
  // trace puts the samples, the peak and the mean all at 5000.
  void plotOpensTheAggregatesChart() {
    qtest::SetField(*mpWindow, "Mean", "5000");
    qtest::SetField(*mpWindow, "Duration", "1");
    qtest::SetField(*mpWindow, "TrafficPeriod", "0.5");
    qtest::Click(*mpWindow, "GenerateSinusoid");
    qtest::Click(*mpWindow, "Plot");
    const std::vector<CChartWindow*> charts = qtest::Charts(*mpWindow);
    QCOMPARE(charts.size(), size_t{1});
    const SChart& chart = charts[0]->Chart();
    // A failed QVERIFY leaves the test at once, so the indexes below stay within the series.
    QVERIFY(chart.series.size() >= 3);
    // Two samples 0.5 s apart, then the peak and the mean.
    QCOMPARE(chart.series[0].x, (std::vector<double>{0.0, 0.5}));
    QCOMPARE(chart.series[0].y, (std::vector<double>{5000, 5000}));
    QCOMPARE(chart.series[1].y, (std::vector<double>{5000, 5000}));
    QCOMPARE(chart.series[2].y, (std::vector<double>{5000, 5000}));
  }
};

// Supplies main() with an application object, which widgets need. The .moc include below it brings
// in the meta-object code for a Q_OBJECT class defined in a .cpp file; without it the program does
// not link.
QTEST_MAIN(CSyntheticAggregateWindowTest)
#include "synthetic_aggregate_window_qtest.moc"
