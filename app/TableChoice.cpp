/*
 * Converts between radio-button ids and table kinds through the dispatch rows; unknown input gives
 * kNothingChosen or 0.
 */
#include "TableChoice.h"

namespace datcodec::window {

TableKind kindOfRadio(int id) {
  for (const TableSpec& row : tableDispatch()) {
    if (row.radioId == id) return row.kind;
  }
  return kNothingChosen;
}

int radioOfKind(TableKind kind) {
  const TableSpec* row = findTable(kind);
  return row == nullptr ? 0 : row->radioId;
}

}  // namespace datcodec::window
