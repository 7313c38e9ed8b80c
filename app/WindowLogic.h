#pragma once
// What the main window does, apart from drawing: the selection, what a click
// on a radio button, Decode or Encode does, and how a run's reports reach the
// controls. A front end creates its controls from the dialog template, forwards
// their clicks here and draws what it is asked to through WindowSurface.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/CodePage.h"
#include "core/ConversionReporter.h"
#include "tables/Tables.h"

namespace datcodec::window {

enum class Direction { Decode, Encode };

enum class BoxIcon { Message, Error };

// What the window's behaviour asks of a front end.
class WindowSurface {
 public:
  virtual ~WindowSurface() = default;
  // Shows `percent` on the progress bar.
  virtual void drawProgress(int percent) = 0;
  // Shows `text` on the status line.
  virtual void drawStatus(TextView text) = 0;
  // A modal box captioned with the application title, with `text` and one OK
  // button; returns when it has been closed. With `closeItself` it closes on
  // its own as soon as it has been shown.
  virtual void showBox(TextView text, BoxIcon icon, bool closeItself) = 0;
  // From runStarting to runEnded the window takes no input: what arrives is
  // discarded, not kept for later. Boxes shown meanwhile take input as usual.
  virtual void runStarting() = 0;
  virtual void runEnded() = 0;
  // During a run: brings everything drawn up to date, the changes just made
  // and anything uncovered since, and discards the input that has arrived.
  virtual void keepDrawn() = 0;
};

class WindowLogic final : public ConversionReporter {
 public:
  // The runs read and write their fixed file names in `folder`.
  WindowLogic(WindowSurface& surface, std::filesystem::path folder);
  ~WindowLogic() override;

  // A click on radio button `id`: checks it, unchecks the others of its group
  // and selects its table. Nothing else happens.
  void clickRadio(int id);
  // A click on Decode or Encode: runs the selected table, if any, and returns
  // when the run has ended. Other ids do nothing.
  void clickButton(int id);

  // The table of the radio button clicked last; kNothingChosen before the first click.
  TableKind selectedKind() const { return kind_; }
  bool isChecked(int radioId) const;
  // How the last click on Decode or Encode ended; nullopt when it ran nothing.
  std::optional<RunOutcome> lastRun() const { return lastRun_; }
  // The progress bar's value as shown.
  int shownProgress() const { return shownProgress_; }

  // Runs started from the command line: every box also goes to `echo` as one
  // line "datcodec-gui: TEXT" (UTF-8, without line end), and closes itself.
  void echoBoxesTo(std::function<void(const std::string&)> echo) { echo_ = std::move(echo); }

  // ConversionReporter: the bar is drawn only when its value changes.
  void SetProgress(int percent) override;
  void SetStatusText(TextView text) override;
  void ShowMessage(TextView text) override;
  void ShowError(TextView text) override;

 private:
  std::optional<RunOutcome> run(Direction direction);
  void showBox(TextView text, BoxIcon icon);

  WindowSurface& surface_;
  std::filesystem::path folder_;
  std::unique_ptr<CodePage> codePage_;
  TableKind kind_;
  std::vector<std::vector<int>> groups_;  // radio buttons by group
  std::vector<int> checked_;              // each group's checked button, 0 for none
  std::optional<RunOutcome> lastRun_;
  int shownProgress_ = 0;
  std::function<void(const std::string&)> echo_;
};

// The controls a run started from the command line clicks, in order: the
// table's radio button, then Decode or Encode.
struct Clicks {
  int radio;
  int button;
};
Clicks clicksFor(Direction direction, TableKind kind);

}  // namespace datcodec::window
