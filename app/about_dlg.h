// The About box.
#pragma once

#include <QDialog>
#include <QIcon>

namespace tarve {

class CColourLabel;

class CAboutDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CAboutDlg(QWidget* pParent = nullptr);

  CColourLabel* CreditsLabel() const { return mpCredits; }
  CColourLabel* DisclaimerHeading() const { return mpHeading; }

 private:
  CColourLabel* mpCredits = nullptr;
  CColourLabel* mpHeading = nullptr;
};

// "TARVE Version 0.1.0, December 2026"
QString VersionLine();

// The program's icon: the emblem of the resources (tarve.svg) at the usual sizes; empty if
// the resource cannot be read.
QIcon ProgramIcon();

}  // namespace tarve
