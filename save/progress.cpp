#include "save/progress.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "os/files.h"
#include "os/saved_file.h"

namespace tulmerok {

namespace {

constexpr std::size_t kFieldCount = 9;

// A real save is about 30 bytes; anything this large is damaged, and capping the
// read keeps a stray huge file from stalling "Davam".
constexpr std::size_t kMaxFileBytes = std::size_t{1} << 20;

// A plain run of ASCII digits up to kRecordBound; anything else is damage.
std::optional<Int> oxu_eded(std::string_view field) {
  if (field.empty()) return std::nullopt;
  Int value = 0;
  for (char c : field) {
    if (c < '0' || c > '9') return std::nullopt;
    // value <= kRecordBound here, so this cannot overflow; leading zeros pass.
    value = value * 10 + (c - '0');
    if (value > kRecordBound) return std::nullopt;
  }
  return value;
}

} // namespace

std::string fayl_formasi(const Veri& veri) {
  std::string out;
  for (Int value : veri.fields()) {
    out += std::to_string(value);
    out += '-';
  }
  return out;
}

Veri oxu_metn(std::string_view text) {
  // Editors often end a file with a line end; the game itself never writes one.
  if (text.ends_with("\r\n")) {
    text.remove_suffix(2);
  } else if (text.ends_with('\n')) {
    text.remove_suffix(1);
  }
  std::size_t fields = 1;
  for (char c : text) fields += c == '-' ? 1 : 0;
  if (fields <= kFieldCount) return kDefaultRecord;

  // Drop the first `extra` empty fields, keep the rest; a tenth kept field means
  // there were too few empty ones to drop.
  std::size_t extra = fields - kFieldCount;
  std::array<std::string_view, kFieldCount> kept;
  std::size_t kept_count = 0;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = std::min(text.find('-', start), text.size());
    const std::string_view field = text.substr(start, end - start);
    if (field.empty() && extra > 0) {
      --extra;
    } else {
      if (kept_count == kFieldCount) return kDefaultRecord;
      kept[kept_count++] = field;
    }
    if (end == text.size()) break;
    start = end + 1;
  }

  std::array<Int, kFieldCount> values{};
  for (std::size_t i = 0; i < kFieldCount; ++i) {
    const auto value = oxu_eded(kept[i]);
    if (!value) return kDefaultRecord;
    values[i] = *value;
  }
  return Veri::from(values);
}

bool saxla(const Veri& veri, const std::string& path) {
  // A negative or oversized value would read back as the default record, so
  // keep the old save rather than replace it with one that cannot be continued.
  for (Int value : veri.fields()) {
    if (value < 0 || value > kRecordBound) return false;
  }
  // Never a partly written save.txt, even when the game dies mid-save.
  if (!os::replace_file(path, fayl_formasi(veri))) return false;
  os::keep_saved_file(path);
  return true;
}

Veri davam(const std::string& path) {
  const auto text = os::read_regular_file(path, kMaxFileBytes);
  return text ? oxu_metn(*text) : kDefaultRecord;
}

} // namespace tulmerok
