// The empirical envelope's progress window driven offscreen: a short trace gives the
// definition's envelope; "Cancel" on a long one returns at once and leaves the caller's
// envelope as it was, and the worker ends on its own soon after.
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <random>
#include <vector>

#include <sched.h>

#include "envelope/points/empirical_envelope.h"
#include "envelope/points/fast_envelope_points.h"
#include "envelope/points/ui/envelope_progress_window.h"

using namespace tarve;
using Clock = std::chrono::steady_clock;

namespace {

constexpr double SENTINEL = -12345.5;

std::vector<double> VideoTrace(size_t uN) {
  std::mt19937_64 random(uN);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::vector<double> samples(uN);
  for (size_t i = 0; i < uN; ++i)
    samples[i] = std::floor(((i % 12 == 0) ? 150000.0 + unit(random) * 260000.0 : 8000.0 + unit(random) * 65000.0) / 0.04);
  return samples;
}

// Threads of this process at idle priority: scheduling policy SCHED_IDLE, or nice 19.
int IdleThreads() {
  int iIdle = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream stat(entry.path() / "stat");
    std::string strStat((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t uEnd = strStat.rfind(')');
    if (uEnd == std::string::npos) continue;
    std::istringstream fields(strStat.substr(uEnd + 1));
    std::vector<std::string> values{std::istream_iterator<std::string>(fields), std::istream_iterator<std::string>()};
    // After the command name: field 3 is values[0]; nice is field 19, the policy field 41.
    if (values.size() > 38 && (values[38] == "5" || values[16] == "19")) ++iIdle;
  }
  return iIdle;
}

CEnvelopeProgressWindow* OpenWindow() {
  return qobject_cast<CEnvelopeProgressWindow*>(QApplication::activeModalWidget());
}

}  // namespace

class CEnvelopeProgressWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void SuccessGivesTheDefinitionsEnvelope() {
    const std::vector<double> samples = VideoTrace(3001);
    std::vector<double> expected(samples.size() + 1, SENTINEL);
    CEmpiricalEnvelope steps(samples, 0.04, expected);
    for (uint32_t k = 1; k < samples.size(); ++k) steps.EmpiricalEnvelopeStep(k);

    std::vector<double> envelope(samples.size() + 1, SENTINEL);
    QString strTitle;
    QTimer::singleShot(0, [&] {
      if (QWidget* pWindow = QApplication::activeModalWidget()) strTitle = pWindow->windowTitle();
    });
    QVERIFY(RunEmpiricalEnvelope(nullptr, samples, 0.04, envelope));
    QCOMPARE(std::memcmp(envelope.data(), expected.data(), envelope.size() * sizeof(double)), 0);
    QCOMPARE(strTitle, QString("Working out Empirical Envelope"));
  }

  void CancelReturnsAtOnceAndLeavesTheEnvelope() {
    const std::vector<double> samples = VideoTrace(300'000);
    std::vector<double> envelope(samples.size() + 1, SENTINEL);
    Clock::time_point clicked;
    std::weak_ptr<const void> job;
    QString strStatus;
    int iProgress = -1;
    int iIdle = 0;
    QTimer::singleShot(300, [&] {
      CEnvelopeProgressWindow* pWindow = OpenWindow();
      if (!pWindow) return;
      job = pWindow->Job();
      // The workers lower their own priority once they run; on a busy machine that can take
      // a while after the window opened.
      const int iWanted = std::thread::hardware_concurrency() > 1 ? 2 : 1;
      for (int i = 0; i < 500 && (iIdle = IdleThreads()) < iWanted; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      strStatus = pWindow->findChild<QLabel*>("status")->text();
      iProgress = pWindow->findChild<QProgressBar*>("progress")->value();
      auto* pCancel = pWindow->findChild<QPushButton*>("cancel");
      QCOMPARE(pCancel->text(), QString("Cancel"));
      clicked = Clock::now();
      QTest::mouseClick(pCancel, Qt::LeftButton);
    });
    const bool bDone = RunEmpiricalEnvelope(nullptr, samples, 0.04, envelope);
    const double dReturnSeconds = std::chrono::duration<double>(Clock::now() - clicked).count();
    QVERIFY(!bDone);
    QVERIFY2(dReturnSeconds < 0.1, qPrintable(QString("returned %1 s after the click").arg(dReturnSeconds)));
    QVERIFY2(QRegularExpression("^Frames {1,8}\\d{1,8}/  300000$").match(strStatus).hasMatch(), qPrintable(strStatus));
    QVERIFY(iProgress >= 0 && iProgress < 100);
    // The worker and its helpers run at idle priority; the user-interface thread does not.
    QVERIFY2(iIdle >= (std::thread::hardware_concurrency() > 1 ? 2 : 1), qPrintable(QString::number(iIdle)));
    QCOMPARE(sched_getscheduler(0), SCHED_OTHER);

    // The worker ends by itself (normally within a block of steps) and never writes the
    // caller's envelope.
    QVERIFY(QTest::qWaitFor([&] { return job.expired(); }, 30000));
    const double dEndSeconds = std::chrono::duration<double>(Clock::now() - clicked).count();
    qInfo("returned %.4f s after the click, worker ended %.4f s after it", dReturnSeconds, dEndSeconds);
    QTest::qWait(50);
    for (double dValue : envelope) QCOMPARE(dValue, SENTINEL);
  }

  // The window searches of a trace of whole bits behind their own window: the searches'
  // record, their count in the status text; "Cancel" returns at once and leaves the record.
  void FastSearchesGiveTheirRecordOrStopAtCancel() {
    std::mt19937 random(3);
    std::vector<double> samples(3001);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = 25.0 * ((i % 12 == 0 ? 90000 : 9000) + random() % 5000);
    CEnvelopePoints expected;
    QCOMPARE(FastEnvelopePoints(samples, 0.04, expected).eResult, EFastPoints::Ok);
    QString strTitle;
    QTimer::singleShot(0, [&] {
      if (QWidget* pWindow = QApplication::activeModalWidget()) strTitle = pWindow->windowTitle();
    });
    CEnvelopePoints ep;
    QCOMPARE(RunFastEnvelopePoints(nullptr, samples, 0.04, ep).eResult, EFastPoints::Ok);
    QCOMPARE(strTitle, QString("Working out Envelope Points"));
    QCOMPARE(ep.muNumPoints, expected.muNumPoints);
    QCOMPARE(std::memcmp(ep.mdRho.data(), expected.mdRho.data(), sizeof ep.mdRho), 0);
    QCOMPARE(std::memcmp(ep.mdE.data(), expected.mdE.data(), sizeof ep.mdE), 0);
    QVERIFY(ep.muIntervals == expected.muIntervals);

    // Two million frames take a while whatever the machine.
    samples.resize(2'000'000);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = 25.0 * ((i % 12 == 0 ? 90000 : 9000) + random() % 5000);
    QString strStatus;
    Clock::time_point clicked;
    QTimer::singleShot(200, [&] {
      QWidget* pWindow = QApplication::activeModalWidget();
      if (!pWindow) return;
      strStatus = pWindow->findChild<QLabel*>("status")->text();
      clicked = Clock::now();
      QTest::mouseClick(pWindow->findChild<QPushButton*>("cancel"), Qt::LeftButton);
    });
    CEnvelopePoints untouched;
    untouched.muNumPoints = 77;
    QCOMPARE(RunFastEnvelopePoints(nullptr, samples, 0.04, untouched).eResult, EFastPoints::Cancelled);
    const double dReturnSeconds = std::chrono::duration<double>(Clock::now() - clicked).count();
    QVERIFY2(dReturnSeconds < 0.1, qPrintable(QString("returned %1 s after the click").arg(dReturnSeconds)));
    QVERIFY2(QRegularExpression("^Searches {1,8}\\d{1,8}$").match(strStatus).hasMatch(), qPrintable(strStatus));
    QCOMPARE(untouched.muNumPoints, 77u);
  }

  void ProgressTextAndBar() {
    const std::vector<double> samples = VideoTrace(1000);
    std::vector<double> envelope(samples.size() + 1, SENTINEL);
    CEnvelopeProgressWindow window(nullptr, samples, 0.04, envelope);
    QCOMPARE(window.findChild<QLabel*>("status")->text(), QString("Frames        0/    1000"));
    QCOMPARE(window.findChild<QProgressBar*>("progress")->minimum(), 0);
    QCOMPARE(window.findChild<QProgressBar*>("progress")->maximum(), 100);
    // Not shown, so no worker: closing it leaves the envelope as it was.
    window.reject();
    for (double dValue : envelope) QCOMPARE(dValue, SENTINEL);
  }
};

QTEST_MAIN(CEnvelopeProgressWindowTest)
#include "envelope_progress_window_qtest.moc"
