#pragma once
// The body of every fuzz target: replay the input, and stop with a trap (which
// the fuzzer reports as a crash, keeping the input) when a property fails.
#include <cstdio>

#include "fuzz/Properties.h"

namespace datcodec::fuzz {

inline int fuzzOne(Target target, const uint8_t* data, size_t size) {
  const std::string failure = checkInput(target, data, size);
  if (!failure.empty()) {
    std::fprintf(stderr, "datcodec fuzz: property failed: %s\n", failure.c_str());
    __builtin_trap();
  }
  return 0;
}

}  // namespace datcodec::fuzz
