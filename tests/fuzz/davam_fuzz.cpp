// Feeds arbitrary bytes to the save-file reader: it must never crash, read past
// the data, or return a record that would not survive another save and read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "save/progress.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tulmerok;
  const Veri veri = parse_record(std::string_view(reinterpret_cast<const char*>(data), size));
  if (veri == kDefaultRecord) return 0;
  for (Int value : veri.fields()) {
    if (value < 0 || value > kRecordBound) std::abort();
  }
  if (parse_record(record_text(veri)) != veri) std::abort();
  return 0;
}
