// The text file reader on arbitrary bytes (byte 0: options).
#include "fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return datcodec::fuzz::fuzzOne(datcodec::fuzz::Target::Text, data, size);
}
