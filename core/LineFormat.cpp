#include "core/LineFormat.h"

#include <stdexcept>

#include "core/Numbers.h"

namespace datcodec {

void formatLine(Text& out, TextView format, std::initializer_list<FormatArg> args) {
  const FormatArg* arg = args.begin();
  auto take = [&](FormatArg::Kind kind) -> const FormatArg& {
    if (arg == args.end()) throw std::logic_error("line format: too few arguments");
    if (arg->kind() != kind) throw std::logic_error("line format: argument of the wrong kind");
    return *arg++;
  };
  size_t i = 0;
  while (i < format.size()) {
    const size_t pct = format.find(u'%', i);
    if (pct == TextView::npos) {
      out.append(format.substr(i));
      break;
    }
    out.append(format.substr(i, pct - i));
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

}  // namespace datcodec
