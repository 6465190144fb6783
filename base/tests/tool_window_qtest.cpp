// The shared part of the tool windows, on a small window of its own: the window's kind, title
// and name, the prompts it speaks through, F1, and the step of a button (fields in, the
// method, fields back) with its two refusals.
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QShortcut>
#include <QTest>

#include "base/tests/qt_test_kit.h"
#include "base/ui/fields.h"
#include "base/ui/qt_prompts.h"
#include "base/ui/tool_window.h"

using namespace tarve;
using namespace tarve::qtest;

namespace {

// The object whose methods the window runs. miCalls tells whether a method ran at all, which the
// value alone would not show.
struct SLogic {
  uint32_t muValue = 5;
  bool mbRefuse = false;  // as a logic that reads the texts itself and refuses one
  int miCalls = 0;
  // This method takes the prompts and returns a bool, while OnIncrement has neither, so Run is
  // tested with both shapes.
  bool OnDouble(CPrompts& prompts) {
    ++miCalls;
    muValue *= 2;
    prompts.MessageBox("doubled", EIcon::Information);
    return true;
  }
  void OnIncrement() {
    ++miCalls;
    ++muValue;
  }
};

// The base widget is a parameter, so that the same window can be tried as a plain window and as a
// dialog.
template <typename TWidget>
class CSmallWindow : public CToolWindow<TWidget> {
 public:
  CSmallWindow(CPrompts* pPrompts, EHelpKey eHelp) : CToolWindow<TWidget>(nullptr, pPrompts, "Small tool", "Small", eHelp) {
    mpValue = NewField(this, "Value");
    // Needs mpValue, so it follows NewField. Called from the constructor, it runs this class's own
    // ToWidgets and leaves miShown at 1.
    ToWidgets();
  }
  using CToolWindowSteps::Prompts;
  using CToolWindowSteps::Run;
  SLogic mLogic;
  int miShown = 0;

 private:
  bool FromWidgets() override {
    CWidgetFields fields(Prompts());
    // A refused text leaves muValue as it was, and Accepted() then returns false, which stops Run
    // before the method.
    fields.Unsigned(mpValue, "Value :", mLogic.muValue);
    return fields.Accepted();
  }
  void ToWidgets() override {
    ++miShown;
    mpValue->setText(QString::number(mLogic.muValue));
  }
  // Consulted after the method has run. When it returns false, Run fails and the fields are not
  // written back.
  bool LogicTookFields() override { return !mLogic.mbRefuse; }
  QLineEdit* mpValue = nullptr;
};

int F1Keys(const QWidget& window) {
  int iKeys = 0;
  for (const QShortcut* pShortcut : window.findChildren<QShortcut*>())
    if (pShortcut->key() == QKeySequence(Qt::Key_F1)) ++iKeys;
  return iKeys;
}

}  // namespace

class CToolWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void KindTitleNameAndHelpKey() {
    CRecordingPrompts prompts;
    CSmallWindow<QWidget> window(&prompts, EHelpKey::Title);
    QVERIFY(window.isWindow());
    QCOMPARE(window.windowType(), Qt::Window);
    QCOMPARE(window.windowTitle(), QString("Small tool"));
    QCOMPARE(window.objectName(), QString("Small"));
    QCOMPARE(F1Keys(window), 1);
    CSmallWindow<QDialog> dialog(&prompts, EHelpKey::None);
    QCOMPARE(dialog.windowType(), Qt::Dialog);
    QCOMPARE(F1Keys(dialog), 0);
    // The constructor showed the members once, and nothing else has since.
    QCOMPARE(window.miShown, 1);
  }

  void ThePromptsGivenOrItsOwn() {
    CRecordingPrompts prompts;
    CSmallWindow<QDialog> given(&prompts, EHelpKey::None);
    QCOMPARE(&given.Prompts(), static_cast<CPrompts*>(&prompts));
    CSmallWindow<QDialog> own(nullptr, EHelpKey::None);
    // Without prompts from the caller the window makes its own, which speak through real dialogs.
    QVERIFY(dynamic_cast<CQtPrompts*>(&own.Prompts()));
  }

  void AButtonCopiesTheFieldsInAndTheMembersBack() {
    CRecordingPrompts prompts;
    CSmallWindow<QDialog> window(&prompts, EHelpKey::None);
    window.show();
    TypeInto(window, "Value", "21");
    // The typed 21 replaces the 5 in muValue, OnDouble makes it 42, and ToWidgets shows that. The
    // increment below then starts from the field's 42.
    QVERIFY(window.Run(window.mLogic, &SLogic::OnDouble));
    QCOMPARE(window.mLogic.miCalls, 1);
    QCOMPARE(Text(window, "Value"), QString("42"));
    QCOMPARE(LastMessage(prompts), QString("doubled"));
    QVERIFY(window.Run(window.mLogic, &SLogic::OnIncrement));
    QCOMPARE(Text(window, "Value"), QString("43"));
  }

  void ARefusedFieldStopsTheButton() {
    CRecordingPrompts prompts;
    CSmallWindow<QDialog> window(&prompts, EHelpKey::None);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Taken after the constructor's own ToWidgets, so that a later difference could come from Run
    // alone.
    const int iShown = window.miShown;
    TypeInto(window, "Value", "12abc");
    QVERIFY(!window.Run(window.mLogic, &SLogic::OnDouble));
    QCOMPARE(window.mLogic.miCalls, 0);
    QCOMPARE(window.mLogic.muValue, 5u);
    QCOMPARE(window.miShown, iShown);
    QCOMPARE(Text(window, "Value"), QString("12abc"));
    // The label was given as "Value :", and the message names the field without the blank and
    // colon.
    QCOMPARE(LastMessage(prompts), QString("Please, enter a whole number from 0 to 4294967295 in \"Value\""));
    QCOMPARE(prompts.Records().back().eIcon, EIcon::Warning);
    QCOMPARE(window.focusWidget(), Field(window, "Value"));
  }

  void FieldsTheLogicRefusedStayAsTyped() {
    CRecordingPrompts prompts;
    CSmallWindow<QDialog> window(&prompts, EHelpKey::None);
    window.mLogic.mbRefuse = true;
    // FromWidgets accepts this as 7 and OnIncrement makes it 8. The leading zeros reveal whether
    // the field was rewritten.
    TypeInto(window, "Value", "007");
    QVERIFY(!window.Run(window.mLogic, &SLogic::OnIncrement));
    QCOMPARE(window.mLogic.miCalls, 1);
    QCOMPARE(Text(window, "Value"), QString("007"));  // not shown back as 8
  }
};

QTEST_MAIN(CToolWindowTest)
#include "tool_window_qtest.moc"
