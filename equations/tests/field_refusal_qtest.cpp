// A field that holds no number is refused at its button in every equation window: the warning
// names the field, the field takes the focus and keeps its text, and nothing is computed.
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>

#include "base/log.h"
#include "base/prompts.h"
#include "base/settings.h"
#include "equations/ui/diffserv_eq_window.h"
#include "equations/ui/intserv_eq_window.h"
#include "equations/ui/network_params_window.h"

using namespace tarve;

// Qt Test runs each private slot as a test of its own. Both slots find the children by object name
// and drive them with simulated clicks and keys, so renaming a field or button in a window breaks
// the lookup here.
class CFieldRefusalTest : public QObject {
  Q_OBJECT

 private slots:
  void aRefusedFieldIsNamedAndTakesTheFocus() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The path is set before the parameters and windows exist, so settings reached through it lie
    // in the temporary folder. The folder goes when dir leaves the slot.
    SetAppSettingsPath(dir.filePath("TARVE.ini").toStdString());
    CNetworkParamsDlg params;
    CRecordingPrompts prompts;
    CLogCapture log;
    struct SCase {
      const char* pszWindow;
      // A function rather than a finished window, so that a case is opened when its turn comes.
      // The lambdas capture params and prompts by reference, so both must outlive the table.
      std::function<std::unique_ptr<QDialog>()> open;
      const char* pszField;
      const char* pszText;
      const char* pszButton;  // null: the close box
      const char* pszMessage;
    };
    const SCase cases[] = {
        {"IntServ", [&] { return std::make_unique<CIntServEqWindow>(nullptr, params, &prompts); }, "Delay", "abc",
         "IetfRateButton", "Please, enter a number in \"Delay (s)\""},
        {"IntServ close box", [&] { return std::make_unique<CIntServEqWindow>(nullptr, params, &prompts); }, "Rho",
         "12abc", nullptr, "Please, enter a number in \"Rho (b/s)\""},
        {"DiffServ", [&] { return std::make_unique<CDiffServEqWindow>(nullptr, params, &prompts); }, "B", "",
         "Recalculate", "Please, enter a whole number from 0 to 4294967295 in \"B (bits)\""},
        {"Network Parameters",
         [&] {
           auto pWindow = std::make_unique<CNetworkParamsWindow>(params, nullptr, &prompts);
           pWindow->ShowParameters();
           return pWindow;
         },
         "M", "abc", "UpdateParameters", "Please, enter a number in \"M(bits)\""},
        {"Network Parameters rows",
         [&] {
           auto pWindow = std::make_unique<CNetworkParamsWindow>(params, nullptr, &prompts);
           pWindow->ShowParameters();
           return pWindow;
         },
         "MTU3", "1,5", "NetworkUpdate", "Please, enter a number in \"MTU (bits), row 3\""},
    };
    for (const SCase& c : cases) {
      prompts.Clear();
      std::unique_ptr<QDialog> pWindow = c.open();
      pWindow->show();
      auto* pField = pWindow->findChild<QLineEdit*>(c.pszField);
      QVERIFY2(pField, c.pszWindow);
      pField->setText(QString::fromLatin1(c.pszText));
      // Cleared after the window is open and the text is set, so the empty log checked below
      // speaks for the click or the close alone.
      log.Clear();
      if (c.pszButton) {
        auto* pButton = pWindow->findChild<QPushButton*>(c.pszButton);
        QVERIFY2(pButton, c.pszWindow);
        QTest::mouseClick(pButton, Qt::LeftButton);
      } else {
        // QWidget::close() returns false when the close event is ignored, which is how a refused
        // field keeps the window open.
        QVERIFY2(!pWindow->close(), c.pszWindow);
      }
      QVERIFY2(pWindow->isVisible(), c.pszWindow);
      QCOMPARE(prompts.Messages(), std::vector<std::string>{c.pszMessage});
      QCOMPARE(prompts.Records()[0].eIcon, EIcon::Warning);
      // focusWidget() names the child that last took the focus inside this window, even when the
      // window is not the active one, so the check does not depend on the desktop.
      QCOMPARE(pWindow->focusWidget(), pField);
      QCOMPARE(pField->text(), QString::fromLatin1(c.pszText));
      QVERIFY2(log.Texts().empty(), c.pszWindow);
      // hide() sends no close event. close() would read the fields again and be refused, since the
      // bad text is still there.
      pWindow->hide();
    }
    // The five cases share params, so a value taken by mistake in one of them would still show
    // here.
    QCOMPARE(params.GetM(), 0u);
  }

  // The stored Dtot shows rounded to ten digits, whole in its field, and the tools keep the
  // exact value after the fields are taken again.
  void networkParametersShowTheirValuesSoThatTheyFit() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    SetAppSettingsPath(dir.filePath("TARVE.ini").toStdString());
    CNetworkParamsDlg params;
    CRecordingPrompts prompts;
    CLogCapture log;
    CNetworkParamsWindow window(params, nullptr, &prompts);
    window.ShowParameters();
    auto field = [&](const char* pszName) { return window.findChild<QLineEdit*>(pszName); };
    field("BW1")->setText("10000000");
    field("MTU1")->setText("12000");
    field("BW2")->setText("10000000");
    field("MTU2")->setText("13200");
    field("M")->setText("12000");
    QTest::mouseClick(window.findChild<QPushButton*>("UpdateParameters"), Qt::LeftButton);
    // 0.0012 + 0.00132 does not give the double nearest to 0.00252, so the expected value repeats
    // the same sum instead of a literal.
    QCOMPARE(params.GetDtot(), 12000.0 / 10000000.0 + 13200.0 / 10000000.0);
    QCOMPARE(field("DTOT")->text(), QString("0.00252"));
    QCOMPARE(field("ETOT")->text(), QString("0.00252"));
    // The field now reads 0.00252. Parsing that text into the member would lose the last digits of
    // the sum, which the comparison after this step would catch.
    QTest::keyClick(field("BW1"), Qt::Key_Return);  // Enter takes the fields
    QVERIFY(window.isHidden());
    QCOMPARE(params.GetDtot(), 12000.0 / 10000000.0 + 13200.0 / 10000000.0);

    // Every field is wide enough for the longest value ten digits give.
    window.ShowParameters();
    for (const char* pszName : {"BW1", "MTU10", "M", "CTOT", "DTOT", "ETOT", "HOPS"}) {
      QLineEdit* pEdit = field(pszName);
      // Seventeen characters: a sign, ten digits with their point, and an exponent of three digits
      // with its sign.
      pEdit->setText(QStringLiteral("-1.234567891e-100"));
      const QMargins margins = pEdit->textMargins();
      QVERIFY2(pEdit->width() > pEdit->fontMetrics().horizontalAdvance(pEdit->text()) + margins.left() +
                                    margins.right(),
               pszName);
    }
  }
};

// Supplies main() with a QApplication, which widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(CFieldRefusalTest)
#include "field_refusal_qtest.moc"
