#pragma once
#include "core/Text.h"

namespace datcodec {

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
};

}  // namespace datcodec
