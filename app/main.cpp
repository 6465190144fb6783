// tarve: the workbench.
#include <clocale>

#include <QApplication>
#include <QCoreApplication>

#include "app/about_dlg.h"
#include "app/main_frame.h"
#include "base/settings.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  // Qt takes the user's locale for the C library too; the system's texts and files always
  // use the decimal point, whatever the desktop's language.
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setApplicationName(QStringLiteral("TARVE"));
  QApplication::setWindowIcon(tarve::ProgramIcon());

  // TARVE.ini beside the executable: two copies in different folders keep separate settings.
  tarve::SetAppSettingsPath(tarve::SettingsPathForExecutable(QCoreApplication::applicationFilePath().toStdString()));

  // Creating the main window creates the network parameters window, which logs its table.
  tarve::CMainFrame frame;

  // A file named on the command line is loaded into the log; if it cannot be, the program ends.
  const QStringList args = QCoreApplication::arguments();
  if (args.size() > 1 && !frame.LoadDocument(args.at(1))) return 1;

  frame.show();
  return app.exec();
}
