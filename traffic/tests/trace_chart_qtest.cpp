#include <QtTest>

#include "base/ui/chart_window.h"
#include "traffic/trace_chart.h"
#include "traffic/traffic_bar.h"

using namespace tarve;

class TraceChartTest : public QObject {
  Q_OBJECT

 private slots:
  // Not a check: with TARVE_SCREENSHOT=<png> and TARVE_SCREENSHOT_TRACE=<trace> it saves a
  // picture of the trace chart of that trace (frame sizes in bits, 25 frames per second).
  void screenshot() {
    QString strPng = qEnvironmentVariable("TARVE_SCREENSHOT");
    QString strTrace = qEnvironmentVariable("TARVE_SCREENSHOT_TRACE");
    if (strPng.isEmpty() || strTrace.isEmpty()) QSKIP("TARVE_SCREENSHOT and TARVE_SCREENSHOT_TRACE not set");
    CTrafficBar bar;
    uint32_t uCount = bar.SetTracePath(strTrace.toStdString());
    QVERIFY(uCount > 0);
    QVERIFY(bar.LoadTrace(uCount, 25, false, false));
    CChartWindow window(nullptr, TraceRateChart(*bar.Trace()));
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.resize(1100, 560);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(200);
    QVERIFY(window.grab().save(strPng));
  }
};

QTEST_MAIN(TraceChartTest)
#include "trace_chart_qtest.moc"
