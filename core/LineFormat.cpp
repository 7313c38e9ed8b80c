#include "core/LineFormat.h"

#include <stdexcept>
#include <string>

#include "core/Numbers.h"

namespace datcodec {
namespace {

// The values in order; `fieldOf(i)` is the tab field value i names, or 0 when
// values name none.
template <class Arg, class ValueOf, class FieldOf>
void formatValues(Text& out, TextView format, std::initializer_list<Arg> args, ValueOf valueOf, FieldOf fieldOf) {
  const Arg* arg = args.begin();
  int field = 1;
  auto take = [&](FormatArg::Kind kind) -> const FormatArg& {
    if (arg == args.end()) throw std::logic_error("line format: too few arguments");
    const FormatArg& value = valueOf(*arg);
    if (value.kind() != kind) throw std::logic_error("line format: argument of the wrong kind");
    const int named = fieldOf(*arg);
    if (named != 0 && named != field) {
      throw std::logic_error("line format: the value for tab field " + std::to_string(named) + " stands at tab field " +
                             std::to_string(field));
    }
    ++arg;
    return value;
  };
  auto appendLiteral = [&](TextView literal) {
    for (const char16_t c : literal) field += c == u'\t' ? 1 : 0;
    out.append(literal);
  };
  size_t i = 0;
  while (i < format.size()) {
    const size_t pct = format.find(u'%', i);
    if (pct == TextView::npos) {
      appendLiteral(format.substr(i));
      break;
    }
    appendLiteral(format.substr(i, pct - i));
    const TextView rest = format.substr(pct + 1);
    if (rest.starts_with(u"d")) {
      appendInt(out, take(FormatArg::Kind::Int).integer());
      i = pct + 2;
    } else if (rest.starts_with(u"s")) {
      out.append(take(FormatArg::Kind::Text).text());
      i = pct + 2;
    } else if (rest.starts_with(u"f")) {
      appendFixed(out, take(FormatArg::Kind::Real).real(), 6);
      i = pct + 2;
    } else if (rest.starts_with(u".0f")) {
      appendFixed(out, take(FormatArg::Kind::Real).real(), 0);
      i = pct + 4;
    } else if (rest.starts_with(u".2f")) {
      appendFixed(out, take(FormatArg::Kind::Real).real(), 2);
      i = pct + 4;
    } else if (rest.starts_with(u"08X")) {
      appendHex8(out, static_cast<uint32_t>(take(FormatArg::Kind::Int).integer()));
      i = pct + 4;
    } else if (rest.starts_with(u"%")) {
      out.push_back(u'%');
      i = pct + 2;
    } else {
      throw std::logic_error("line format: unknown conversion");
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
