// The two sigma(rho) windows driven offscreen: each button copies the fields into the logic
// and its result comes back into the fields; the trace window keeps its trace alive.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <memory>

#include "base/log.h"
#include "base/tests/qt_test_kit.h"
#include "envelope/sigma/ui/sigma_prime_window.h"
#include "envelope/sigma/ui/sigma_rho_window.h"
#include "envelope/tests/points_fixture.h"
#include "traffic/tests/test_files.h"

using namespace tarve;
using namespace tarve::qtest;

class CSigmaWindowsTest : public QObject {
  Q_OBJECT

 private:
  // Windows of 0, 1 and 3 half-second intervals holding 0, 100 and 175 bits.
  static CEnvelopePoints Points() { return test::ExactPoints(); }

 private slots:
  void SigmaPrimeButtonsCopyTheFieldsBothWays() {
    test::TempDir dir;
    CRecordingPrompts prompts;
    CLogCapture log;
    CSigmaPrimeWindow window(nullptr, Points(), dir.Path("STAR."), &prompts);
    QCOMPARE(window.windowTitle(), QString("Sigma'(rho) utilities"));
    window.show();
    for (const char* pszName : {"Rho", "Sigma", "Rho0", "Rho1", "IncRho"}) QCOMPARE(Text(window, pszName), QString("0"));
    QVERIFY(!Child<QCheckBox>(window, "LineFormat")->isChecked());

    TypeInto(window, "Rho", "75");
    Click(window, "GetSigma");
    QCOMPARE(Text(window, "Sigma"), QString("63"));
    TypeInto(window, "Sigma", "120");
    Click(window, "GetRho");
    QCOMPARE(Text(window, "Rho"), QString("37"));
    TypeInto(window, "Rho", "-10");  // taken as 0
    Click(window, "GetSigma");
    QCOMPARE(Text(window, "Rho"), QString("0"));
    QCOMPARE(Text(window, "Sigma"), QString("175"));
    TypeInto(window, "Sigma", "1000");
    Click(window, "GetRho");
    QCOMPARE(Text(window, "Rho"), QString("-1"));

    Click(window, "Generate");
    QCOMPARE(LastMessage(prompts), QString("Please, introduce the range values and increment for rho"));
    TypeInto(window, "Rho1", "100");
    TypeInto(window, "IncRho", "50");
    Child<QCheckBox>(window, "LineFormat")->setChecked(true);
    Click(window, "Generate");
    QCOMPARE(LastMessage(prompts), QString::fromStdString("The filename is: " + dir.Path("STAR.bfr")));
    QCOMPARE(QString::fromStdString(test::ReadBytes(dir.Path("STAR.bfr"))),
             QString("\nrho(b/s):            0            50           100 "
                     "\nsigma(bits):          175          100           50"));
    QCOMPARE(QString::fromStdString(log.Texts().at(0)),
             QString("  Function sigma'(rho)         63 = sigma(        75)"));
  }

  void SigmaRhoWindowKeepsItsTraceAndDeletesItselfWhenClosed() {
    test::TempDir dir;
    auto pTrace = std::make_shared<CTrace>();
    pTrace->mstrTracePath = dir.Path("LAMBS.wrk");
    pTrace->mdInterval = 1.0;
    pTrace->muFramesPerSecond = 1;
    pTrace->mpdSamples = {10.0, 0.0, 10.0};
    pTrace->muNumFrames = 3;
    pTrace->mdPeak = 10.0;
    TracePtr pShared = pTrace;
    pTrace.reset();
    CRecordingPrompts prompts;
    CLogCapture log;
    QPointer<QWidget> pWindow = OpenSigmaRhoWindow(nullptr, pShared, &prompts);
    QVERIFY(pWindow);
    QCOMPARE(pWindow->windowTitle(), QString("Sigma(rho) utilities"));
    QVERIFY(pWindow->testAttribute(Qt::WA_DeleteOnClose));
    QVERIFY(pWindow->isVisible());
    pShared.reset();  // another trace loaded: the window still holds this one

    QWidget& window = *pWindow;
    QVERIFY(Child<QLineEdit>(window, "Sigma")->isReadOnly());
    QVERIFY(Child<QLineEdit>(window, "Rho")->isReadOnly());
    TypeInto(window, "SigmaRho", "2.5");
    Click(window, "GetSigma");
    QCOMPARE(Text(window, "Sigma"), QString("12.5"));
    TypeInto(window, "RhoSigma", "3");
    Click(window, "GetRho");
    QCOMPARE(Text(window, "Rho"), QString("7"));
    TypeInto(window, "RhoSigma", "nan");  // not a number: refused by name, nothing computed
    Click(window, "GetRho");
    QCOMPARE(LastMessage(prompts), QString("Please, enter a number in \"sigma (bits)\""));
    QCOMPARE(Text(window, "RhoSigma"), QString("nan"));
    QCOMPARE(Text(window, "Rho"), QString("7"));
    TypeInto(window, "RhoSigma", "0");
    Click(window, "GetRho");
    QCOMPARE(Text(window, "Rho"), QString("10"));
    TypeInto(window, "FileRho", "5");
    Click(window, "Generate");
    QCOMPARE(QString::fromStdString(test::ReadBytes(dir.Path("LAMBS.5.buf"))), QString("0\n0\n5\n"));
    QCOMPARE(LastMessage(prompts), QString::fromStdString("The filename is: " + dir.Path("LAMBS.5.buf")));

    pWindow->close();
    QTRY_VERIFY(pWindow.isNull());
  }
};

QTEST_MAIN(CSigmaWindowsTest)
#include "sigma_windows_qtest.moc"
