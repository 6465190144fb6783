// The file choosers of the workbench open where the user last was: the folder of the last
// file chosen (or of the loaded trace), not always the working folder.
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <functional>

#include "base/ui/qt_prompts.h"

namespace tarve {

// Answers the next file chooser: records the folder it opened in, then chooses the file
// (or cancels when it is empty).
class CChooserAnswerer {
 public:
  explicit CChooserAnswerer(QString strChoice) : mstrChoice(std::move(strChoice)) {
    QTimer::singleShot(0, [this] { Poll(); });
  }
  QString Folder() const { return mstrFolder; }

 private:
  void Poll() {
    if (auto* pDialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
      mstrFolder = pDialog->directory().absolutePath();
      if (mstrChoice.isEmpty()) {
        pDialog->reject();
      } else {
        pDialog->selectFile(mstrChoice);
        QMetaObject::invokeMethod(pDialog, "accept", Qt::QueuedConnection);
      }
      return;
    }
    if (++miTries < 300) QTimer::singleShot(10, [this] { Poll(); });
  }
  QString mstrChoice, mstrFolder;
  int miTries = 0;
};

class CQtPromptsTest : public QObject {
  Q_OBJECT

 private slots:
  void choosersOpenInTheFolderOfTheLastFileChosen() {
    QTemporaryDir dirA, dirB;
    const QString strTrace = dirA.filePath("news.wrt");
    std::ofstream(strTrace.toStdString()) << "4\n8\n";
    const QString strLog = dirB.filePath("run.log");
    CQtPrompts prompts(nullptr);

    SetChooserFolder(dirA.path().toStdString());  // as after a trace was loaded from A
    {
      CChooserAnswerer answer(strTrace);
      QCOMPARE(prompts.OpenFile("Workload files (*.wrt)|*.wrt||"), std::optional<std::string>(strTrace.toStdString()));
      QCOMPARE(answer.Folder(), dirA.path());
    }
    {
      // A proposed name without a folder is proposed in the same folder; saving in B moves
      // the choosers there.
      CChooserAnswerer answer(strLog);
      QCOMPARE(prompts.SaveFile("Log files (*.log)|*.log||", "Untitled.log", "log"),
               std::optional<std::string>(strLog.toStdString()));
      QCOMPARE(answer.Folder(), dirA.path());
    }
    QCOMPARE(ChooserFolder(), dirB.path().toStdString());
    {
      CChooserAnswerer answer{QString()};  // cancelled: the folder stays
      QCOMPARE(prompts.OpenFile("All Files (*.*)|*.*||"), std::optional<std::string>());
      QCOMPARE(answer.Folder(), dirB.path());
    }
    QCOMPARE(ChooserFolder(), dirB.path().toStdString());
    QCOMPARE(FolderOf(strTrace.toStdString()), dirA.path().toStdString());
  }
};

}  // namespace tarve

QTEST_MAIN(tarve::CQtPromptsTest)
#include "qt_prompts_qtest.moc"
