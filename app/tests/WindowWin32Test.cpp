// The Win32 window, driven through its controls on a real (virtual) display:
// the dialog resource against the template data, the controls where the dialog
// units put them, clicks on the real buttons, message boxes found and answered,
// and the program itself run from the command line.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DatCodecAppWin32.h"
#include "DatCodecDlgWin32.h"
#include "DialogTemplate.h"
#include "RunProgram.h"
#include "TestSupport.h"
#include "core/platform/Files.h"

namespace {

using namespace datcodec;
using namespace datcodec::window;
using datcodec::test::Bytes;
using datcodec::test::DatBuilder;

std::string narrow(const std::wstring& text) { return toUtf8(Text(text.begin(), text.end())); }

std::string textOf(HWND hwnd) {
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
  return narrow(text);
}

std::string classOf(HWND hwnd) {
  wchar_t name[64] = {};
  GetClassNameW(hwnd, name, 64);
  return narrow(name);
}

// A servername-e record: id, fixed value (1 when sound), narrow name, end byte.
DatBuilder& serverRecord(DatBuilder& b, int32_t id, int32_t fixed, const std::string& name) {
  return b.i32(id).i32(fixed).datString(name).u8(0);
}

Bytes serverTable(const std::vector<int32_t>& fixedValues) {
  DatBuilder records;
  for (size_t i = 0; i < fixedValues.size(); ++i) {
    std::string name = "s";
    name += std::to_string(i);  // not "s" + ...: a false -Wrestrict warning of GCC 12
    serverRecord(records, static_cast<int32_t>(i), fixedValues[i], name);
  }
  return test::tableFile(static_cast<int32_t>(fixedValues.size()), records);
}

// The dialog resource, read the way the system reads it (DLGTEMPLATEEX).
struct ResourceControl {
  DWORD style, exStyle;
  RECT rect;  // x, y, width, height
  int id;
  std::string windowClass;  // a predefined class by name, in lower case
  std::string caption;
};

struct ResourceDialog {
  DWORD style, exStyle;
  int width, height;
  std::string caption, fontName;
  int fontPoints;
  std::vector<ResourceControl> controls;
};

class ResourceReader {
 public:
  explicit ResourceReader(const BYTE* p) : p_(p) {}
  WORD word() {
    WORD w;
    memcpy(&w, p_, 2);
    p_ += 2;
    return w;
  }
  DWORD dword() { return word() | static_cast<DWORD>(word()) << 16; }
  std::string string() {
    std::wstring s;
    for (WORD w = word(); w != 0; w = word()) s.push_back(static_cast<wchar_t>(w));
    return narrow(s);
  }
  // A string or an ordinal (0xFFFF and a number).
  std::string nameOrOrdinal() {
    WORD first;
    memcpy(&first, p_, 2);
    if (first != 0xFFFF) return string();
    word();
    switch (word()) {
      case 0x80: return "button";
      case 0x81: return "edit";
      case 0x82: return "static";
      default: return "?";
    }
  }
  void alignDword(const BYTE* base) {
    while ((p_ - base) % 4 != 0) ++p_;
  }
  const BYTE* at() const { return p_; }
  void skip(size_t n) { p_ += n; }

 private:
  const BYTE* p_;
};

ResourceDialog loadDialogResource(int id) {
  HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(5));  // RT_DIALOG
  if (found == nullptr) return {};
  const auto* base = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, found)));
  ResourceReader r(base);
  ResourceDialog d{};
  if (r.word() != 1 || r.word() != 0xFFFF) return {};  // DLGTEMPLATEEX, version 1
  r.dword();                                           // help id
  d.exStyle = r.dword();
  d.style = r.dword();
  const int count = r.word();
  r.word(), r.word();  // x, y
  d.width = r.word();
  d.height = r.word();
  r.nameOrOrdinal();  // menu
  r.nameOrOrdinal();  // class
  d.caption = r.string();
  if (d.style & DS_SETFONT) {
    d.fontPoints = r.word();
    r.word(), r.word();  // weight, italic and charset
    d.fontName = r.string();
  }
  for (int i = 0; i < count; ++i) {
    r.alignDword(base);
    ResourceControl c{};
    r.dword();  // help id
    c.exStyle = r.dword();
    c.style = r.dword();
    c.rect.left = static_cast<SHORT>(r.word());
    c.rect.top = static_cast<SHORT>(r.word());
    c.rect.right = static_cast<SHORT>(r.word());
    c.rect.bottom = static_cast<SHORT>(r.word());
    c.id = static_cast<int>(r.dword());
    c.windowClass = r.nameOrOrdinal();
    for (char& ch : c.windowClass) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    c.caption = r.nameOrOrdinal();
    r.skip(r.word());  // creation data
    d.controls.push_back(c);
  }
  return d;
}

// What a message box showed, and how the window looked behind it.
struct Box {
  std::string title, text, status;
  int progress;
  bool error;
};

// Answers every message box that opens on this thread while it lives, pressing
// OK, and records what it showed. A thread timer looks for the box; the box's
// own message loop runs it.
class BoxAnswerer {
 public:
  explicit BoxAnswerer(const CDatCodecDlg& window) : window_(window) {
    current_ = this;
    timer_ = SetTimer(nullptr, 0, USER_TIMER_MINIMUM, answer);
  }
  ~BoxAnswerer() {
    KillTimer(nullptr, timer_);
    current_ = nullptr;
  }
  std::vector<Box> boxes;

 private:
  static BOOL CALLBACK findBox(HWND hwnd, LPARAM found) {
    if (classOf(hwnd) != "#32770" || hwnd == current_->window_.hwnd() || !IsWindowVisible(hwnd)) return TRUE;
    *reinterpret_cast<HWND*>(found) = hwnd;
    return FALSE;
  }
  static void CALLBACK answer(HWND, UINT, UINT_PTR, DWORD) {
    HWND box = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), findBox, reinterpret_cast<LPARAM>(&box));
    if (box == nullptr) return;
    const CDatCodecDlg& window = current_->window_;
    Box seen{textOf(box), textOf(GetDlgItem(box, 0xFFFF)), textOf(window.control(kStatusLineId)),
             static_cast<int>(SendMessageW(window.control(kProgressBarId), PBM_GETPOS, 0, 0)), false};
    // The box's icon: the system's error icon or its warning icon.
    for (HWND c = GetWindow(box, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
      if (classOf(c) != "Static" || (GetWindowLongW(c, GWL_STYLE) & SS_TYPEMASK) != SS_ICON) continue;
      const auto shown = reinterpret_cast<HICON>(SendMessageW(c, STM_GETICON, 0, 0));
      seen.error = shown != nullptr && shown == LoadIconW(nullptr, MAKEINTRESOURCEW(32513));  // IDI_ERROR
    }
    current_->boxes.push_back(seen);
    SendMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  }

  const CDatCodecDlg& window_;
  UINT_PTR timer_;
  static inline BoxAnswerer* current_ = nullptr;
};

// Watches a control's messages: calls `seen` with each, before the control
// handles it.
class ControlSpy {
 public:
  ControlSpy(HWND control, std::function<void(UINT message)> seen) : control_(control), seen_(std::move(seen)) {
    SetWindowSubclass(control_, spy, 1, reinterpret_cast<DWORD_PTR>(this));
  }
  ~ControlSpy() { RemoveWindowSubclass(control_, spy, 1); }

 private:
  static LRESULT CALLBACK spy(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR self) {
    reinterpret_cast<ControlSpy*>(self)->seen_(message);
    return DefSubclassProc(hwnd, message, wParam, lParam);
  }
  HWND control_;
  std::function<void(UINT)> seen_;
};

class WindowWin32Test : public test::DiskTest {
 protected:
  static void SetUpTestSuite() { CDatCodecApp app; }  // the common controls

  void SetUp() override {
    DiskTest::SetUp();
    window_ = std::make_unique<CDatCodecDlg>(dir_);
    ASSERT_NE(window_->create(), nullptr);
    pump();
  }
  void TearDown() override {
    window_.reset();
    DiskTest::TearDown();
  }

  // Handles what is queued, as the window's message loop would.
  void pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (IsDialogMessageW(window_->hwnd(), &message)) continue;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }

  HWND control(int id) const { return window_->control(id); }
  void click(int id) { SendMessageW(control(id), BM_CLICK, 0, 0); }
  bool checked(int id) const { return IsDlgButtonChecked(window_->hwnd(), id) == BST_CHECKED; }
  std::string status() const { return textOf(control(kStatusLineId)); }
  int progress() const { return static_cast<int>(SendMessageW(control(kProgressBarId), PBM_GETPOS, 0, 0)); }
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::unique_ptr<CDatCodecDlg> window_;
};

// The resource script and the template data say the same, control by control.
TEST_F(WindowWin32Test, TheDialogResourceIsTheTemplate) {
  const DialogTemplate& data = mainDialog();
  const ResourceDialog rc = loadDialogResource(data.id);
  EXPECT_EQ(rc.caption, data.caption);
  EXPECT_EQ(rc.width, data.width);
  EXPECT_EQ(rc.height, data.height);
  EXPECT_EQ(rc.fontName, data.fontName);
  EXPECT_EQ(rc.fontPoints, data.fontPoints);
  for (DWORD style : {DWORD(WS_CAPTION), DWORD(WS_SYSMENU), DWORD(WS_MINIMIZEBOX), DWORD(DS_MODALFRAME), DWORD(DS_CENTER)}) {
    EXPECT_TRUE(rc.style & style) << std::hex << style;
  }
  EXPECT_FALSE(rc.style & (WS_THICKFRAME | WS_MAXIMIZEBOX));
  EXPECT_TRUE(rc.exStyle & WS_EX_APPWINDOW);

  ASSERT_EQ(rc.controls.size(), data.controls.size());
  for (size_t i = 0; i < rc.controls.size(); ++i) {
    const ResourceControl& c = rc.controls[i];
    const ControlTemplate& t = data.controls[i];
    SCOPED_TRACE(std::to_string(i) + ": " + std::string(t.caption));
    EXPECT_EQ(c.id, t.id == kNoId ? -1 : t.id);
    EXPECT_EQ(c.caption, t.caption);
    EXPECT_EQ(c.rect.left, t.rect.x);
    EXPECT_EQ(c.rect.top, t.rect.y);
    EXPECT_EQ(c.rect.right, t.rect.width);
    EXPECT_EQ(c.rect.bottom, t.rect.height);
    EXPECT_EQ((c.style & WS_VISIBLE) == 0, t.has(kHidden));
    EXPECT_EQ((c.style & WS_GROUP) != 0, t.has(kGroupStart));
    EXPECT_EQ((c.style & WS_TABSTOP) != 0, t.has(kTabStop));
    EXPECT_EQ(c.style & WS_CHILD, DWORD(WS_CHILD));
    switch (t.kind) {
      case ControlKind::PushButton:  // plain: not the default button
        EXPECT_EQ(c.windowClass, "button");
        EXPECT_EQ(c.style & BS_TYPEMASK, DWORD(BS_PUSHBUTTON));
        break;
      case ControlKind::AutoRadioButton:
        EXPECT_EQ(c.windowClass, "button");
        EXPECT_EQ(c.style & BS_TYPEMASK, DWORD(BS_AUTORADIOBUTTON));
        break;
      case ControlKind::GroupBox:
        EXPECT_EQ(c.windowClass, "button");
        EXPECT_EQ(c.style & BS_TYPEMASK, DWORD(BS_GROUPBOX));
        break;
      case ControlKind::ProgressBar:
        EXPECT_EQ(c.windowClass, "msctls_progress32");
        break;
      case ControlKind::StaticText:
        EXPECT_EQ(c.windowClass, "static");
        EXPECT_EQ(c.style & SS_TYPEMASK, DWORD(t.has(kLeftAligned) ? SS_LEFT : SS_CENTER));
        break;
    }
  }
}

// The open window: every control found by its id where the dialog units put
// it, shown or hidden as laid out, nothing checked, the bar at 0 of 0..100.
TEST_F(WindowWin32Test, OpensAsLaidOut) {
  HWND hwnd = window_->hwnd();
  EXPECT_EQ(textOf(hwnd), "Orvan .dat files decoder");
  RECT client;
  GetClientRect(hwnd, &client);
  RECT size{0, 0, mainDialog().width, mainDialog().height};
  MapDialogRect(hwnd, &size);
  EXPECT_EQ(client.right, size.right);
  EXPECT_EQ(client.bottom, size.bottom);
  EXPECT_FALSE(GetWindowLongW(hwnd, GWL_STYLE) & WS_THICKFRAME);
  EXPECT_NE(SendMessageW(hwnd, WM_GETICON, ICON_BIG, 0), 0);
  EXPECT_NE(SendMessageW(hwnd, WM_GETICON, ICON_SMALL, 0), 0);
  EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(hwnd, WM_QUERYDRAGICON, 0, 0)), window_->icon());

  int controls = 0;
  for (HWND child = GetWindow(hwnd, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) ++controls;
  EXPECT_EQ(controls, static_cast<int>(mainDialog().controls.size()));
  for (const ControlTemplate& t : mainDialog().controls) {
    if (t.id == kNoId) continue;
    SCOPED_TRACE(t.id);
    HWND c = control(t.id);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(textOf(c), t.caption);
    EXPECT_EQ(IsWindowVisible(c) != 0, !t.has(kHidden));
    // The dialog maps the position and the size, each on its own.
    RECT expected{t.rect.x, t.rect.y, t.rect.width, t.rect.height};
    MapDialogRect(hwnd, &expected);
    expected.right += expected.left;
    expected.bottom += expected.top;
    RECT actual;
    GetWindowRect(c, &actual);
    MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&actual), 2);
    EXPECT_EQ(actual.left, expected.left);
    EXPECT_EQ(actual.top, expected.top);
    EXPECT_EQ(actual.right, expected.right);
    EXPECT_EQ(actual.bottom, expected.bottom);
    if (t.kind == ControlKind::AutoRadioButton) {
      EXPECT_FALSE(checked(t.id));
    }
  }
  PBRANGE range{};
  SendMessageW(control(kProgressBarId), PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
  EXPECT_EQ(range.iLow, 0);
  EXPECT_EQ(range.iHigh, 100);
  EXPECT_EQ(progress(), 0);
  EXPECT_EQ(status(), "");
}

TEST_F(WindowWin32Test, NothingHappensBeforeARadioClickAndARadioClickAloneTouchesNothing) {
  const Bytes dat = serverTable({1});
  test::writeFile(dir_ / "servername-e.dat", dat);
  BoxAnswerer answerer(*window_);
  click(kDecodeButtonId);
  click(kEncodeButtonId);
  EXPECT_EQ(window_->selectedKind(), 0);
  click(1003);
  EXPECT_EQ(window_->selectedKind(), 3);
  EXPECT_TRUE(checked(1003));
  EXPECT_EQ(files(), std::vector<std::string>{"servername-e.dat"});
  EXPECT_EQ(test::readFile(dir_ / "servername-e.dat"), dat);
  EXPECT_EQ(status(), "");
  EXPECT_TRUE(answerer.boxes.empty());
}

// A decode clicked through: the per-record messages in boxes captioned with
// the application title, answered with OK while the run waits; then Completed.
TEST_F(WindowWin32Test, ADecodeClickedThroughWithItsBoxesAnswered) {
  test::writeFile(dir_ / "servername-e.dat", serverTable({5, 6}));
  BoxAnswerer answerer(*window_);
  click(1003);
  click(kDecodeButtonId);

  ASSERT_EQ(answerer.boxes.size(), 2u);
  for (const Box& box : answerer.boxes) {
    EXPECT_EQ(box.title, "Orvan .dat files decoder");
    EXPECT_EQ(box.text, "not 1");
    EXPECT_EQ(box.status, "Decoding...");
    EXPECT_FALSE(box.error);
  }
  EXPECT_EQ(answerer.boxes[0].progress, 0);
  EXPECT_EQ(answerer.boxes[1].progress, 50);
  EXPECT_EQ(status(), "Completed");
  EXPECT_EQ(progress(), 0);
  const std::u16string text = test::utf16Text(test::readFile(dir_ / "servername-e.txt"));
  EXPECT_EQ(text.find(u"server_name_begin\tid=0\t"), 0u);
  EXPECT_NE(text.find(u"\r\nserver_name_begin\tid=1\t"), std::u16string::npos);
  EXPECT_EQ(window_->logic().lastRun(), RunOutcome::Completed);
}

// An error that ends a run shows in an error box; the bar goes back to 0 and
// the window takes the next run.
TEST_F(WindowWin32Test, AnErrorBoxEndsTheRunAndTheWindowStillWorks) {
  test::writeFile(dir_ / "servername-e.txt",
                  test::utf16File(u"server_name_begin\tid=1\tname=[a]\tdesc=[]\tserver_name_end\r\n"
                                  u"server_name_begin\tid=2\tname=[b]\tserver_name_end\r\n"));
  BoxAnswerer answerer(*window_);
  click(1003);
  click(kEncodeButtonId);
  ASSERT_EQ(answerer.boxes.size(), 1u);
  EXPECT_TRUE(answerer.boxes[0].error);
  EXPECT_EQ(answerer.boxes[0].title, "Orvan .dat files decoder");
  EXPECT_EQ(answerer.boxes[0].text.rfind("servername-e.txt line 2: tab field 5 is missing", 0), 0u) << answerer.boxes[0].text;
  EXPECT_GT(answerer.boxes[0].progress, 0);
  EXPECT_EQ(progress(), 0);
  EXPECT_EQ(status(), "Restoring...");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "servername-e.dat"));

  test::writeFile(dir_ / "servername-e.txt",
                  test::utf16File(u"server_name_begin\tid=1\tname=[a]\tdesc=[]\tserver_name_end\r\n"));
  click(kEncodeButtonId);
  EXPECT_EQ(answerer.boxes.size(), 1u);
  EXPECT_EQ(status(), "Completed");
  DatBuilder one;
  EXPECT_EQ(test::readFile(dir_ / "servername-e.dat"), test::tableFile(1, serverRecord(one, 1, 1, "a")));
}

// The two radio groups of the template: a click unchecks only its own group,
// and the button clicked last is the table that runs.
TEST_F(WindowWin32Test, TwoGroupsCheckedAtOnceAndTheLastClickedRuns) {
  test::writeFile(dir_ / "servername-e.dat", serverTable({1}));
  test::writeFile(dir_ / "staticobject-e.dat", test::tableFile(0, DatBuilder()));
  click(1001);
  click(1003);
  EXPECT_FALSE(checked(1001));
  click(1015);
  EXPECT_TRUE(checked(1003) && checked(1015));
  EXPECT_EQ(window_->selectedKind(), 12);
  for (const ControlTemplate& t : mainDialog().controls) {
    if (t.kind == ControlKind::AutoRadioButton) {
      EXPECT_EQ(checked(t.id), window_->logic().isChecked(t.id)) << t.id;
    }
  }
  click(kDecodeButtonId);
  EXPECT_EQ(files(), (std::vector<std::string>{"servername-e.dat", "staticobject-e.dat", "staticobject-e.txt"}));

  // The arrow keys move the check within a group, and the selection with it.
  SendMessageW(window_->hwnd(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control(1015)), TRUE);
  PostMessageW(control(1015), WM_KEYDOWN, VK_DOWN, 0);
  pump();
  EXPECT_TRUE(checked(1016) && !checked(1015) && checked(1003));
  EXPECT_EQ(window_->selectedKind(), 13);
}

// The hidden buttons are laid out but not shown; a click that reaches the
// window through one of them still selects its kind.
TEST_F(WindowWin32Test, HiddenButtonsSelectTheirKinds) {
  int hidden = 0;
  for (const TableSpec& row : tableDispatch()) {
    if (row.shown) continue;
    ++hidden;
    const int id = row.radioId;
    EXPECT_FALSE(IsWindowVisible(control(id)));
    SendMessageW(window_->hwnd(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(control(id)));
    EXPECT_EQ(window_->selectedKind(), row.kind) << id;
  }
  EXPECT_EQ(hidden, 6);
}

// 1000 records: the bar is told its position and painted only when the shown
// value changes, at most 101 times.
TEST_F(WindowWin32Test, TheBarIsRepaintedOnlyWhenItsValueChanges) {
  test::writeFile(dir_ / "servername-e.dat", serverTable(std::vector<int32_t>(1000, 1)));
  int positions = 0;
  int paints = 0;
  ControlSpy spy(control(kProgressBarId), [&](UINT message) {
    positions += message == PBM_SETPOS;
    paints += message == WM_PAINT;
  });
  click(1003);
  click(kDecodeButtonId);
  EXPECT_EQ(status(), "Completed");
  EXPECT_GE(positions, 90);
  EXPECT_LE(positions, 101);
  EXPECT_GE(paints, 1);
  EXPECT_LE(paints, 101);
}

// What needs painting during a run is painted then, not when the run ends: a
// control uncovered (invalidated) early in the run is drawn before it ends.
TEST_F(WindowWin32Test, TheWindowIsDrawnDuringARun) {
  test::writeFile(dir_ / "servername-e.dat", serverTable(std::vector<int32_t>(200, 1)));
  bool running = false;
  int paintedDuringTheRun = 0;
  ControlSpy radio(control(1001), [&](UINT message) { paintedDuringTheRun += running && message == WM_PAINT; });
  ControlSpy bar(control(kProgressBarId), [&](UINT message) {
    if (message != PBM_SETPOS || running) return;
    running = true;
    InvalidateRect(control(1001), nullptr, TRUE);
  });
  click(1003);
  click(kDecodeButtonId);
  running = false;
  EXPECT_EQ(status(), "Completed");
  EXPECT_EQ(paintedDuringTheRun, 1);
}

// Clicks and keys that arrive during a run are dropped, not handled afterwards.
TEST_F(WindowWin32Test, InputDuringARunIsDropped) {
  test::writeFile(dir_ / "servername-e.dat", serverTable(std::vector<int32_t>(200, 1)));
  test::writeFile(dir_ / "servername-e.txt", Bytes{});
  bool queued = false;
  ControlSpy spy(control(kProgressBarId), [&](UINT message) {
    if (message != PBM_SETPOS || queued) return;
    queued = true;
    for (int id : {1016, kEncodeButtonId}) {
      PostMessageW(control(id), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
      PostMessageW(control(id), WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    }
    PostMessageW(window_->hwnd(), WM_KEYDOWN, VK_ESCAPE, 0);
    PostMessageW(window_->hwnd(), WM_NCLBUTTONDOWN, HTCLOSE, 0);
  });
  BoxAnswerer answerer(*window_);
  click(1003);
  click(kDecodeButtonId);
  pump();
  EXPECT_TRUE(queued);
  EXPECT_TRUE(answerer.boxes.empty());
  EXPECT_FALSE(checked(1016));
  EXPECT_EQ(window_->selectedKind(), 3);
  EXPECT_TRUE(IsWindowVisible(window_->hwnd()));
  EXPECT_EQ(window_->logic().lastRun(), RunOutcome::Completed);

  // The window takes input again afterwards.
  PostMessageW(control(1016), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
  PostMessageW(control(1016), WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
  pump();
  EXPECT_EQ(window_->selectedKind(), 13);
}

// The modal window: Enter presses the push button that has the focus, which
// is never drawn as the default button; elsewhere Enter ends the window as OK,
// Esc as Cancel, and the close box with 0.
TEST(WindowWin32Modal, EnterEscAndTheCloseBoxEndTheWindow) {
  CDatCodecApp app;  // the common controls
  const auto dir = std::filesystem::temp_directory_path() / ("datcodec-modal-" + std::to_string(GetCurrentProcessId()));
  std::filesystem::create_directories(dir);
  test::writeFile(dir / "servername-e.dat", test::tableFile(0, DatBuilder()));
  CDatCodecDlg window(dir);
  const auto key = [](HWND to, WPARAM key) {
    PostMessageW(to, WM_KEYDOWN, key, 0);
    PostMessageW(to, WM_KEYUP, key, 0);
  };
  const auto focus = [&window](int id) {
    SendMessageW(window.hwnd(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(window.control(id)), TRUE);
  };
  const auto plain = [&window](int id) {
    return (GetWindowLongW(window.control(id), GWL_STYLE) & BS_TYPEMASK) == BS_PUSHBUTTON;
  };
  std::string statusAfterEnter;
  bool plainButtons = true;
  window.whenOpen([&](CDatCodecDlg& w) {
    SendMessageW(w.control(1003), BM_CLICK, 0, 0);
    for (int id : {1003, kDecodeButtonId, kEncodeButtonId, 1016}) {
      focus(id);
      plainButtons = plainButtons && plain(kDecodeButtonId) && plain(kEncodeButtonId);
    }
    focus(kDecodeButtonId);
    key(w.hwnd(), VK_RETURN);  // presses Decode
    w.whenOpen([&](CDatCodecDlg& still) {
      statusAfterEnter = textOf(still.control(kStatusLineId));
      plainButtons = plainButtons && plain(kDecodeButtonId) && plain(kEncodeButtonId);
      focus(1003);
      key(still.hwnd(), VK_RETURN);  // ends the window
    });
    PostMessageW(w.hwnd(), CDatCodecDlg::kCallWhenOpen, 0, 0);
  });
  EXPECT_EQ(window.doModal(), IDOK);
  EXPECT_EQ(statusAfterEnter, "Completed");
  EXPECT_TRUE(plainButtons);
  EXPECT_TRUE(std::filesystem::exists(dir / "servername-e.txt"));

  window.whenOpen([&](CDatCodecDlg& w) { key(w.hwnd(), VK_ESCAPE); });
  EXPECT_EQ(window.doModal(), IDCANCEL);
  window.whenOpen([&](CDatCodecDlg& w) { PostMessageW(w.hwnd(), WM_CLOSE, 0, 0); });
  EXPECT_EQ(window.doModal(), 0);
  std::filesystem::remove_all(dir);
}

// datcodec-gui.exe FOLDER --run decode|encode TABLE: the window clicks itself
// through and closes, its exit status says how the run ended, and its boxes go
// to standard error and close themselves.
struct RunCase {
  const char* name;
  std::vector<std::string> arguments;
  std::vector<int32_t> fixedValues;  // servername-e.dat, none when empty
  std::u16string text;               // servername-e.txt, none when empty
  int exitCode;
  std::string standardError;
};

void PrintTo(const RunCase& c, std::ostream* out) { *out << c.name; }

class DatCodecGuiRun : public test::DiskTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(DatCodecGuiRun, RunsFromTheCommandLine) {
  const RunCase& c = GetParam();
  if (!c.fixedValues.empty()) test::writeFile(path("servername-e.dat"), serverTable(c.fixedValues));
  if (!c.text.empty()) test::writeFile(path("servername-e.txt"), test::utf16File(c.text));
  std::vector<std::string> arguments{pathToUtf8(dir_)};
  arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
  const int status = test::runProgram(DATCODEC_GUI_EXE, arguments, path("stdout"), path("stderr"));
  EXPECT_EQ(status, c.exitCode);
  const Bytes err = test::readFile(path("stderr"));
  EXPECT_EQ(std::string(err.begin(), err.end()), c.standardError);
  if (c.exitCode != 0) return;
  if (c.arguments[1] == "decode") {
    const std::u16string text = test::utf16Text(test::readFile(path("servername-e.txt")));
    EXPECT_EQ(text.find(u"server_name_begin\tid=0\tname=[s0]\t"), 0u);
  } else {
    DatBuilder one;
    EXPECT_EQ(test::readFile(path("servername-e.dat")), test::tableFile(1, serverRecord(one, 1, 1, "a")));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DatCodecGuiRun,
    ::testing::Values(
        RunCase{"DecodeCompletes", {"--run", "decode", "servername-e"}, {1}, u"", 0, ""},
        RunCase{"EncodeCompletes", {"--run", "encode", "servername-e"}, {},
                u"server_name_begin\tid=1\tname=[a]\tdesc=[]\tserver_name_end\r\n", 0, ""},
        RunCase{"MessagesOfACompletedRun", {"--run", "decode", "3"}, {5, 6}, u"", 0,
                "datcodec-gui: not 1\ndatcodec-gui: not 1\n"},
        RunCase{"NoInputFile", {"--run", "decode", "servername-e.dat"}, {}, u"", 1,
                "datcodec-gui: Cannot open servername-e.dat file\n"},
        RunCase{"EncodeEndsEarly", {"--run", "encode", "servername-e"}, {},
                u"server_name_begin\tid=1\tname=[a]\tserver_name_end\r\n", 1,
                "datcodec-gui: servername-e.txt line 1: tab field 5 is missing (the line has 4 tab fields, 5 are "
                "needed)\n"},
        RunCase{"HiddenTable", {"--run", "decode", "weapongrp"}, {}, u"", 2,
                "datcodec-gui: weapongrp.dat has no button in the window, which offers the seven name tables; "
                "convert it with datcodec\nUsage: datcodec-gui [FOLDER] [--run decode|encode TABLE]\n"}),
    [](const ::testing::TestParamInfo<RunCase>& info) { return std::string(info.param.name); });

}  // namespace
