// Every table's encode run on arbitrary bytes as its .txt, read through the text
// file reader (byte 0 picks the table and code page).
#include "fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return datcodec::fuzz::fuzzOne(datcodec::fuzz::Target::Encode, data, size);
}
