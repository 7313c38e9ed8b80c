#include "DatCodecDlg.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <algorithm>
#include <exception>
#include <utility>

#include "AppIcon.h"

namespace {

using datcodec::TableKind;

// The window's geometry in dialog units: a quarter of the font's average
// character width across, an eighth of its height down.
constexpr int kWidthDu = 187;
constexpr int kHeightDu = 124;
constexpr int kFontPoints = 9;

struct Rect {
  int x, y, w, h;
};

class DialogUnits {
 public:
  explicit DialogUnits(const QFont& font) {
    const QFontMetrics metrics(font);
    const int alphabet = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    baseX_ = (alphabet / 26 + 1) / 2;
    baseY_ = metrics.height();
  }
  int x(int du) const { return du * baseX_ / 4; }
  int y(int du) const { return du * baseY_ / 8; }
  QRect rect(const Rect& r) const { return QRect(x(r.x), y(r.y), x(r.w), y(r.h)); }

 private:
  int baseX_ = 0;
  int baseY_ = 0;
};

constexpr Rect kDecodeRect{35, 87, 50, 12};
constexpr Rect kEncodeRect{94, 87, 50, 12};
constexpr Rect kGroupBoxRect{0, 3, 186, 78};
constexpr Rect kProgressRect{0, 102, 186, 6};
constexpr Rect kStatusRect{14, 115, 73, 8};

// The thirteen radio buttons in the order the window lays them out. Group 0
// comes before the status line, group 1 after it; clicking a button unchecks
// only the others of its own group.
struct RadioButton {
  int id;
  TableKind kind;
  const char* caption;
  Rect rect;
  bool shown;
  int group;
};

constexpr RadioButton kRadioButtons[] = {
    {1001, 1, "itemname-e.dat", {13, 13, 66, 10}, true, 0},
    {1002, 2, "npcname-e.dat", {100, 13, 63, 10}, true, 0},
    {1003, 3, "servername-e.dat", {13, 28, 71, 10}, true, 0},
    {1004, 4, "skillname-e.dat", {100, 28, 62, 10}, true, 0},
    {1011, 6, "etcitemgrp.dat", {113, 113, 74, 10}, false, 0},
    {1012, 7, "weapongrp.dat", {123, 113, 64, 10}, false, 0},
    {1013, 8, "npcgrp.dat", {113, 113, 74, 10}, false, 0},
    {1014, 9, "armorgrp-fc.dat", {122, 113, 65, 10}, false, 0},
    {1005, 5, "questname-e.dat", {13, 44, 70, 10}, true, 0},
    {1007, 10, "skillgrp.dat", {138, 113, 49, 10}, false, 1},
    {1010, 11, "chargrp-fc.dat", {114, 113, 73, 10}, false, 1},
    {1015, 12, "staticobject-e.dat", {100, 44, 73, 10}, true, 1},
    {1016, 13, "systemmsg-e.dat", {13, 60, 69, 10}, true, 1},
};

QString toQString(datcodec::TextView text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// A modal box with one OK button; returns when the user has closed it. Texts
// name files and quote lines, so they are never taken for markup.
void showBox(QWidget* parent, QMessageBox::Icon icon, const QString& text) {
  QMessageBox box(icon, CDatCodecDlg::applicationTitle(), text, QMessageBox::Ok, parent);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

QString idName(int id) { return QString::number(id); }

}  // namespace

QString CDatCodecDlg::applicationTitle() { return QStringLiteral("Orvan .dat files decoder"); }

CDatCodecDlg::CDatCodecDlg(std::filesystem::path folder, QWidget* parent)
    : QDialog(parent),
      icon_(applicationIcon()),
      folder_(std::move(folder)),
      codePage_(datcodec::CodePage::open(datcodec::CodePage::kDefaultName)) {
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setWindowTitle(applicationTitle());
  setWindowIcon(icon_);
  // The platform's dialog font at the size the layout was drawn for.
  QFont dialogFont = QApplication::font(this);
  dialogFont.setPointSize(kFontPoints);
  setFont(dialogFont);
  createControls();
}

CDatCodecDlg::~CDatCodecDlg() = default;

void CDatCodecDlg::createControls() {
  const DialogUnits du(font());
  setFixedSize(du.x(kWidthDu), du.y(kHeightDu));

  // The group box only frames the shown buttons; it is made first so that they
  // can sit inside it, and it takes no focus, so the tab order stays Decode,
  // Encode, then the buttons.
  auto* fileFormat = new QGroupBox(tr("File format"), this);
  fileFormat->setObjectName(QStringLiteral("fileFormat"));
  fileFormat->setGeometry(du.rect(kGroupBoxRect));

  auto* decode = new QPushButton(tr("Decode"), this);
  decode->setObjectName(idName(1000));
  decode->setGeometry(du.rect(kDecodeRect));
  connect(decode, &QPushButton::clicked, this, &CDatCodecDlg::OnDecode);

  auto* encode = new QPushButton(tr("Encode"), this);
  encode->setObjectName(idName(1006));
  encode->setGeometry(du.rect(kEncodeRect));
  connect(encode, &QPushButton::clicked, this, &CDatCodecDlg::OnEncode);

  QButtonGroup* groups[2] = {new QButtonGroup(this), new QButtonGroup(this)};
  const QPoint boxOrigin = fileFormat->geometry().topLeft();
  for (const RadioButton& layout : kRadioButtons) {
    auto* button = new QRadioButton(QString::fromLatin1(layout.caption), layout.shown ? static_cast<QWidget*>(fileFormat) : this);
    button->setObjectName(idName(layout.id));
    QRect rect = du.rect(layout.rect);
    if (layout.shown) rect.translate(-boxOrigin);
    // Where the style's indicator and the font's captions need more room than
    // the layout gives, widen the button as far as its parent allows, so that
    // the file name is never cut.
    const int room = button->parentWidget()->contentsRect().right() + 1 - rect.x();
    rect.setWidth(std::max(rect.width(), std::min(button->sizeHint().width(), room)));
    button->setGeometry(rect);
    // Laid out like the others, but never shown.
    if (!layout.shown) button->setVisible(false);
    groups[layout.group]->addButton(button, layout.id);
    const TableKind kind = layout.kind;
    connect(button, &QRadioButton::clicked, this, [this, kind] { kind_ = kind; });
  }

  progress_ = new QProgressBar(this);
  progress_->setObjectName(idName(1008));
  progress_->setGeometry(du.rect(kProgressRect));
  progress_->setRange(0, 100);
  progress_->setValue(0);
  progress_->setTextVisible(false);

  status_ = new QLabel(this);
  status_->setObjectName(idName(1009));
  status_->setGeometry(du.rect(kStatusRect));
  status_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  status_->setTextFormat(Qt::PlainText);
}

void CDatCodecDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (centred_) return;
  centred_ = true;
  if (const QScreen* where = screen()) {
    QRect frame = frameGeometry();
    frame.moveCenter(where->availableGeometry().center());
    move(frame.topLeft());
  }
}

// Enter on anything but a push button ends the window as OK; on a push button
// it presses that button. Esc ends it as Cancel (the dialog's own handling).
void CDatCodecDlg::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter && event->modifiers() == Qt::NoModifier && qobject_cast<QPushButton*>(focusWidget()) == nullptr) {
    accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void CDatCodecDlg::OnDecode() {
  runSelected([this](TableKind kind) { datcodec::decodeKind(kind, folder_, *this, *codePage_); });
}

void CDatCodecDlg::OnEncode() {
  runSelected([this](TableKind kind) { datcodec::encodeKind(kind, folder_, *this, *codePage_); });
}

template <class Run>
void CDatCodecDlg::runSelected(Run run) {
  if (kind_ == 0) return;
  try {
    run(kind_);
  } catch (const std::exception& e) {
    ShowError(datcodec::fromUtf8(e.what()));
  } catch (...) {
    ShowError(u"The run ended with an unknown error");
  }
}

void CDatCodecDlg::SetProgress(int percent) {
  progress_->setValue(percent);
  // The run holds the window's thread, so draw now rather than when it returns.
  progress_->repaint();
}

void CDatCodecDlg::SetStatusText(datcodec::TextView text) {
  status_->setText(toQString(text));
  status_->repaint();
}

void CDatCodecDlg::ShowMessage(datcodec::TextView text) {
  showBox(this, QMessageBox::Warning, toQString(text));
}

void CDatCodecDlg::ShowError(datcodec::TextView text) {
  showBox(this, QMessageBox::Critical, toQString(text));
}
