#pragma once
// Text as the converters see it: UTF-16 code units, as in the text files.
#include <cstdint>
#include <string>
#include <string_view>

namespace datcodec {

using Text = std::u16string;
using TextView = std::u16string_view;

// The longest text held at once, in UTF-16 units (64 MiB): the longest line a
// text file may have, and so the longest string a table's decoding writes.
inline constexpr size_t kLongestText = size_t{1} << 25;

// Widens plain ASCII (file names, keys, messages) to text.
Text widen(std::string_view ascii);

// Appends ASCII to text without a temporary.
void appendAscii(Text& out, std::string_view ascii);

// The first unit of [p, end) that is `c`, or `end`. Eight units a step where
// the processor has the vector instructions for it.
const char16_t* findUnit(const char16_t* p, const char16_t* end, char16_t c);

// `text` with every " = " made "=", scanning left to right, into `out`.
void collapseSpacedEquals(TextView text, Text& out);

// UTF-16 to UTF-8 for terminals and logs; a lone surrogate becomes U+FFFD.
std::string toUtf8(TextView text);

// UTF-8 to UTF-16; malformed sequences become U+FFFD.
Text fromUtf8(std::string_view utf8);
// The same into `out`, replacing what it held (and keeping its room).
void fromUtf8(std::string_view utf8, Text& out);

}  // namespace datcodec
