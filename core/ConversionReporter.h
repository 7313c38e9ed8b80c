#pragma once
#include <cstdint>
#include <string_view>

#include "core/Text.h"

namespace datcodec {

// Where a per-record message comes from: the record of a binary file (decode)
// or the line of a text file (encode), counted from 1.
struct RecordPlace {
  enum class Unit { Record, Line };
  std::string_view file;  // "servername-e.dat"
  Unit unit = Unit::Record;
  uint64_t number = 0;
};

// The only way a conversion run speaks to its caller (a window, a terminal, a test).
class ConversionReporter {
 public:
  virtual ~ConversionReporter() = default;
  // Percent of the run done, 0 to 100.
  virtual void SetProgress(int percent) = 0;
  // "Decoding...", "Restoring...", "Completed".
  virtual void SetStatusText(TextView text) = 0;
  // A message the user must see; the run goes on after it returns.
  virtual void ShowMessage(TextView text) = 0;
  // An error that ended the run (a missing field, an input/output error).
  // Front ends that show errors differently from messages override it.
  virtual void ShowError(TextView text) { ShowMessage(text); }
  // A message about one record or line; the text is the message alone. Front
  // ends that name the place override it; the window shows the text alone.
  virtual void ShowRecordMessage(const RecordPlace& place, TextView text) {
    static_cast<void>(place);
    ShowMessage(text);
  }
  // Advice about the input that changes nothing in the run ("the text reads as
  // UTF-8 but has no byte order mark"). Front ends that have room for it
  // override it; the window has none and ignores it.
  virtual void ShowWarning(std::string_view file, TextView text) {
    static_cast<void>(file);
    static_cast<void>(text);
  }
};

}  // namespace datcodec
