#pragma once
// Which table each radio button of the window chooses, as the dispatch rows
// say; the selection before the first click stays the window's own.
#include "tables/Tables.h"

namespace datcodec::window {

// The selection before the first radio click: no table.
inline constexpr TableKind kNothingChosen = 0;

// The kind the radio button `id` chooses; kNothingChosen when `id` is none of them.
TableKind kindOfRadio(int id);
// The radio button that chooses `kind`; 0 when none does.
int radioOfKind(TableKind kind);

}  // namespace datcodec::window
