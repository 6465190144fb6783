// The menus and the toolbar the main window builds from the rooms' registrations: every item
// in its menu and place, with its text, separators, accelerators and check mark.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include "app/main_frame.h"
#include "base/settings.h"

using namespace tarve;

namespace {

// A separator has no text worth comparing, so Texts puts this dash in its place; the lists below
// can then pin where each group ends.
constexpr const char* SEPARATOR = "-";

// Returns the texts exactly as the actions hold them, with the & of the mnemonic and the tab
// before the key name, so the expected lists must spell out both.
QStringList Texts(const QList<QAction*>& actions) {
  QStringList texts;
  for (QAction* pAction : actions) texts << (pAction->isSeparator() ? QString::fromLatin1(SEPARATOR) : pAction->text());
  return texts;
}

}  // namespace

// Qt Test runs the private slots one by one. Each test builds its own CMainFrame, so the tests
// have just the settings path in common.
class MenusTest : public QObject {
  Q_OBJECT

 private:
  // Deletes the directory with its contents when the test object is destroyed, so the path stays
  // valid through all the tests.
  QTemporaryDir mDir;

 private slots:
  // Qt Test calls this slot once, before the tests; if a check here fails, none of them runs.
  void initTestCase() {
    QVERIFY(mDir.isValid());
    // Has to come before the first CMainFrame is built, so that a window consulting the
    // application settings finds this fresh directory and not the settings of whoever runs the
    // test.
    SetAppSettingsPath(mDir.filePath(QStringLiteral("TARVE.ini")).toStdString());
  }

  void menusHoldEveryRoomsItemsInPlace() {
    CMainFrame frame;
    // One row for each entry of the menu bar, in bar order. An empty row stands for an entry that
    // is a plain command without a menu.
    const QList<QStringList> expected = {
        {"&Print...\tCtrl+P", "Print Previe&w", "Print &Setup...", SEPARATOR, "E&xit"},
        {"&Undo\tCtrl+Z", SEPARATOR, "Cu&t\tCtrl+X", "&Copy\tCtrl+C", "&Paste\tCtrl+V"},
        {"Network Parameters", "IntServ Delay equations...", "DiffServ Delay equations"},
        {"Read Traffic", "Traffic information...", "Generate Cumulative ", "Generate Empiral envelope",
         "Generate Leaky Bucket Shaped Traffic", "Write as Frame Size", "Write as Bandwidth", "Write data in one line",
         "Sigma(Rho) utilities...", "IntServ Reservation utilities...", "DiffServ EF delay utilities...",
         "Calculate Histogram...", "Reduce traffic...", SEPARATOR, "Plot traffic", "Plot arrivals and envelope"},
        {"Read Envelope Points...", "Generate Envelope Points...", "Sigma'(Rho) utilities...", "Optimal reservation...",
         "Optimal Shaper...", "Piecewise Linear Envelope", "Envelope Function...", "Reduce Segments...",
         "Buffer Optimization in nodes...", "Backup reservation..."},
        {"Workload definition...", "Evaluate Admission Tests", "Admission test simulation..."},
        {"Composite Traffic Aggregation", "Synthetic Traffic Aggregation"},
        {},  // "Net&Simulation" is an item of the menu bar
        {"Optimise reservation using LB shaper", "Reduce traffic for delay"},
        {"&Toolbar", "&Status bar", SEPARATOR, "Font..."},
        {"&About TARVE..."},
    };
    const QList<QAction*> bar = frame.menuBar()->actions();
    // Must precede the loop: QCOMPARE leaves the function on a mismatch, so expected[i] and bar[7]
    // can't run past the end.
    QCOMPARE(bar.size(), expected.size());
    QStringList checkable;
    for (qsizetype i = 0; i < bar.size(); ++i) {
      QMenu* pMenu = bar[i]->menu();
      // Checks both ways: row 7 is empty, so bar[7] must have no menu, and the other entries must
      // have one.
      QCOMPARE(pMenu != nullptr, !expected[i].isEmpty());
      if (!pMenu) continue;
      QCOMPARE(Texts(pMenu->actions()), expected[i]);
      for (QAction* pAction : pMenu->actions())
        if (pAction->isCheckable()) checkable << pAction->text();
    }
    // Gathered over all the menus, so a check mark that is missing and one on the wrong item both
    // fail here.
    QCOMPARE(checkable, QStringList({"Write data in one line", "&Toolbar", "&Status bar"}));
    QCOMPARE(bar[7]->text(), QStringLiteral("Net&Simulation"));
    QVERIFY(bar[7]->isEnabled());  // always: it asks for the network file
  }

  void acceleratorsReachTheirCommands() {
    CMainFrame frame;
    struct SCase {
      ECommand eCommand;
      const char* pszKeys;
    };
    const SCase cases[] = {
        {ECommand::FileNew, "Ctrl+N"},  {ECommand::FileOpen, "Ctrl+A"},
        {ECommand::FileSave, "Ctrl+G"}, {ECommand::FilePrint, "Ctrl+P"},
        {ECommand::EditUndo, "Ctrl+Z, Alt+Backspace"}, {ECommand::EditCut, "Ctrl+X, Shift+Del"},
        {ECommand::EditCopy, "Ctrl+C, Ctrl+Ins"},      {ECommand::EditPaste, "Ctrl+V, Shift+Ins"},
        {ECommand::ReadTraffic, ""},
    };
    for (const SCase& c : cases) {
      QStringList keys;
      // PortableText spells keys alike on all platforms and in all languages; native text would
      // not match the table.
      for (const QKeySequence& key : frame.Action(c.eCommand)->shortcuts()) keys << key.toString(QKeySequence::PortableText);
      // The order of the shortcuts counts: Ctrl+Z before Alt+Backspace. A command without
      // shortcuts joins to an empty string, as ReadTraffic expects.
      QCOMPARE(keys.join(QStringLiteral(", ")), QString::fromLatin1(c.pszKeys));
    }
    // The document commands have no menu: the window itself carries them.
    for (ECommand eCommand : {ECommand::FileNew, ECommand::FileOpen, ECommand::FileSave})
      QVERIFY(frame.actions().contains(frame.Action(eCommand)));
  }

  void toolbarButtonsInTheirGroups() {
    CMainFrame frame;
    // The order is the toolbar's own: Generate Envelope Points comes before Read Envelope Points
    // here, after it in the menu.
    QCOMPARE(Texts(frame.ToolBar()->actions()),
             QStringList({"Network Parameters", SEPARATOR, "Read Traffic", "Traffic information...", SEPARATOR,
                          "Sigma(Rho) utilities...", "IntServ Reservation utilities...", "DiffServ EF delay utilities...",
                          "Calculate Histogram...", SEPARATOR, "Generate Envelope Points...", "Read Envelope Points...",
                          "Sigma'(Rho) utilities...", "Optimal reservation...", SEPARATOR,
                          "Composite Traffic Aggregation", SEPARATOR, "Workload definition...",
                          "Admission test simulation...", SEPARATOR, "Net&Simulation", SEPARATOR, "Cu&t\tCtrl+X",
                          "&Copy\tCtrl+C", "&Paste\tCtrl+V", SEPARATOR, "&Print...\tCtrl+P", "&About TARVE..."}));
  }
};

// Supplies main() with the application object that widgets need. The .moc is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(MenusTest)
#include "menus_qtest.moc"
