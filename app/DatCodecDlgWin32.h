#pragma once
// The main window on Windows: dialog template 102 from the program's resources,
// run by a dialog procedure that forwards clicks to WindowLogic and draws what
// it asks for through the controls. One of the window's platform files.
#include <windows.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

#include "WindowLogic.h"

// A modal box captioned with the application title, with `text` and one OK
// button, owned by `owner` (may be null); returns when it has been closed. With
// `closeItself` it closes on its own once it has been drawn.
void showMessageBox(HWND owner, datcodec::window::BoxIcon icon, datcodec::TextView text, bool closeItself);

class CDatCodecDlg : private datcodec::window::WindowSurface {
 public:
  // Sent to the window once it is open; lParam is the function to call.
  static constexpr UINT kCallWhenOpen = WM_APP + 1;

  // The runs read and write their fixed file names in `folder` (by default the
  // process's current directory, whatever it is at the time of the click).
  explicit CDatCodecDlg(std::filesystem::path folder = ".");
  ~CDatCodecDlg() override;
  CDatCodecDlg(const CDatCodecDlg&) = delete;
  CDatCodecDlg& operator=(const CDatCodecDlg&) = delete;

  // Runs the window modally until it ends and returns how it ended: IDOK
  // (Enter), IDCANCEL (Esc), 0 (the close box), -1 when it could not be made.
  INT_PTR doModal(HWND parent = nullptr);
  // Makes the window and shows it without running it (the caller's message
  // loop drives it; it is destroyed with this object). Null when it cannot be made.
  HWND create(HWND parent = nullptr);

  // Calls `then` once, from the window's own message loop, as soon as the
  // window is open: before doModal or create.
  void whenOpen(std::function<void(CDatCodecDlg&)> then) { whenOpen_ = std::move(then); }
  // Ends a modal run of the window with `result`.
  void end(INT_PTR result);

  HWND hwnd() const { return hwnd_; }
  // The control with template id `id`, or null.
  HWND control(int id) const { return GetDlgItem(hwnd_, id); }
  HICON icon() const { return icon_; }

  // The table of the radio button clicked last; 0 before the first click.
  datcodec::TableKind selectedKind() const { return logic_.selectedKind(); }
  datcodec::window::WindowLogic& logic() { return logic_; }

  // Clicks the radio button of `kind` and then Decode or Encode, through the
  // controls as a user would; returns how the run ended.
  std::optional<datcodec::RunOutcome> clickThrough(datcodec::window::Direction direction, datcodec::TableKind kind);

 private:
  static INT_PTR CALLBACK dialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  INT_PTR handle(UINT message, WPARAM wParam, LPARAM lParam);
  void initialise();
  bool paintMinimised();
  void showChecks();

  // WindowSurface
  void drawProgress(int percent) override;
  void drawStatus(datcodec::TextView text) override;
  void showBox(datcodec::TextView text, datcodec::window::BoxIcon icon, bool closeItself) override;
  void runStarting() override;
  void runEnded() override;
  void keepDrawn() override;

  HICON icon_ = nullptr;       // the application icon, large
  HICON smallIcon_ = nullptr;  // and small
  datcodec::window::WindowLogic logic_;
  HWND hwnd_ = nullptr;
  HWND progress_ = nullptr;
  HWND status_ = nullptr;
  bool modal_ = false;
  bool running_ = false;  // a run is going on: input is dropped
  std::function<void(CDatCodecDlg&)> whenOpen_;
};
