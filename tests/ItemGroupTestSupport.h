#pragma once
// Helpers for the item group table tests: editing one field of a record line.
#include <string>

#include "TestSupport.h"

namespace datcodec::test {

// `line` with the tab field whose key is the key of `field` (the text before
// "=") replaced by `field`. The key must be there.
inline std::u16string withField(std::u16string line, const std::u16string& field) {
  const std::u16string key = field.substr(0, field.find(u'=') + 1);
  const size_t at = line.find(u"\t" + key);
  if (at == std::u16string::npos) {
    ADD_FAILURE() << "no field " << toUtf8(key);
    return line;
  }
  const size_t end = line.find_first_of(u"\t\r", at + 1);
  line.replace(at + 1, end - at - 1, field);
  return line;
}

inline std::u16string withFields(std::u16string line, std::initializer_list<std::u16string> fields) {
  for (const std::u16string& f : fields) line = withField(std::move(line), f);
  return line;
}

// `line` without the tab field whose key is `key` (given without "=").
inline std::u16string withoutField(std::u16string line, const std::u16string& key) {
  const size_t at = line.find(u"\t" + key + u"=");
  if (at == std::u16string::npos) {
    ADD_FAILURE() << "no field " << toUtf8(key);
    return line;
  }
  const size_t end = line.find_first_of(u"\t\r", at + 1);
  line.erase(at, end - at);
  return line;
}

}  // namespace datcodec::test
