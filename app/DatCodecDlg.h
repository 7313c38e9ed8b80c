#pragma once
// The main window on Qt: draws dialog template 102 and forwards its clicks to
// WindowLogic, which holds the selection, runs the tables and reports to the
// controls through the drawing operations below.
#include <QDialog>
#include <QIcon>
#include <filesystem>
#include <optional>

#include "WindowLogic.h"

class QLabel;
class QProgressBar;

// A modal box captioned with the application title, with `text` and one OK
// button; returns when it has been closed. With `closeItself` it closes on its
// own once it is on the screen.
void showMessageBox(QWidget* parent, bool error, const QString& text, bool closeItself);

class CDatCodecDlg : public QDialog, private datcodec::window::WindowSurface {
  Q_OBJECT

 public:
  // The caption of the window and of every box it shows.
  static QString applicationTitle();
  // The dynamic property that holds each control's id from the template.
  static constexpr const char* kControlIdProperty = "controlId";

  // The runs read and write their fixed file names in `folder` (by default the
  // process's current directory, whatever it is at the time of the click).
  explicit CDatCodecDlg(std::filesystem::path folder = ".", QWidget* parent = nullptr);
  ~CDatCodecDlg() override;

  // The control with template id `id`, or nullptr.
  QWidget* control(int id) const;

  // The table of the radio button clicked last; 0 before the first click.
  datcodec::TableKind selectedKind() const { return logic_.selectedKind(); }
  datcodec::window::WindowLogic& logic() { return logic_; }

  // Clicks, through the widgets, the radio button of `kind` and then Decode or
  // Encode, as a user would; returns how the run ended.
  std::optional<datcodec::RunOutcome> clickThrough(datcodec::window::Direction direction, datcodec::TableKind kind);

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  class InputDiscarder;

  void createControls();

  // WindowSurface
  void drawProgress(int percent) override;
  void drawStatus(datcodec::TextView text) override;
  void showBox(datcodec::TextView text, datcodec::window::BoxIcon icon, bool closeItself) override;
  void runStarting() override;
  void runEnded() override;
  void keepDrawn() override;

  QIcon icon_;
  QProgressBar* progress_ = nullptr;
  QLabel* status_ = nullptr;
  InputDiscarder* discarder_ = nullptr;
  datcodec::window::WindowLogic logic_;
  bool centred_ = false;
};
