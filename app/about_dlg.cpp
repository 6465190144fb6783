/*
 * Supplies the version line and the program icon, and builds the modal About dialog from them with
 * the credits and the disclaimer. ProgramIcon renders the SVG emblem anew at each call; the dialog
 * uses it both for its window icon and for its picture. Nothing is stored between calls.
 */
#include "app/about_dlg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSvgRenderer>
#include <QVBoxLayout>

#include "base/format.h"
#include "base/ui/colour_label.h"

#ifndef TARVE_VERSION
// Only a fallback for builds that do not define the macro; a definition from the build must be a
// string literal, since VersionLine formats it with %s.
#define TARVE_VERSION "0.1.0"
#endif

namespace tarve {
namespace {

// Not derived from TARVE_VERSION, so the two have to be changed together by hand.
constexpr const char* RELEASE_MONTH = "December 2026";

// Adjacent literals join without a break, so the spaces and \n inside them matter. The text is
// read as Latin-1 below, so characters outside that set would come out wrong.
constexpr const char* CREDITS =
    "A workbench for dimensioning real-time traffic in packet networks with guaranteed "
    "quality of service: trace characterisation, envelopes, IntServ and DiffServ "
    "reservations, admission control and network simulation.\n"
    "\n"
    "Written by the TARVE developers.";

constexpr const char* DISCLAIMER =
    "This program is provided \"as is\", without warranty of any kind, express or implied, "
    "including but not limited to the warranties of merchantability, fitness for a particular "
    "purpose and noninfringement. The results it computes are meant for research and "
    "teaching; check them before you rely on them to dimension a real network. In no event "
    "shall the authors be liable for any claim, damages or other liability arising from the "
    "use of the program or of its results.";

// The program's emblem, drawn once in SVG (packaging/tarve.svg, also the desktop icon).
constexpr const char* PROGRAM_ICON_RESOURCE = ":/icons/tarve.svg";

QPixmap DrawProgramPixmap(QSvgRenderer& renderer, int iSize) {
  QPixmap pixmap(iSize, iSize);
  // A new QPixmap has undefined contents; without this fill, the parts the emblem leaves free
  // would show garbage.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  renderer.render(&painter);
  return pixmap;
}

}  // namespace

QString VersionLine() {
  return QString::fromStdString(Format("TARVE Version %s, %s", TARVE_VERSION, RELEASE_MONTH));
}

QIcon ProgramIcon() {
  QSvgRenderer renderer{QString::fromLatin1(PROGRAM_ICON_RESOURCE)};
  QIcon icon;
  // If the resource cannot be loaded, callers get a null icon and the dialog simply shows no
  // picture.
  if (!renderer.isValid()) return icon;
  // Each size is rendered from the vector drawing, so small icons are not scaled down from a large
  // bitmap.
  for (int iSize : {16, 22, 24, 32, 48, 64, 128, 256}) icon.addPixmap(DrawProgramPixmap(renderer, iSize));
  return icon;
}

CAboutDlg::CAboutDlg(QWidget* pParent) : QDialog(pParent) {
  setWindowTitle(QStringLiteral("About TARVE..."));
  setModal(true);
  setWindowIcon(ProgramIcon());

  auto* pIcon = new QLabel(this);
  pIcon->setPixmap(ProgramIcon().pixmap(48, 48));
  auto* pVersion = new QLabel(VersionLine(), this);
  QFont bold = pVersion->font();
  // This copy of the label's font also serves the disclaimer heading below.
  bold.setBold(true);
  pVersion->setFont(bold);
  auto* pTop = new QHBoxLayout;
  pTop->addWidget(pIcon);
  pTop->addWidget(pVersion, 1);

  mpCredits = new CColourLabel(QString::fromLatin1(CREDITS), this);
  // Text and background colours are set as a pair, so the contrast does not depend on the desktop
  // theme.
  mpCredits->SetTextColour(QColor(0, 0, 0));
  mpCredits->SetBackgroundColour(QColor(255, 255, 220));
  mpCredits->setMargin(8);
  mpCredits->setWordWrap(true);
  mpCredits->setFrameShape(QFrame::Panel);
  mpCredits->setFrameShadow(QFrame::Sunken);

  mpHeading = new CColourLabel(QStringLiteral("DISCLAIMER OF WARRANTY"), this);
  mpHeading->SetTextColour(QColor(255, 255, 255));
  mpHeading->SetBackgroundColour(QColor(255, 0, 0));
  mpHeading->setAlignment(Qt::AlignCenter);
  mpHeading->setFont(bold);
  mpHeading->setMargin(3);

  auto* pDisclaimer = new QLabel(QString::fromLatin1(DISCLAIMER), this);
  pDisclaimer->setWordWrap(true);

  auto* pButtons = new QDialogButtonBox(this);
  QPushButton* pOk = pButtons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  pOk->setDefault(true);
  // AcceptRole makes the OK button emit accepted, which closes the dialog.
  connect(pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);

  auto* pLayout = new QVBoxLayout(this);
  pLayout->addLayout(pTop);
  pLayout->addWidget(mpCredits);
  pLayout->addWidget(mpHeading);
  pLayout->addWidget(pDisclaimer);
  pLayout->addWidget(pButtons);
  // With the width fixed, the word-wrapped labels get a definite line length from which their
  // heights follow.
  setFixedWidth(520);
}

}  // namespace tarve
