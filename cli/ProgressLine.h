#pragma once
// The progress line the command line draws on a terminal:
//   "servername-e [##########..........]  50% Decoding..."
// made to fit the terminal's width, so that it never wraps onto a second line.
#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

namespace datcodec {

// `columns` is the terminal's width, 0 when unknown. The line is at most
// columns - 1 characters long (a line that fills the last column wraps on some
// terminals); the bar shrinks first, down to 10 cells, then goes, then the line
// is cut.
inline std::string progressLine(std::string_view label, int percent, std::string_view status, int columns) {
  constexpr int kWidest = 30;
  constexpr int kNarrowest = 10;
  char number[8];
  std::snprintf(number, sizeof number, "%3d%%", std::clamp(percent, 0, 100));
  const std::string tail = std::string(" ") + number + (status.empty() ? "" : " ") + std::string(status);
  // Room is kept for the longest status ("Restoring..."), so that the bar keeps
  // its width when the status changes.
  constexpr size_t kLongestStatus = 12;
  const size_t statusRoom = std::max(status.size(), kLongestStatus) - status.size();
  const int fixed = static_cast<int>(label.size() + tail.size() + statusRoom) + 3;  // " [" and "]"
  const int room = columns > 1 ? columns - 1 : fixed + kWidest;
  const int width = std::min(kWidest, room - fixed);
  std::string line(label);
  if (width >= kNarrowest) {
    const int filled = std::clamp(percent, 0, 100) * width / 100;
    line += " [";
    line.append(static_cast<size_t>(filled), '#');
    line.append(static_cast<size_t>(width - filled), '.');
    line += "]";
  }
  line += tail;
  if (columns > 1 && line.size() > static_cast<size_t>(columns - 1)) line.resize(static_cast<size_t>(columns - 1));
  return line;
}

}  // namespace datcodec
