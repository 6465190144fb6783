// The "DiffServ EF delay utilities" window driven offscreen: the fields reach the logic at
// each button and the results come back, messages go to the prompts object, and the
// modeless window keeps the trace it was opened on.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <memory>

#include "base/log.h"
#include "base/tests/qt_test_kit.h"
#include "envelope/diffserv/ui/ef_window.h"

using namespace tarve;
using namespace tarve::qtest;

namespace {

}  // namespace

class CEfWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void keepsItsTraceCopiesFieldsAndDeletesItselfWhenClosed() {
    CNetworkParamsDlg network;
    network.muHops = 1;
    CRecordingPrompts prompts;
    CLogCapture log;
    const std::string strBase = (std::filesystem::temp_directory_path() / "tarve_ef_window.").string();
    auto pTrace = std::make_shared<CTrace>();
    pTrace->mstrTracePath = strBase + "wrt";
    pTrace->mpdSamples = {10.0, 0.0, 10.0, 0.0};
    pTrace->muNumFrames = 3;
    pTrace->mdInterval = 1.0;
    pTrace->mdPeak = 10.0;
    pTrace->mdMean = 20.0 / 3.0;
    std::weak_ptr<const CTrace> weak = pTrace;
    QWidget* pWindow = OpenDiffServEfWindow(nullptr, pTrace, network, &prompts);
    QVERIFY(pWindow->isVisible());
    QVERIFY(!static_cast<QDialog*>(pWindow)->isModal());
    QCOMPARE(pWindow->windowTitle(), QString("DiffServ EF delay utilities"));
    QVERIFY(pWindow->findChild<QLineEdit*>("R")->isReadOnly());
    pTrace.reset();  // a new load replaces the traffic bar's trace
    QVERIFY(!weak.expired());

    SetField(*pWindow, "D", "3");
    Click(*pWindow, "Find");
    QCOMPARE(Text(*pWindow, "R"), QString("3"));
    QCOMPARE(Text(*pWindow, "B"), QString("10"));
    QCOMPARE(Text(*pWindow, "Iterations"), QString("4"));

    // More segments than samples is refused; the count reaches the logic as typed.
    SetField(*pWindow, "SeqD", "1");
    SetField(*pWindow, "Segments", "4");
    Click(*pWindow, "GenerateSequence");
    QCOMPARE(QString::fromStdString(prompts.Messages().back()), QString(EF_SEGMENTS_MESSAGE));
    SetField(*pWindow, "Segments", "3");
    Click(*pWindow, "GenerateSequence");
    QCOMPARE(QString::fromStdString(prompts.Messages().back()), QString::fromStdString("The filename is: " + strBase + "seq"));

    SetField(*pWindow, "D0", "1");
    SetField(*pWindow, "D1", "4");
    SetField(*pWindow, "IncD", "3");
    pWindow->findChild<QCheckBox*>("LineFormat")->setChecked(true);
    Click(*pWindow, "GenerateFile");
    QCOMPARE(QString::fromStdString(log.Texts().at(log.Texts().size() - 3)),
             QString("Optimal reservation file generation in line format"));
    QCOMPARE(Text(*pWindow, "IncD"), QString("3"));
    std::filesystem::remove(strBase + "seq");
    std::filesystem::remove(strBase + "rfd");

    QPointer<QWidget> guard(pWindow);
    pWindow->close();
    QTRY_VERIFY(guard.isNull());
    QVERIFY(weak.expired());
  }
};

QTEST_MAIN(CEfWindowTest)
#include "ef_window_qtest.moc"
