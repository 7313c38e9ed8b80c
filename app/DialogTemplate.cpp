/*
 * Holds the main window's layout as constant data and answers lookups over it. kControls lists
 * every control in template order, kMainDialog wraps it with the frame settings, and mainDialog
 * hands that object out. findControl searches the same array by id, and radioGroups walks it once,
 * splitting the radio buttons into groups at each control marked kGroupStart. The order of
 * kControls therefore matters: moving a row can change which group its radio buttons fall into.
 */
#include "DialogTemplate.h"

namespace datcodec::window {
namespace {

using enum ControlKind;

// The seven shown radio buttons stand in two columns inside the group box; the
// six hidden ones lie stacked at the lower right, beside the status line.
constexpr ControlTemplate kControls[] = {
    {kDecodeButtonId, PushButton, "Decode", {35, 87, 50, 12}, kTabStop, "decodeButton"},
    {kEncodeButtonId, PushButton, "Encode", {94, 87, 50, 12}, kTabStop, "encodeButton"},
    {1001, AutoRadioButton, "itemname-e.dat", {13, 13, 66, 10}, 0, "itemNameRadio"},
    {1002, AutoRadioButton, "npcname-e.dat", {100, 13, 63, 10}, 0, "npcNameRadio"},
    {1003, AutoRadioButton, "servername-e.dat", {13, 28, 71, 10}, 0, "serverNameRadio"},
    {1004, AutoRadioButton, "skillname-e.dat", {100, 28, 62, 10}, 0, "skillNameRadio"},
    {1011, AutoRadioButton, "etcitemgrp.dat", {113, 113, 74, 10}, kHidden, "etcItemGroupRadio"},
    {1012, AutoRadioButton, "weapongrp.dat", {123, 113, 64, 10}, kHidden, "weaponGroupRadio"},
    {1013, AutoRadioButton, "npcgrp.dat", {113, 113, 74, 10}, kHidden, "npcGroupRadio"},
    {1014, AutoRadioButton, "armorgrp-fc.dat", {122, 113, 65, 10}, kHidden, "armorGroupRadio"},
    {1005, AutoRadioButton, "questname-e.dat", {13, 44, 70, 10}, 0, "questNameRadio"},
    {kNoId, GroupBox, "File format", {0, 3, 186, 78}, 0, "fileFormatBox"},
    {kProgressBarId, ProgressBar, "", {0, 102, 186, 6}, 0, "progressBar"},
    {kStatusLineId, StaticText, "", {14, 115, 73, 8}, kLeftAligned | kGroupStart, "statusLine"},
    {1007, AutoRadioButton, "skillgrp.dat", {138, 113, 49, 10}, kHidden, "skillGroupRadio"},
    {1010, AutoRadioButton, "chargrp-fc.dat", {114, 113, 73, 10}, kHidden, "charGroupRadio"},
    {1015, AutoRadioButton, "staticobject-e.dat", {100, 44, 73, 10}, 0, "staticObjectRadio"},
    {1016, AutoRadioButton, "systemmsg-e.dat", {13, 60, 69, 10}, 0, "systemMessageRadio"},
};

// Width and height are in dialog units, like the control rectangles; `controls` becomes a span
// over all 18 rows of kControls, so adding a row needs no change here.
constexpr DialogTemplate kMainDialog{
    .id = kDialogTemplateId,
    .caption = kApplicationTitle,
    .width = 187,
    .height = 124,
    .fontName = "MS Shell Dlg",
    .fontPoints = 9,
    .systemMenu = true,
    .minimizeBox = true,
    .fixedSize = true,
    .centred = true,
    .taskBar = true,
    .controls = kControls,
};

}  // namespace

// The object is constexpr with static storage, so the returned reference stays valid for the whole
// program.
const DialogTemplate& mainDialog() { return kMainDialog; }

const ControlTemplate* findControl(int id) {
  // The group box carries kNoId, so without this check a lookup of kNoId would return the group
  // box instead of null.
  if (id == kNoId) return nullptr;
  // A linear search over 18 rows; ids other than kNoId are unique, so the first match is the only
  // one.
  for (const ControlTemplate& control : kControls) {
    if (control.id == id) return &control;
  }
  return nullptr;
}

std::vector<std::vector<int>> radioGroups() {
  // Starts with one empty group so that radio buttons before any group-start control land in the
  // first group.
  std::vector<std::vector<int>> groups(1);
  for (const ControlTemplate& control : kControls) {
    // A new group opens only when the current one already holds a button, so leading or repeated
    // group starts make no empty groups. The start need not be a radio button: here the status
    // line (1009) carries kGroupStart, giving {1001…1005} (nine buttons, hidden ones included) and
    // {1007, 1010, 1015, 1016}.
    if (control.has(kGroupStart) && !groups.back().empty()) groups.emplace_back();
    if (control.kind == AutoRadioButton) groups.back().push_back(control.id);
  }
  // Drops a trailing empty group; with no radio buttons at all the result is an empty list.
  if (groups.back().empty()) groups.pop_back();
  return groups;
}

}  // namespace datcodec::window
