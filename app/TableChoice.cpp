#include "TableChoice.h"

namespace datcodec::window {
namespace {

struct RadioChoice {
  int id;
  TableKind kind;
};

// The kinds do not follow the ids: 1007 and 1010 choose 10 and 11, and 1011 to
// 1014 choose 6 to 9.
constexpr RadioChoice kChoices[] = {
    {1001, 1}, {1002, 2}, {1003, 3}, {1004, 4},  {1005, 5},  {1011, 6},  {1012, 7},
    {1013, 8}, {1014, 9}, {1007, 10}, {1010, 11}, {1015, 12}, {1016, 13},
};

}  // namespace

TableKind kindOfRadio(int id) {
  for (const RadioChoice& choice : kChoices) {
    if (choice.id == id) return choice.kind;
  }
  return kNothingChosen;
}

int radioOfKind(TableKind kind) {
  for (const RadioChoice& choice : kChoices) {
    if (choice.kind == kind) return choice.id;
  }
  return 0;
}

}  // namespace datcodec::window
