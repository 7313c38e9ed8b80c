#include "core/LineFormat.h"

#include <cstring>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/Numbers.h"

namespace datcodec {
namespace {

// A format taken apart once: literal text, each followed by one conversion
// (or none, at the end and for "%%"), with the tab field it stands in.
enum class Conversion : uint8_t { None, Int, Text, Fixed6, Fixed0, Fixed2, Hex8 };
struct Piece {
  size_t from;    // the literal text's place in the format
  size_t length;
  Conversion conversion;
  int field;
};

std::vector<Piece> takeApart(TextView format) {
  std::vector<Piece> pieces;
  int field = 1;
  size_t i = 0;
  // The literal text from `from` to `to`, counting the tab fields it passes.
  auto literal = [&](size_t from, size_t to) {
    for (const char16_t c : format.substr(from, to - from)) field += c == u'\t' ? 1 : 0;
    return std::pair{from, to - from};
  };
  while (i < format.size()) {
    const size_t pct = format.find(u'%', i);
    if (pct == TextView::npos) {
      const auto [from, length] = literal(i, format.size());
      pieces.push_back({from, length, Conversion::None, field});
      break;
    }
    const TextView rest = format.substr(pct + 1);
    Conversion conversion = Conversion::None;
    size_t length = 2;
    if (rest.starts_with(u"d")) {
      conversion = Conversion::Int;
    } else if (rest.starts_with(u"s")) {
      conversion = Conversion::Text;
    } else if (rest.starts_with(u"f")) {
      conversion = Conversion::Fixed6;
    } else if (rest.starts_with(u".0f")) {
      conversion = Conversion::Fixed0;
      length = 4;
    } else if (rest.starts_with(u".2f")) {
      conversion = Conversion::Fixed2;
      length = 4;
    } else if (rest.starts_with(u"08X")) {
      conversion = Conversion::Hex8;
      length = 4;
    } else if (rest.starts_with(u"%")) {
      // "%%": the literal runs up to and including the first "%".
      const auto [from, literalLength] = literal(i, pct + 1);
      pieces.push_back({from, literalLength, Conversion::None, field});
      i = pct + 2;
      continue;
    } else {
      throw std::logic_error("line format: unknown conversion");
    }
    const auto [from, literalLength] = literal(i, pct);
    pieces.push_back({from, literalLength, conversion, field});
    i = pct + length;
  }
  return pieces;
}

// The pieces of the formats this thread used last. A format is known by its
// text, so a format that lives only for one call is never mistaken for another.
const std::vector<Piece>& piecesOf(TextView format) {
  struct Entry {
    Text format;
    std::vector<Piece> pieces;
  };
  thread_local Entry entries[8];
  thread_local size_t nextEntry = 0;
  for (Entry& entry : entries) {
    if (!entry.pieces.empty() && entry.format.size() == format.size() &&
        std::memcmp(entry.format.data(), format.data(), format.size() * sizeof(char16_t)) == 0) {
      return entry.pieces;
    }
  }
  Entry& entry = entries[nextEntry];
  std::vector<Piece> pieces = takeApart(format);
  entry.format.assign(format);
  entry.pieces = std::move(pieces);
  nextEntry = (nextEntry + 1) % std::size(entries);
  return entry.pieces;
}

// The values in order; `fieldOf(i)` is the tab field value i names, or 0 when
// values name none.
template <class Arg, class ValueOf, class FieldOf>
void formatValues(Text& out, TextView format, std::initializer_list<Arg> args, ValueOf valueOf, FieldOf fieldOf) {
  const Arg* arg = args.begin();
  for (const Piece& piece : piecesOf(format)) {
    out.append(format.data() + piece.from, piece.length);
    if (piece.conversion == Conversion::None) continue;
    if (arg == args.end()) throw std::logic_error("line format: too few arguments");
    const FormatArg& value = valueOf(*arg);
    const FormatArg::Kind kind = piece.conversion == Conversion::Text  ? FormatArg::Kind::Text
                                 : piece.conversion == Conversion::Int || piece.conversion == Conversion::Hex8
                                     ? FormatArg::Kind::Int
                                     : FormatArg::Kind::Real;
    if (value.kind() != kind) throw std::logic_error("line format: argument of the wrong kind");
    const int named = fieldOf(*arg);
    if (named != 0 && named != piece.field) {
      throw std::logic_error("line format: the value for tab field " + std::to_string(named) +
                             " stands at tab field " + std::to_string(piece.field));
    }
    ++arg;
    switch (piece.conversion) {
      case Conversion::Int:
        appendInt(out, value.integer());
        break;
      case Conversion::Text:
        out.append(value.text());
        break;
      case Conversion::Fixed6:
        appendFixed(out, value.real(), 6);
        break;
      case Conversion::Fixed0:
        appendFixed(out, value.real(), 0);
        break;
      case Conversion::Fixed2:
        appendFixed(out, value.real(), 2);
        break;
      case Conversion::Hex8:
        appendHex8(out, static_cast<uint32_t>(value.integer()));
        break;
      case Conversion::None:
        break;
    }
  }
  if (arg != args.end()) throw std::logic_error("line format: too many arguments");
}

}  // namespace

void formatLine(Text& out, TextView format, std::initializer_list<FormatArg> args) {
  formatValues(
      out, format, args, [](const FormatArg& a) -> const FormatArg& { return a; }, [](const FormatArg&) { return 0; });
}

void formatLine(Text& out, const LineLayout& line, std::initializer_list<FieldArg> args) {
  formatValues(
      out, line.format, args, [](const FieldArg& a) -> const FormatArg& { return a.value; },
      [](const FieldArg& a) { return a.field; });
}

}  // namespace datcodec
