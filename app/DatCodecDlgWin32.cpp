#include "DatCodecDlgWin32.h"

#include <commctrl.h>

#include <string>
#include <utility>

#include "DialogTemplate.h"

namespace {

using namespace datcodec::window;

constexpr int kIconId = 128;

// The wide text of the controls and boxes; UTF-16 either way.
std::wstring wide(datcodec::TextView text) { return std::wstring(text.begin(), text.end()); }

std::wstring wide(std::string_view utf8) { return wide(datcodec::fromUtf8(utf8)); }

// Decode and Encode stay plain push buttons: the dialog manager would make the
// one with the focus the default button and draw its frame. Enter still
// presses the push button that has the focus.
LRESULT CALLBACK plainPushButton(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
  switch (message) {
    case BM_SETSTYLE:
      if ((wParam & BS_TYPEMASK) == BS_DEFPUSHBUTTON) wParam = (wParam & ~BS_TYPEMASK) | BS_PUSHBUTTON;
      break;
    case WM_GETDLGCODE: {
      LRESULT code = DefSubclassProc(hwnd, message, wParam, lParam);
      if (GetFocus() == hwnd) code = (code & ~DLGC_UNDEFPUSHBUTTON) | DLGC_DEFPUSHBUTTON;
      return code;
    }
    case WM_NCDESTROY:
      RemoveWindowSubclass(hwnd, plainPushButton, 0);
      break;
    default:
      break;
  }
  return DefSubclassProc(hwnd, message, wParam, lParam);
}

// Boxes that close themselves: a hook on the thread sees the box being
// activated, and a timer presses its OK button. Timers come after painting in
// the box's message loop, so the box has been drawn by then.
struct BoxCloser {
  HHOOK hook = nullptr;
  HWND owner = nullptr;
  HWND box = nullptr;
  UINT_PTR timer = 0;
};
thread_local BoxCloser boxCloser;

void CALLBACK pressOk(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  if (boxCloser.box != nullptr) SendMessageW(boxCloser.box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

LRESULT CALLBACK watchForBox(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE && boxCloser.box == nullptr && reinterpret_cast<HWND>(wParam) != boxCloser.owner) {
    boxCloser.box = reinterpret_cast<HWND>(wParam);
    boxCloser.timer = SetTimer(nullptr, 0, USER_TIMER_MINIMUM, pressOk);
  }
  return CallNextHookEx(boxCloser.hook, code, wParam, lParam);
}

}  // namespace

void showMessageBox(HWND owner, BoxIcon icon, datcodec::TextView text, bool closeItself) {
  const BoxCloser outer = boxCloser;
  if (closeItself) {
    boxCloser = {SetWindowsHookExW(WH_CBT, watchForBox, nullptr, GetCurrentThreadId()), owner, nullptr, 0};
  }
  MessageBoxW(owner, wide(text).c_str(), wide(kApplicationTitle).c_str(),
              MB_OK | (icon == BoxIcon::Error ? MB_ICONERROR : MB_ICONWARNING));
  if (closeItself) {
    if (boxCloser.hook != nullptr) UnhookWindowsHookEx(boxCloser.hook);
    if (boxCloser.timer != 0) KillTimer(nullptr, boxCloser.timer);
    boxCloser = outer;
  }
}

namespace {

// The application icon at the system's size for `width` and `height` (shared:
// the system frees it with the program).
HICON loadIcon(int width, int height) {
  return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kIconId), IMAGE_ICON,
                                       GetSystemMetrics(width), GetSystemMetrics(height), LR_SHARED));
}

}  // namespace

CDatCodecDlg::CDatCodecDlg(std::filesystem::path folder)
    : icon_(loadIcon(SM_CXICON, SM_CYICON)),
      smallIcon_(loadIcon(SM_CXSMICON, SM_CYSMICON)),
      logic_(*this, std::move(folder)) {}

CDatCodecDlg::~CDatCodecDlg() {
  if (hwnd_ != nullptr && !modal_) DestroyWindow(hwnd_);
}

INT_PTR CDatCodecDlg::doModal(HWND parent) {
  modal_ = true;
  const INT_PTR result = DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kDialogTemplateId), parent,
                                         dialogProc, reinterpret_cast<LPARAM>(this));
  hwnd_ = progress_ = status_ = nullptr;
  modal_ = false;
  return result;
}

HWND CDatCodecDlg::create(HWND parent) {
  if (hwnd_ != nullptr) return hwnd_;
  HWND hwnd = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kDialogTemplateId), parent, dialogProc,
                                 reinterpret_cast<LPARAM>(this));
  if (hwnd != nullptr) ShowWindow(hwnd, SW_SHOW);
  return hwnd;
}

void CDatCodecDlg::end(INT_PTR result) {
  if (hwnd_ != nullptr) EndDialog(hwnd_, result);
}

INT_PTR CALLBACK CDatCodecDlg::dialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrW(hwnd, DWLP_USER, lParam);
    reinterpret_cast<CDatCodecDlg*>(lParam)->hwnd_ = hwnd;
  }
  auto* self = reinterpret_cast<CDatCodecDlg*>(GetWindowLongPtrW(hwnd, DWLP_USER));
  if (self == nullptr) return FALSE;
  const INT_PTR handled = self->handle(message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(hwnd, DWLP_USER, 0);
    self->hwnd_ = self->progress_ = self->status_ = nullptr;
  }
  return handled;
}

void CDatCodecDlg::initialise() {
  SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
  SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_));
  progress_ = GetDlgItem(hwnd_, kProgressBarId);
  status_ = GetDlgItem(hwnd_, kStatusLineId);
  SendMessageW(progress_, PBM_SETRANGE32, 0, 100);
  for (const ControlTemplate& control : mainDialog().controls) {
    if (control.kind == ControlKind::PushButton) SetWindowSubclass(this->control(control.id), plainPushButton, 0, 0);
  }
  if (whenOpen_) PostMessageW(hwnd_, kCallWhenOpen, 0, 0);
}

// The application icon in the middle of the client area of the minimised window.
bool CDatCodecDlg::paintMinimised() {
  if (!IsIconic(hwnd_)) return false;
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(hwnd_, &paint);
  SendMessageW(hwnd_, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  RECT client;
  GetClientRect(hwnd_, &client);
  const int x = (client.right - client.left - GetSystemMetrics(SM_CXICON) + 1) / 2;
  const int y = (client.bottom - client.top - GetSystemMetrics(SM_CYICON) + 1) / 2;
  DrawIcon(dc, x, y, icon_);
  EndPaint(hwnd_, &paint);
  return true;
}

INT_PTR CDatCodecDlg::handle(UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      initialise();
      return TRUE;  // the system sets the focus
    case kCallWhenOpen:
      if (auto then = std::exchange(whenOpen_, nullptr)) then(*this);
      return TRUE;
    case WM_PAINT:
      return paintMinimised() ? TRUE : FALSE;
    case WM_QUERYDRAGICON:
      return reinterpret_cast<INT_PTR>(icon_);
    case WM_CLOSE:
      // The close box ends the window with 0; during a run it is input like any other.
      if (!running_) end(0);
      return TRUE;
    case WM_COMMAND: {
      // Input that a box shown during a run lets through reaches the window
      // only afterwards, and is dropped.
      if (running_) return TRUE;
      const int id = LOWORD(wParam);
      const int code = HIWORD(wParam);
      if (id == IDOK || id == IDCANCEL) {
        // Enter and Esc: the dialog's standard handling ends it.
        end(id);
        return TRUE;
      }
      if (code != BN_CLICKED) return FALSE;
      const ControlTemplate* control = findControl(id);
      if (control == nullptr) return FALSE;
      if (control->kind == ControlKind::AutoRadioButton) {
        logic_.clickRadio(id);
        showChecks();
      } else if (control->kind == ControlKind::PushButton) {
        logic_.clickButton(id);
      }
      return TRUE;
    }
    default:
      return FALSE;
  }
}

// The radio buttons show the checks of the template's two groups as the
// window's logic holds them. A checked auto radio button unchecks the others
// of what the system takes for its group, and for the last group of this
// template that runs on past the last control into the first one; so the
// buttons are set here as plain radio buttons, which leave their neighbours
// alone, and are auto radio buttons again afterwards.
void CDatCodecDlg::showChecks() {
  for (const ControlTemplate& control : mainDialog().controls) {
    if (control.kind != ControlKind::AutoRadioButton) continue;
    const UINT state = logic_.isChecked(control.id) ? BST_CHECKED : BST_UNCHECKED;
    if (IsDlgButtonChecked(hwnd_, control.id) == state) continue;
    HWND button = this->control(control.id);
    SetWindowLongW(button, GWL_STYLE, (GetWindowLongW(button, GWL_STYLE) & ~BS_TYPEMASK) | BS_RADIOBUTTON);
    SendMessageW(button, BM_SETCHECK, state, 0);
    SetWindowLongW(button, GWL_STYLE, (GetWindowLongW(button, GWL_STYLE) & ~BS_TYPEMASK) | BS_AUTORADIOBUTTON);
  }
}

std::optional<datcodec::RunOutcome> CDatCodecDlg::clickThrough(Direction direction, datcodec::TableKind kind) {
  const Clicks clicks = clicksFor(direction, kind);
  HWND radio = control(clicks.radio);
  HWND button = control(clicks.button);
  if (radio == nullptr || button == nullptr) return std::nullopt;
  SendMessageW(radio, BM_CLICK, 0, 0);
  SendMessageW(button, BM_CLICK, 0, 0);
  return logic_.lastRun();
}

void CDatCodecDlg::drawProgress(int percent) { SendMessageW(progress_, PBM_SETPOS, static_cast<WPARAM>(percent), 0); }

void CDatCodecDlg::drawStatus(datcodec::TextView text) { SetWindowTextW(status_, wide(text).c_str()); }

void CDatCodecDlg::showBox(datcodec::TextView text, BoxIcon icon, bool closeItself) {
  showMessageBox(hwnd_, icon, text, closeItself);
}

void CDatCodecDlg::runStarting() { running_ = true; }

void CDatCodecDlg::runEnded() {
  // What arrived since the last look is dropped too.
  keepDrawn();
  running_ = false;
}

void CDatCodecDlg::keepDrawn() {
  // Takes in what the display and the user sent (nothing is removed here),
  // drops the keys and clicks among it, then paints whatever needs it: the
  // controls just changed and anything uncovered meanwhile.
  MSG message;
  PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
  while (PeekMessageW(&message, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
  }
  while (PeekMessageW(&message, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
  }
  while (PeekMessageW(&message, nullptr, WM_NCMOUSEMOVE, WM_NCXBUTTONDBLCLK, PM_REMOVE)) {
  }
  if (hwnd_ == nullptr) return;
  // A themed progress bar moves to a new position in steps on a timer of its own.
  while (PeekMessageW(&message, progress_, WM_TIMER, WM_TIMER, PM_REMOVE)) DispatchMessageW(&message);
  RedrawWindow(hwnd_, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}
