#pragma once
// The main window: one fixed-size dialog with the table choice, Decode, Encode,
// a progress bar and a status line. A run happens inside the Decode or Encode
// click and reports to the window through ConversionReporter.
#include <QDialog>
#include <QIcon>
#include <filesystem>
#include <memory>

#include "core/CodePage.h"
#include "core/ConversionReporter.h"
#include "tables/Tables.h"

class QLabel;
class QProgressBar;

class CDatCodecDlg : public QDialog, public datcodec::ConversionReporter {
  Q_OBJECT

 public:
  // The caption of the window and of every box it shows.
  static QString applicationTitle();

  // The runs read and write their fixed file names in `folder` (by default the
  // process's current directory, whatever it is at the time of the click).
  explicit CDatCodecDlg(std::filesystem::path folder = ".", QWidget* parent = nullptr);
  ~CDatCodecDlg() override;

  // The table of the radio button clicked last; 0 before the first click.
  datcodec::TableKind selectedKind() const { return kind_; }

  void SetProgress(int percent) override;
  void SetStatusText(datcodec::TextView text) override;
  void ShowMessage(datcodec::TextView text) override;
  void ShowError(datcodec::TextView text) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void createControls();
  void OnDecode();
  void OnEncode();
  // Runs `run` on the selected table; an error escaping the run is shown in an
  // error box and the window stays usable.
  template <class Run>
  void runSelected(Run run);

  QIcon icon_;
  datcodec::TableKind kind_ = 0;
  QProgressBar* progress_ = nullptr;
  QLabel* status_ = nullptr;
  std::filesystem::path folder_;
  std::unique_ptr<datcodec::CodePage> codePage_;
  bool centred_ = false;
};
