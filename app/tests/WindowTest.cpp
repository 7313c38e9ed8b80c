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
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <vector>

#include "DatCodecDlg.h"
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
    const std::pair<int, int> rows[] = {{1001, 1}, {1002, 2},  {1003, 3},  {1004, 4},  {1005, 5},
                                        {1011, 6}, {1012, 7},  {1013, 8},  {1014, 9},  {1007, 10},
                                        {1010, 11}, {1015, 12}, {1016, 13}};
    for (auto [id, kind] : rows) QTest::newRow(qPrintable(QString::number(id))) << id << kind;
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
    write("servername-e.txt", utf16File("server_name_begin\tid=1\tname=[a]\tserver_name_end\r\n"));
    BoxCloser closer(*window_);
    click(1003);
    click(1006);

    QCOMPARE(closer.boxes.size(), size_t{1});
    QCOMPARE(closer.boxes[0].icon, QMessageBox::Critical);
    QCOMPARE(closer.boxes[0].title, QString("Orvan .dat files decoder"));
    QVERIFY2(closer.boxes[0].text.startsWith("servername-e.txt line 1: tab field 5 is missing"),
             qPrintable(closer.boxes[0].text));
    QCOMPARE(status(), QString("Restoring..."));
    QCOMPARE(read("servername-e.dat"), old);
    QVERIFY(window_->isVisible());

    write("servername-e.txt", utf16File("server_name_begin\tid=1\tname=[a]\tdesc=[]\tserver_name_end\r\n"));
    click(1006);
    QCOMPARE(closer.boxes.size(), size_t{1});
    QCOMPARE(status(), QString("Completed"));
    QCOMPARE(read("servername-e.dat"), tableFile(1, serverRecord(1, 1, "a")));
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
