/*
 * Lets the user check and change the numbers of a trace load before it goes ahead. The widgets
 * hold only text and check marks; the values live in the caller's CTrafficLoadDlg, which ToWidgets
 * shows and FromWidgets fills. The frame rate and the interval depend on each other, so one is
 * typed and the other derived, as mbIntervalEditable says. Leaving the typed field stores it, lets
 * the logic object derive the other and refreshes only the derived widgets. ConfirmTrafficLoad
 * runs the window modally and turns its result into a bool.
 */
#include "traffic/ui/traffic_load_window.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/ui/fields.h"
#include "traffic/ui/traffic_windows.h"

namespace tarve {
namespace {

constexpr const char* TITLE = "Traffic load confirmation";
// These labels serve both the grid and the field reader in FromWidgets, so both use the same text.
constexpr const char* FRAMES_LABEL = "Number of Frames :";
constexpr const char* FPS_LABEL = "Frames/s:";
constexpr const char* INTERVAL_LABEL = "I (s) :";

}  // namespace

// The window keeps a reference to dlg, not a copy, so dlg must outlive it.
CTrafficLoadWindow::CTrafficLoadWindow(QWidget* pParent, CTrafficLoadDlg& dlg, CPrompts* pPrompts)
    : CToolWindow(pParent, pPrompts, TITLE, "TrafficLoadConfirmation"), mDlg(dlg) {
  mpTrace = NewField(this, "Trace", false, 0, false);
  SetFieldEditable(mpTrace, false);
  mpTrace->setMinimumWidth(360);
  mpFrames = NewField(this, "NumFrames", false, 0, false);
  mpFramesPerSecond = NewField(this, "FramesPerSecond", false, 0, false);
  mpInterval = NewField(this, "Interval", false, 0, false);
  mpAsBandwidth = new QCheckBox("As Bandwidth", this);
  mpAsBandwidth->setObjectName("AsBandwidth");
  mpBytes = new QCheckBox("Frame size as bytes", this);
  mpBytes->setObjectName("Bytes");
  mpSwap = new QPushButton("<>", this);
  mpSwap->setObjectName("Swap");
  mpSwap->setAutoDefault(false);
  mpLoad = new QPushButton("&Load", this);
  mpLoad->setObjectName("Load");
  // Enter triggers Load; the other two buttons have autoDefault off so that they don't take over
  // Enter when they get the focus.
  mpLoad->setDefault(true);
  mpCancel = new QPushButton("&Cancel", this);
  mpCancel->setObjectName("Cancel");
  mpCancel->setAutoDefault(false);

  auto* pGrid = new QGridLayout;
  pGrid->addWidget(new QLabel("Traffic :", this), 0, 0);
  pGrid->addWidget(mpTrace, 0, 1, 1, 3);
  pGrid->addWidget(new QLabel(FRAMES_LABEL, this), 1, 0);
  pGrid->addWidget(mpFrames, 1, 1);
  pGrid->addWidget(new QLabel(FPS_LABEL, this), 2, 0);
  pGrid->addWidget(mpFramesPerSecond, 2, 1);
  pGrid->addWidget(mpSwap, 2, 2);
  pGrid->addWidget(new QLabel(INTERVAL_LABEL, this), 3, 0);
  pGrid->addWidget(mpInterval, 3, 1);
  mpKeptRate = new QLabel(this);
  mpKeptRate->setObjectName("KeptRate");
  pGrid->addWidget(mpKeptRate, 4, 1, 1, 3);
  pGrid->addWidget(mpAsBandwidth, 5, 1);
  pGrid->addWidget(mpBytes, 6, 1);

  auto* pButtons = new QHBoxLayout;
  pButtons->addStretch();
  pButtons->addWidget(mpLoad);
  pButtons->addWidget(mpCancel);

  auto* pLayout = new QVBoxLayout(this);
  pLayout->addWidget(new QLabel("Please, confirm the traffic load information:", this));
  pLayout->addLayout(pGrid);
  pLayout->addLayout(pButtons);

  connect(mpSwap, &QPushButton::clicked, this, [this] { Run(mDlg, &CTrafficLoadDlg::OnSwap); });
  connect(mpFramesPerSecond, &QLineEdit::editingFinished, this, &CTrafficLoadWindow::OnLeaveFramesPerSecond);
  connect(mpInterval, &QLineEdit::editingFinished, this, &CTrafficLoadWindow::OnLeaveInterval);
  connect(mpLoad, &QPushButton::clicked, this, &CTrafficLoadWindow::OnLoad);
  connect(mpCancel, &QPushButton::clicked, this, &QDialog::reject);
  // Comes last because it writes to widgets created throughout the constructor. Setting text from
  // code doesn't emit editingFinished, so the leave handlers connected above stay quiet.
  ToWidgets();
}

CTrafficLoadWindow::~CTrafficLoadWindow() = default;

void CTrafficLoadWindow::ToWidgets() {
  mpTrace->setText(QString::fromStdString(mDlg.mstrTrace));
  mpFrames->setText(QString::number(mDlg.muNumFrames));
  mpFramesPerSecond->setText(QString::number(mDlg.muFramesPerSecond));
  // Fifteen significant digits keep the shown interval close to the member, as this text may be
  // read back: 1/30 shows as 0.0333333333333333, where the default of six digits would give
  // 0.0333333.
  mpInterval->setText(QString::number(mDlg.mdInterval, 'g', 15));
  // The two calls take opposite values of one flag, so exactly one of the pair is open for typing.
  SetFieldEditable(mpFramesPerSecond, !mDlg.mbIntervalEditable);
  SetFieldEditable(mpInterval, mDlg.mbIntervalEditable);
  mpAsBandwidth->setChecked(mDlg.mbAsBandwidth);
  mpBytes->setChecked(mDlg.mbBytes);
  mpKeptRate->setText(QString::fromStdString(mDlg.KeptRateNote()));
}

// Leaves the typed field alone and rewrites its counterpart: after a new frame rate only the
// interval text changes, and the other way round.
void CTrafficLoadWindow::ShowDerived() {
  if (mDlg.mbIntervalEditable)
    mpFramesPerSecond->setText(QString::number(mDlg.muFramesPerSecond));
  else
    mpInterval->setText(QString::number(mDlg.mdInterval, 'g', 15));
  mpKeptRate->setText(QString::fromStdString(mDlg.KeptRateNote()));
}

bool CTrafficLoadWindow::FromWidgets() {
  // Only the editable one of "Frames/s:" and "I (s) :" is read: the other shows what the
  // members derive from it.
  CWidgetFields fields(Prompts());
  fields.Unsigned(mpFrames, FRAMES_LABEL, mDlg.muNumFrames);
  if (mDlg.mbIntervalEditable)
    fields.Number(mpInterval, INTERVAL_LABEL, mDlg.mdInterval);
  else
    fields.Unsigned(mpFramesPerSecond, FPS_LABEL, mDlg.muFramesPerSecond);
  // The check boxes are copied even when a number above was refused, so a false result can still
  // leave members changed.
  mDlg.mbAsBandwidth = mpAsBandwidth->isChecked();
  mDlg.mbBytes = mpBytes->isChecked();
  return fields.Accepted();
}

// Leaving a field whose text is no number changes nothing: the text stays as typed, and the
// next button names the field.
void CTrafficLoadWindow::OnLeaveFramesPerSecond() {
  // While the interval is the typed value, this field shows a derived number, which must not be
  // taken back as input.
  if (mDlg.mbIntervalEditable) return;
  std::optional<uint32_t> fps = FieldUnsigned(mpFramesPerSecond->text().toStdString());
  if (!fps) return;
  // The logic object's handler takes no argument, so the typed value has to be in the member
  // before the call.
  mDlg.muFramesPerSecond = *fps;
  mDlg.OnLeaveFramesPerSecond();
  ShowDerived();
}

void CTrafficLoadWindow::OnLeaveInterval() {
  if (!mDlg.mbIntervalEditable) return;
  std::optional<double> interval = FieldNumber(mpInterval->text().toStdString());
  if (!interval) return;
  // Same order as for the frame rate: store first, then derive, then show.
  mDlg.mdInterval = *interval;
  mDlg.OnLeaveInterval();
  ShowDerived();
}

void CTrafficLoadWindow::OnLoad() {
  // Starts as false so that the window stays open if the callback never runs. accept() waits until
  // Run has returned, so the dialog isn't closed from inside the callback.
  bool bAccept = false;
  Run([&] { bAccept = mDlg.OnLoad(Prompts()); });
  if (bAccept) accept();
}

// A false result doesn't mean dlg is unchanged: the leave handlers write to it while the window is
// open, and nothing here restores the old values.
bool ConfirmTrafficLoad(QWidget* pParent, CTrafficLoadDlg& dlg) {
  CTrafficLoadWindow window(pParent, dlg);
  return window.exec() == QDialog::Accepted;
}

// The window gets the address of prompts, which must stay valid until exec() returns.
bool ConfirmTrafficLoad(QWidget* pParent, CTrafficLoadDlg& dlg, CPrompts& prompts) {
  CTrafficLoadWindow window(pParent, dlg, &prompts);
  return window.exec() == QDialog::Accepted;
}

}  // namespace tarve
