#include "DatCodecDlg.h"

#include <QApplication>
#include <QButtonGroup>
#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <utility>
#include <vector>

#include "AppIcon.h"
#include "DialogTemplate.h"

namespace {

using namespace datcodec::window;

// Dialog units: a quarter of the font's average character width across, an
// eighth of its height down.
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
  QRect rect(const DialogRect& r) const { return QRect(x(r.x), y(r.y), x(r.width), y(r.height)); }

 private:
  int baseX_ = 0;
  int baseY_ = 0;
};

QString toQString(datcodec::TextView text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

QString toQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

bool isInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::DragLeave:
    case QEvent::Drop:
    case QEvent::Close:  // the close box
      return true;
    default:
      return false;
  }
}

}  // namespace

// During a run, swallows every input event of the application, so that what
// the user does meanwhile is dropped rather than handled after the run. A box
// shown during the run opens it for its own time.
class CDatCodecDlg::InputDiscarder : public QObject {
 public:
  using QObject::QObject;
  void setOpen(bool open) { open_ = open; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!open_ && isInput(event->type())) return true;
    return QObject::eventFilter(watched, event);
  }

 private:
  bool open_ = false;
};

QString CDatCodecDlg::applicationTitle() { return toQString(kApplicationTitle); }

CDatCodecDlg::CDatCodecDlg(std::filesystem::path folder, QWidget* parent)
    : QDialog(parent),
      icon_(applicationIcon()),
      discarder_(new InputDiscarder(this)),
      logic_(*this, std::move(folder)) {
  const DialogTemplate& dialog = mainDialog();
  Qt::WindowFlags flags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
  if (dialog.systemMenu) flags |= Qt::WindowSystemMenuHint;
  if (dialog.minimizeBox) flags |= Qt::WindowMinimizeButtonHint;
  if (dialog.fixedSize) flags |= Qt::MSWindowsFixedSizeDialogHint;
  setWindowFlags(flags);
  setWindowTitle(toQString(dialog.caption));
  setWindowIcon(icon_);
  // The platform's dialog font at the size the layout was drawn for.
  QFont dialogFont = QApplication::font(this);
  dialogFont.setPointSize(dialog.fontPoints);
  setFont(dialogFont);
  createControls();
}

CDatCodecDlg::~CDatCodecDlg() = default;

void CDatCodecDlg::createControls() {
  const DialogTemplate& dialog = mainDialog();
  const DialogUnits du(font());
  setFixedSize(du.x(dialog.width), du.y(dialog.height));
  const auto name = [](QWidget* widget, const ControlTemplate& control) {
    widget->setObjectName(toQString(control.name));
    widget->setProperty(kControlIdProperty, control.id);
  };

  // The group box frames the shown radio buttons, which sit inside it; it is
  // made first so that they can, and takes no focus, so the tab order is the
  // template's order of the others.
  const auto box = std::find_if(dialog.controls.begin(), dialog.controls.end(),
                                [](const ControlTemplate& c) { return c.kind == ControlKind::GroupBox; });
  auto* fileFormat = new QGroupBox(toQString(box->caption), this);
  name(fileFormat, *box);
  fileFormat->setGeometry(du.rect(box->rect));
  const QPoint boxOrigin = fileFormat->geometry().topLeft();

  // One exclusive button group per radio group of the template.
  const std::vector<std::vector<int>> members = radioGroups();
  std::vector<QButtonGroup*> groups;
  for (size_t g = 0; g < members.size(); ++g) groups.push_back(new QButtonGroup(this));
  const auto groupOf = [&members, &groups](int id) {
    size_t g = 0;
    while (std::find(members[g].begin(), members[g].end(), id) == members[g].end()) ++g;
    return groups[g];
  };

  for (const ControlTemplate& control : dialog.controls) {
    const int id = control.id;
    const QString caption = toQString(control.caption);
    QWidget* widget = nullptr;
    switch (control.kind) {
      case ControlKind::GroupBox:
        continue;
      case ControlKind::PushButton: {
        auto* button = new QPushButton(caption, this);
        // A plain push button: no default-button frame, whichever control has the focus.
        button->setAutoDefault(false);
        button->setDefault(false);
        button->setFocusPolicy(control.has(kTabStop) ? Qt::StrongFocus : Qt::ClickFocus);
        connect(button, &QPushButton::clicked, this, [this, id] { logic_.clickButton(id); });
        widget = button;
        break;
      }
      case ControlKind::AutoRadioButton: {
        const bool shown = !control.has(kHidden);
        auto* button = new QRadioButton(caption, shown ? static_cast<QWidget*>(fileFormat) : this);
        QRect rect = du.rect(control.rect);
        if (shown) rect.translate(-boxOrigin);
        // Where the style's indicator and the font's captions need more room than
        // the layout gives, widen the button as far as its parent allows, so that
        // the file name is never cut.
        const int room = button->parentWidget()->contentsRect().right() + 1 - rect.x();
        rect.setWidth(std::max(rect.width(), std::min(button->sizeHint().width(), room)));
        button->setGeometry(rect);
        // Laid out like the others, but never shown.
        if (!shown) button->setVisible(false);
        groupOf(id)->addButton(button, id);
        connect(button, &QRadioButton::clicked, this, [this, id] { logic_.clickRadio(id); });
        name(button, control);
        continue;
      }
      case ControlKind::ProgressBar:
        progress_ = new QProgressBar(this);
        progress_->setRange(0, 100);
        progress_->setValue(0);
        progress_->setTextVisible(false);
        widget = progress_;
        break;
      case ControlKind::StaticText:
        status_ = new QLabel(caption, this);
        status_->setAlignment((control.has(kLeftAligned) ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter);
        status_->setTextFormat(Qt::PlainText);
        widget = status_;
        break;
    }
    widget->setGeometry(du.rect(control.rect));
    name(widget, control);
  }
}

QWidget* CDatCodecDlg::control(int id) const {
  for (QWidget* widget : findChildren<QWidget*>()) {
    if (widget->property(kControlIdProperty) == id) return widget;
  }
  return nullptr;
}

std::optional<datcodec::RunOutcome> CDatCodecDlg::clickThrough(Direction direction, datcodec::TableKind kind) {
  const Clicks clicks = clicksFor(direction, kind);
  auto* radio = qobject_cast<QAbstractButton*>(control(clicks.radio));
  auto* button = qobject_cast<QAbstractButton*>(control(clicks.button));
  if (radio == nullptr || button == nullptr) return std::nullopt;
  radio->click();
  button->click();
  return logic_.lastRun();
}

void CDatCodecDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (centred_ || !mainDialog().centred) return;
  centred_ = true;
  if (const QScreen* where = screen()) {
    QRect frame = frameGeometry();
    frame.moveCenter(where->availableGeometry().center());
    move(frame.topLeft());
  }
}

// Enter presses the push button that has the focus; elsewhere it ends the
// window as OK. Esc ends it as Cancel (the dialog's own handling).
void CDatCodecDlg::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter && event->modifiers() == Qt::NoModifier) {
    if (auto* button = qobject_cast<QPushButton*>(focusWidget())) button->click();
    else accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void CDatCodecDlg::drawProgress(int percent) { progress_->setValue(percent); }

void CDatCodecDlg::drawStatus(datcodec::TextView text) { status_->setText(toQString(text)); }

void showMessageBox(QWidget* parent, bool error, const QString& text, bool closeItself) {
  // Texts name files and quote lines, so they are never taken for markup.
  QMessageBox box(error ? QMessageBox::Critical : QMessageBox::Warning, CDatCodecDlg::applicationTitle(), text,
                  QMessageBox::Ok, parent);
  box.setTextFormat(Qt::PlainText);
  QTimer closer;
  if (closeItself) {
    // Closes the box once it is on the screen (or after a second at most).
    int ticks = 0;
    QObject::connect(&closer, &QTimer::timeout, &box, [&box, &ticks] {
      const QWindow* window = box.windowHandle();
      if ((window == nullptr || !window->isExposed()) && ++ticks < 100) return;
      box.repaint();
      box.accept();
    });
    closer.start(10);
  }
  box.exec();
}

void CDatCodecDlg::showBox(datcodec::TextView text, BoxIcon icon, bool closeItself) {
  discarder_->setOpen(true);
  showMessageBox(this, icon == BoxIcon::Error, toQString(text), closeItself);
  discarder_->setOpen(false);
}

void CDatCodecDlg::runStarting() { qApp->installEventFilter(discarder_); }

void CDatCodecDlg::runEnded() {
  // What arrived since the last look is dropped too.
  keepDrawn();
  qApp->removeEventFilter(discarder_);
}

void CDatCodecDlg::keepDrawn() { QCoreApplication::processEvents(); }
