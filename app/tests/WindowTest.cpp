// The window, driven through its own widgets on the offscreen platform: clicks
// on the real buttons, modal boxes closed from a timer.
#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QProgressBar>
#include <QSet>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <functional>
#include <vector>

#include "DatCodecDlg.h"
#include "DialogTemplate.h"
#include "core/DatFile.h"
#include "tables/Tables.h"

namespace {

// .dat fixtures, little-endian, as the table rules lay them out.
QByteArray i32(int32_t v) {
  QByteArray b;
  for (int i = 0; i < 4; ++i) b.append(static_cast<char>(static_cast<uint32_t>(v) >> (8 * i)));
  return b;
}

// A servername-e record: id, fixed value (1 when sound), narrow name, end byte.
QByteArray serverRecord(int32_t id, int32_t fixed, const QByteArray& name) {
  QByteArray b = i32(id) + i32(fixed);
  b.append(static_cast<char>(name.size() + 1)).append(name).append('\0');
  return b.append('\0');
}

QByteArray tableFile(int32_t count, const QByteArray& records) {
  return i32(count) + records +
         QByteArray(reinterpret_cast<const char*>(datcodec::kPackageTrailer), sizeof datcodec::kPackageTrailer);
}

QByteArray utf16File(const QString& text) {
  QByteArray b("\xFF\xFE", 2);
  for (QChar c : text) b.append(static_cast<char>(c.unicode() & 0xFF)).append(static_cast<char>(c.unicode() >> 8));
  return b;
}

// What a modal box showed, and how the window looked behind it.
struct Box {
  QString title;
  QString text;
  QMessageBox::Icon icon;
  int buttonCount;
  QString status;
  int progress;
};

// Closes every modal message box that opens while it lives, pressing its OK
// button, and records what each one showed.
class BoxCloser : public QObject {
 public:
  explicit BoxCloser(CDatCodecDlg& window) : window_(window) { arm(); }
  std::vector<Box> boxes;

 private:
  void arm() { QTimer::singleShot(5, this, [this] { closeActive(); }); }
  void closeActive() {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      boxes.push_back({box->windowTitle(), box->text(), box->icon(), static_cast<int>(box->buttons().size()),
                       qobject_cast<QLabel*>(window_.control(1009))->text(),
                       qobject_cast<QProgressBar*>(window_.control(1008))->value()});
      QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    }
    arm();
  }
  CDatCodecDlg& window_;
};

// Counts the events of one type that the objects it watches receive, and hands
// each receiver to `seen`.
class EventCounter : public QObject {
 public:
  explicit EventCounter(QEvent::Type type, std::function<void(QObject*)> seen = {})
      : type_(type), seen_(std::move(seen)) {}
  int count = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == type_) {
      ++count;
      if (seen_) seen_(watched);
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QEvent::Type type_;
  std::function<void(QObject*)> seen_;
};

}  // namespace

class WindowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<CDatCodecDlg> window_;

  QString path(const QString& name) const { return dir_->filePath(name); }
  void write(const QString& name, const QByteArray& bytes) {
    QFile f(path(name));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
  }
  QByteArray read(const QString& name) const {
    QFile f(path(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // A UTF-16LE text file without its byte order mark.
  QString readText(const QString& name) const {
    const QByteArray b = read(name).mid(2);
    QString text;
    for (qsizetype i = 0; i + 1 < b.size(); i += 2)
      text.append(QChar(static_cast<char16_t>(static_cast<uint8_t>(b[i]) | static_cast<uint8_t>(b[i + 1]) << 8)));
    return text;
  }
  QStringList files() const { return QDir(dir_->path()).entryList(QDir::Files, QDir::Name); }

  QAbstractButton* button(int id) const { return qobject_cast<QAbstractButton*>(window_->control(id)); }
  QLabel* statusLine() const { return qobject_cast<QLabel*>(window_->control(1009)); }
  QProgressBar* bar() const { return qobject_cast<QProgressBar*>(window_->control(1008)); }
  QString status() const { return statusLine()->text(); }
  int progress() const { return bar()->value(); }
  void click(int id) { QTest::mouseClick(button(id), Qt::LeftButton); }

 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    window_ = std::make_unique<CDatCodecDlg>(QFile::encodeName(dir_->path()).toStdString());
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
  }
  void cleanup() {
    window_.reset();
    dir_.reset();
  }

  void opensAsLaidOut() {
    QCOMPARE(window_->windowTitle(), QString("Orvan .dat files decoder"));
    QCOMPARE(window_->minimumSize(), window_->maximumSize());
    QVERIFY(window_->windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(!window_->windowIcon().isNull());

    auto* box = window_->findChild<QGroupBox*>("fileFormatBox");
    QCOMPARE(box->title(), QString("File format"));
    const int shown[] = {1001, 1002, 1003, 1004, 1005, 1015, 1016};
    const int hidden[] = {1007, 1010, 1011, 1012, 1013, 1014};
    for (int id : shown) {
      QAbstractButton* b = button(id);
      QVERIFY2(b->isVisible() && b->parentWidget() == box, qPrintable(QString::number(id)));
      QVERIFY(box->rect().contains(b->geometry()));
      // The caption fits its button.
      QVERIFY2(b->sizeHint().width() <= b->width(), qPrintable(b->text()));
    }
    for (int id : hidden) QVERIFY2(button(id) != nullptr && !button(id)->isVisible(), qPrintable(QString::number(id)));
    for (auto* b : window_->findChildren<QRadioButton*>()) QVERIFY(!b->isChecked());
    QCOMPARE(window_->findChildren<QRadioButton*>().size(), 13);

    // Two columns of shown buttons.
    for (int id : {1003, 1005, 1016}) QCOMPARE(button(id)->x(), button(1001)->x());
    for (int id : {1004, 1015}) QCOMPARE(button(id)->x(), button(1002)->x());
    QVERIFY(button(1002)->x() > button(1001)->geometry().right());

    // Decode and Encode side by side below the box, the progress bar below them.
    QProgressBar* bar = this->bar();
    QCOMPARE(button(1000)->text(), QString("Decode"));
    QCOMPARE(button(1006)->text(), QString("Encode"));
    QVERIFY(button(1000)->geometry().right() < button(1006)->x());
    QVERIFY(button(1000)->y() > box->geometry().bottom());
    QVERIFY(bar->y() > button(1000)->geometry().bottom());
    QCOMPARE(bar->minimum(), 0);
    QCOMPARE(bar->maximum(), 100);
    QCOMPARE(progress(), 0);
    QCOMPARE(status(), QString());
  }

  // Every control of the template is a widget named for what it is, and its
  // id finds it too.
  void controlsAreNamedAndFoundById() {
    QSet<QString> names;
    for (const datcodec::window::ControlTemplate& control : datcodec::window::mainDialog().controls) {
      const QString name = QString::fromUtf8(control.name.data(), static_cast<qsizetype>(control.name.size()));
      QVERIFY2(!names.contains(name), qPrintable(name));
      names.insert(name);
      auto* widget = window_->findChild<QWidget*>(name);
      QVERIFY2(widget != nullptr, qPrintable(name));
      QCOMPARE(widget->property(CDatCodecDlg::kControlIdProperty).toInt(), control.id);
      if (control.id != datcodec::window::kNoId) QCOMPARE(window_->control(control.id), widget);
    }
    QCOMPARE(window_->findChild<QPushButton*>("decodeButton"), button(1000));
    QCOMPARE(window_->findChild<QProgressBar*>("progressBar"), bar());
    QCOMPARE(window_->findChild<QLabel*>("statusLine"), statusLine());
  }

  // Neither button is ever the default button, so neither is drawn with its
  // frame, wherever the focus is.
  void noDefaultButtonFrame() {
    for (int focus : {1003, 1000, 1006, 1016}) {
      button(focus)->setFocus();
      QApplication::processEvents();
      for (int id : {1000, 1006}) {
        auto* push = qobject_cast<QPushButton*>(button(id));
        QVERIFY2(!push->isDefault() && !push->autoDefault(), qPrintable(QString("%1 with focus on %2").arg(id).arg(focus)));
      }
    }
  }

  void decodeAndEncodeDoNothingBeforeAClick() {
    const QByteArray dat = tableFile(1, serverRecord(1, 1, "a"));
    write("servername-e.dat", dat);
    write("staticobject-e.txt", utf16File("staticobject_begin\tid=1\tname=[a]\tstaticobject_end\r\n"));
    BoxCloser closer(*window_);
    click(1000);
    click(1006);
    QCOMPARE(window_->selectedKind(), 0);
    QCOMPARE(files(), QStringList({"servername-e.dat", "staticobject-e.txt"}));
    QCOMPARE(read("servername-e.dat"), dat);
    QCOMPARE(status(), QString());
    QVERIFY(closer.boxes.empty());

    // A radio click alone touches nothing either.
    click(1003);
    QCOMPARE(window_->selectedKind(), 3);
    QCOMPARE(files(), QStringList({"servername-e.dat", "staticobject-e.txt"}));
    QCOMPARE(status(), QString());
    QVERIFY(closer.boxes.empty());
  }

  // Every button, hidden ones included, selects its kind, and Decode runs that
  // kind's row: in an empty folder a row with a converter says it cannot open
  // the file the button names; a row without one does nothing.
  void eachButtonDispatchesItsKind_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("kind");
    for (const datcodec::TableSpec& row : datcodec::tableDispatch()) {
      QTest::newRow(qPrintable(QString::number(row.radioId))) << row.radioId << row.kind;
    }
  }
  void eachButtonDispatchesItsKind() {
    QFETCH(int, id);
    QFETCH(int, kind);
    QAbstractButton* b = button(id);
    // Hidden buttons cannot be clicked with the mouse; click them in code.
    if (b->isVisible()) click(id);
    else b->click();
    QCOMPARE(window_->selectedKind(), kind);
    const datcodec::TableSpec* row = datcodec::findTable(kind);
    QCOMPARE(b->text(), QString::fromStdString(row->datName()));

    BoxCloser closer(*window_);
    click(1000);
    if (row->present()) {
      QCOMPARE(closer.boxes.size(), size_t{1});
      QCOMPARE(closer.boxes[0].text, "Cannot open " + b->text() + " file");
    } else {
      QVERIFY(closer.boxes.empty());
    }
    QVERIFY(files().isEmpty());
  }

  void twoGroupsCheckedAtOnceAndTheLastClickedRuns() {
    write("servername-e.dat", tableFile(1, serverRecord(7, 1, "seven")));
    write("staticobject-e.dat", tableFile(0, {}));

    click(1001);
    click(1003);  // same group: unchecks 1001
    QVERIFY(!button(1001)->isChecked());
    click(1015);  // the other group: 1003 stays checked
    QVERIFY(button(1003)->isChecked() && button(1015)->isChecked());

    click(1000);
    QCOMPARE(files(), QStringList({"servername-e.dat", "staticobject-e.dat", "staticobject-e.txt"}));

    click(1003);
    QVERIFY(button(1003)->isChecked() && button(1015)->isChecked());
    click(1000);
    QVERIFY(files().contains("servername-e.txt"));
    QCOMPARE(status(), QString("Completed"));

    // The widgets show the selection the window's logic holds, arrow keys included.
    button(1015)->setFocus();
    QTest::keyClick(button(1015), Qt::Key_Down);
    QCOMPARE(window_->selectedKind(), 13);
    QVERIFY(button(1003)->isChecked() && button(1016)->isChecked() && !button(1015)->isChecked());
    for (const datcodec::window::ControlTemplate& control : datcodec::window::mainDialog().controls) {
      if (control.kind != datcodec::window::ControlKind::AutoRadioButton) continue;
      QVERIFY2(button(control.id)->isChecked() == window_->logic().isChecked(control.id), qPrintable(QString::number(control.id)));
    }
  }

  void aRunMovesTheBarAndEndsAtZeroWithCompleted() {
    QByteArray records;
    for (int i = 0; i < 4; ++i) records += serverRecord(i, 1, "name" + QByteArray::number(i));
    const QByteArray dat = tableFile(4, records);
    write("servername-e.dat", dat);
    QList<int> seen;
    connect(bar(), &QProgressBar::valueChanged, this,
            [&seen](int v) { seen.append(v); });

    click(1003);
    click(1000);
    QCOMPARE(seen, QList<int>({25, 50, 75, 0}));
    QCOMPARE(status(), QString("Completed"));
    QCOMPARE(progress(), 0);

    // And back again through Encode.
    QFile::remove(path("servername-e.dat"));
    click(1006);
    QCOMPARE(status(), QString("Completed"));
    QCOMPARE(progress(), 0);
    QCOMPARE(read("servername-e.dat"), dat);
  }

  void aMessageBoxPerMessageAndTheRunGoesOn() {
    write("servername-e.dat", tableFile(2, serverRecord(1, 5, "a") + serverRecord(2, 6, "b")));
    BoxCloser closer(*window_);
    click(1003);
    click(1000);

    QCOMPARE(closer.boxes.size(), size_t{2});
    for (const Box& box : closer.boxes) {
      QCOMPARE(box.title, QString("Orvan .dat files decoder"));
      QCOMPARE(box.text, QString("not 1"));
      QCOMPARE(box.buttonCount, 1);
      QCOMPARE(box.status, QString("Decoding..."));
    }
    QCOMPARE(closer.boxes[0].progress, 0);
    QCOMPARE(closer.boxes[1].progress, 50);
    QCOMPARE(status(), QString("Completed"));
    QCOMPARE(readText("servername-e.txt").count("server_name_begin"), 2);
  }

  void aMissingFieldShowsAnErrorBoxAndTheWindowStillWorks() {
    const QByteArray old = tableFile(0, {});
    write("servername-e.dat", old);
    write("servername-e.txt", utf16File("server_name_begin\tid=1\tname=[a]\tdesc=[]\tserver_name_end\r\n"
                                        "server_name_begin\tid=2\tname=[b]\tserver_name_end\r\n"));
    BoxCloser closer(*window_);
    click(1003);
    click(1006);

    QCOMPARE(closer.boxes.size(), size_t{1});
    QCOMPARE(closer.boxes[0].icon, QMessageBox::Critical);
    QCOMPARE(closer.boxes[0].title, QString("Orvan .dat files decoder"));
    QVERIFY2(closer.boxes[0].text.startsWith("servername-e.txt line 2: tab field 5 is missing"),
             qPrintable(closer.boxes[0].text));
    // The bar had moved; after the box it is back at 0, and the status line
    // keeps the run's status.
    QVERIFY(closer.boxes[0].progress > 0);
    QCOMPARE(progress(), 0);
    QCOMPARE(status(), QString("Restoring..."));
    QCOMPARE(read("servername-e.dat"), old);
    QVERIFY(window_->isVisible());

    write("servername-e.txt", utf16File("server_name_begin\tid=1\tname=[a]\tdesc=[]\tserver_name_end\r\n"));
    click(1006);
    QCOMPARE(closer.boxes.size(), size_t{1});
    QCOMPARE(status(), QString("Completed"));
    QCOMPARE(read("servername-e.dat"), tableFile(1, serverRecord(1, 1, "a")));
  }

  // A run of 1000 records paints the bar at most 101 times.
  void theBarIsPaintedOnlyWhenItsValueChanges() {
    QByteArray records;
    for (int i = 0; i < 1000; ++i) records += serverRecord(i, 1, "s" + QByteArray::number(i));
    write("servername-e.dat", tableFile(1000, records));
    EventCounter paints(QEvent::Paint);
    bar()->installEventFilter(&paints);
    int changes = 0;
    connect(bar(), &QProgressBar::valueChanged, this, [&changes] { ++changes; });
    click(1003);
    click(1000);
    QCOMPARE(status(), QString("Completed"));
    QVERIFY2(changes >= 90 && changes <= 101, qPrintable(QString::number(changes)));
    QVERIFY2(paints.count >= 1 && paints.count <= 101, qPrintable(QString::number(paints.count)));
  }

  // A window uncovered during a run is drawn then, not when the run ends: the
  // display's expose event is handled during the run (Qt then puts the
  // window's picture back on the screen).
  void theWindowIsDrawnDuringARun() {
    QByteArray records;
    for (int i = 0; i < 200; ++i) records += serverRecord(i, 1, "s");
    write("servername-e.dat", tableFile(200, records));
    bool running = false;
    int handledDuringTheRun = 0;
    EventCounter exposes(QEvent::Expose, [&](QObject*) { handledDuringTheRun += running ? 1 : 0; });
    window_->windowHandle()->installEventFilter(&exposes);
    connect(bar(), &QProgressBar::valueChanged, this, [&] {
      if (running) return;
      running = true;
      QCoreApplication::postEvent(window_->windowHandle(), new QExposeEvent(QRegion(window_->rect())));
    });
    click(1003);
    click(1000);
    running = false;
    QCOMPARE(status(), QString("Completed"));
    QCOMPARE(handledDuringTheRun, 1);
  }

  // A click and a key queued during a run are dropped, not handled afterwards.
  void inputDuringARunIsDropped() {
    QByteArray records;
    for (int i = 0; i < 200; ++i) records += serverRecord(i, 1, "s");
    write("servername-e.dat", tableFile(200, records));
    write("servername-e.txt", {});
    BoxCloser closer(*window_);
    int lateClicks = 0;
    for (int id : {1006, 1016}) connect(button(id), &QAbstractButton::clicked, this, [&lateClicks] { ++lateClicks; });
    bool queued = false;
    connect(bar(), &QProgressBar::valueChanged, this, [&] {
      if (queued) return;
      queued = true;
      for (int id : {1016, 1006}) {
        const QPointF centre = QRectF(button(id)->rect()).center();
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
          QCoreApplication::postEvent(button(id), new QMouseEvent(type, centre, button(id)->mapToGlobal(centre),
                                                                  Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
        }
      }
      QCoreApplication::postEvent(window_.get(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    });
    click(1003);
    click(1000);
    QTest::qWait(50);
    QVERIFY(queued);
    QCOMPARE(lateClicks, 0);
    QVERIFY(closer.boxes.empty());
    QCOMPARE(window_->selectedKind(), 3);
    QVERIFY(!button(1016)->isChecked());
    QVERIFY(window_->isVisible());

    // And the window takes input again afterwards.
    click(1016);
    QCOMPARE(window_->selectedKind(), 13);
  }

  // Enter ends the window as OK unless a push button has the focus (then it
  // presses that button); Esc ends it as Cancel.
  void enterAndEscEndTheWindow() {
    write("servername-e.dat", tableFile(0, {}));
    click(1003);
    button(1000)->setFocus();
    QTest::keyClick(window_->focusWidget(), Qt::Key_Return);
    QVERIFY(window_->isVisible());
    QCOMPARE(status(), QString("Completed"));

    button(1003)->setFocus();
    QTest::keyClick(window_->focusWidget(), Qt::Key_Return);
    QVERIFY(!window_->isVisible());
    QCOMPARE(window_->result(), int(QDialog::Accepted));

    window_->show();
    QTest::keyClick(window_.get(), Qt::Key_Escape);
    QVERIFY(!window_->isVisible());
    QCOMPARE(window_->result(), int(QDialog::Rejected));
  }

  // datcodec-gui FOLDER --run decode|encode TABLE: the window clicks itself
  // through, closes when the run ends and says how it ended; its boxes also go
  // to standard error and close themselves.
  void runFromTheCommandLine_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("dat");
    QTest::addColumn<QString>("txt");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("standardError");
    const QByteArray sound = tableFile(1, serverRecord(1, 1, "a"));
    const QString line = "server_name_begin\tid=1\tname=[a]\tdesc=[]\tserver_name_end\r\n";
    QTest::newRow("decode completes") << QStringList({"--run", "decode", "servername-e"}) << sound << QString() << 0
                                      << QString();
    QTest::newRow("encode completes") << QStringList({"--run", "encode", "3"}) << QByteArray() << line << 0 << QString();
    QTest::newRow("messages of a completed run")
        << QStringList({"--run", "decode", "servername-e.dat"}) << tableFile(2, serverRecord(1, 5, "a") + serverRecord(2, 6, "b"))
        << QString() << 0 << "datcodec-gui: not 1\ndatcodec-gui: not 1\n";
    QTest::newRow("no input file") << QStringList({"--run", "decode", "servername-e"}) << QByteArray() << QString() << 1
                                   << "datcodec-gui: Cannot open servername-e.dat file\n";
    QTest::newRow("encode ends early")
        << QStringList({"--run", "encode", "servername-e"}) << sound
        << "server_name_begin\tid=1\tname=[a]\tserver_name_end\r\n" << 1
        << "datcodec-gui: servername-e.txt line 1: tab field 5 is missing (the line has 4 tab fields, 5 are needed)\n";
    QTest::newRow("hidden table") << QStringList({"--run", "decode", "weapongrp"}) << QByteArray() << QString() << 2
                                  << "datcodec-gui: weapongrp.dat has no button in the window, which offers the seven "
                                     "name tables; convert it with datcodec\n"
                                     "Usage: datcodec-gui [FOLDER] [--run decode|encode TABLE]\n";
  }
  void runFromTheCommandLine() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, dat);
    QFETCH(QString, txt);
    QFETCH(int, exitCode);
    QFETCH(QString, standardError);
    if (!dat.isEmpty()) write("servername-e.dat", dat);
    if (!txt.isEmpty()) write("servername-e.txt", utf16File(txt));
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(environment);
    program.start(DATCODEC_GUI_EXE, QStringList({dir_->path()}) + arguments);
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), exitCode);
    // Qt's own notes about the offscreen platform aside.
    QStringList lines = QString::fromUtf8(program.readAllStandardError()).split('\n');
    lines.removeIf([](const QString& l) { return !l.startsWith("datcodec-gui: ") && !l.startsWith("Usage: "); });
    QCOMPARE(lines.join('\n') + (lines.isEmpty() ? "" : "\n"), standardError);
    if (exitCode != 0) return;
    if (arguments[1] == "decode") QVERIFY(readText("servername-e.txt").startsWith("server_name_begin\tid=1\tname=[a]\t"));
    else QCOMPARE(read("servername-e.dat"), tableFile(1, serverRecord(1, 1, "a")));
  }

  // The program itself starts, opens its folder and renders the window.
  void theProgramRendersItsWindow() {
    const QString picture = path("window.png");
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(environment);
    program.start(DATCODEC_GUI_EXE, {dir_->path(), "--screenshot", picture});
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitCode(), 0);
    const QImage image(picture);
    QCOMPARE(image.size(), window_->size());
  }
};

QTEST_MAIN(WindowTest)
#include "WindowTest.moc"
