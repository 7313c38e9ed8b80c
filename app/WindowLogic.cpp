#include "WindowLogic.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "DialogTemplate.h"
#include "TableChoice.h"

namespace datcodec::window {
namespace {

// The one call into the dispatch: the run of `kind` in `direction`, or nullopt
// when the dispatch has nothing to run for it.
std::optional<RunOutcome> runKind(Direction direction, TableKind kind, const std::filesystem::path& folder,
                                  ConversionReporter& reporter, const CodePage& codePage) {
  return direction == Direction::Decode ? decodeKind(kind, folder, reporter, codePage)
                                       : encodeKind(kind, folder, reporter, codePage);
}

}  // namespace

WindowLogic::WindowLogic(WindowSurface& surface, std::filesystem::path folder)
    : surface_(surface),
      folder_(std::move(folder)),
      codePage_(CodePage::open(CodePage::kDefaultName)),
      kind_(kNothingChosen),
      groups_(radioGroups()),
      checked_(groups_.size(), 0) {}

WindowLogic::~WindowLogic() = default;

void WindowLogic::clickRadio(int id) {
  for (size_t g = 0; g < groups_.size(); ++g) {
    if (std::find(groups_[g].begin(), groups_[g].end(), id) == groups_[g].end()) continue;
    checked_[g] = id;
    kind_ = kindOfRadio(id);
    return;
  }
}

bool WindowLogic::isChecked(int radioId) const {
  return radioId != 0 && std::find(checked_.begin(), checked_.end(), radioId) != checked_.end();
}

void WindowLogic::clickButton(int id) {
  if (id == kDecodeButtonId) lastRun_ = run(Direction::Decode);
  else if (id == kEncodeButtonId) lastRun_ = run(Direction::Encode);
}

std::optional<RunOutcome> WindowLogic::run(Direction direction) {
  if (kind_ == kNothingChosen) return std::nullopt;
  surface_.runStarting();
  std::optional<RunOutcome> outcome;
  try {
    outcome = runKind(direction, kind_, folder_, *this, *codePage_);
  } catch (const std::exception& e) {
    // An error the run did not report itself ends it; the window stays usable.
    ShowError(fromUtf8(e.what()));
    outcome = RunOutcome::Ended;
  } catch (...) {
    ShowError(u"The run ended with an unknown error");
    outcome = RunOutcome::Ended;
  }
  // A run that ended early leaves the status line as it was but not the bar,
  // so that the window does not look busy.
  if (outcome == RunOutcome::Ended) SetProgress(0);
  surface_.runEnded();
  return outcome;
}

void WindowLogic::SetProgress(int percent) {
  if (percent == shownProgress_) return;
  shownProgress_ = percent;
  surface_.drawProgress(percent);
  surface_.keepDrawn();
}

void WindowLogic::SetStatusText(TextView text) {
  surface_.drawStatus(text);
  surface_.keepDrawn();
}

void WindowLogic::ShowMessage(TextView text) { showBox(text, BoxIcon::Message); }

void WindowLogic::ShowError(TextView text) { showBox(text, BoxIcon::Error); }

void WindowLogic::showBox(TextView text, BoxIcon icon) {
  if (echo_) echo_("datcodec-gui: " + toUtf8(text));
  surface_.showBox(text, icon, static_cast<bool>(echo_));
}

Clicks clicksFor(Direction direction, TableKind kind) {
  return {radioOfKind(kind), direction == Direction::Decode ? kDecodeButtonId : kEncodeButtonId};
}

}  // namespace datcodec::window
