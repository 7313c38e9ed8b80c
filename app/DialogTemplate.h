#pragma once
// The main window's layout as data, dialog template 102: the window's caption,
// size and font, and every control in template order with its id, kind,
// caption, rectangle in dialog units and styles. Every front end draws the
// window from this; none of it knows a toolkit.
#include <span>
#include <string_view>
#include <vector>

namespace datcodec::window {

// The caption of the window and of every box it shows.
inline constexpr std::string_view kApplicationTitle = "Orvan .dat files decoder";

inline constexpr int kDialogTemplateId = 102;

// Control ids that the window's behaviour names.
inline constexpr int kNoId = -1;  // a control nothing refers to (the group box)
inline constexpr int kDecodeButtonId = 1000;
inline constexpr int kEncodeButtonId = 1006;
inline constexpr int kProgressBarId = 1008;
inline constexpr int kStatusLineId = 1009;

enum class ControlKind { PushButton, AutoRadioButton, GroupBox, ProgressBar, StaticText };

// Styles beyond a control's kind, as bits. A push button without `kDefaultButton`
// is a plain push button: the window has no default button.
enum ControlStyle : unsigned {
  kHidden = 1u << 0,      // laid out, never shown
  kGroupStart = 1u << 1,  // starts a new control group (radio buttons group by these)
  kTabStop = 1u << 2,
  kLeftAligned = 1u << 3,  // static text
};

struct DialogRect {
  int x, y, width, height;
};

struct ControlTemplate {
  int id;  // kNoId when nothing refers to the control
  ControlKind kind;
  std::string_view caption;
  DialogRect rect;
  unsigned styles;
  std::string_view name;  // what the control is, for front ends that name their widgets

  bool has(ControlStyle style) const { return (styles & style) != 0; }
};

struct DialogTemplate {
  int id;
  std::string_view caption;
  int width, height;  // dialog units
  std::string_view fontName;
  int fontPoints;
  // The frame: caption, system menu and minimise box, not resizable, centred on
  // the screen, shown in the task bar.
  bool systemMenu, minimizeBox, fixedSize, centred, taskBar;
  std::span<const ControlTemplate> controls;  // in template order
};

const DialogTemplate& mainDialog();

// The control with `id`, or nullptr.
const ControlTemplate* findControl(int id);

// The radio buttons by group, each group in template order. A group runs from
// one control that starts a group to the next; clicking a radio button unchecks
// only the others of its own group.
std::vector<std::vector<int>> radioGroups();

}  // namespace datcodec::window
