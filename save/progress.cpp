#include "save/progress.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "os/files.h"
#include "os/saved_file.h"
#include "save/number.h"

namespace tulmerok {

namespace {

constexpr std::size_t kFieldCount = 9;

// A real save is about 30 bytes; anything this large is damaged, and capping the
// read keeps a stray huge file from stalling "Davam".
constexpr std::size_t kMaxFileBytes = std::size_t{1} << 20;

} // namespace

std::string record_text(const Veri& veri) {
  std::string out;
  for (Int value : veri.fields()) {
    out += std::to_string(value);
    out += '-';
  }
  return out;
}

Veri parse_record(std::string_view text) {
  return read_record(text).value_or(kDefaultRecord);
}

std::optional<Veri> read_record(std::string_view text) {
  // Windows Notepad begins a UTF-8 file with a byte-order mark; the game never writes one.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  // Editors often end a file with a line end; the game itself never writes one.
  if (text.ends_with("\r\n")) {
    text.remove_suffix(2);
  } else if (text.ends_with('\n')) {
    text.remove_suffix(1);
  }
  std::size_t fields = 1;
  for (char c : text) fields += c == '-' ? 1 : 0;
  if (fields <= kFieldCount) return std::nullopt;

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
      if (kept_count == kFieldCount) return std::nullopt;
      kept[kept_count++] = field;
    }
    if (end == text.size()) break;
    start = end + 1;
  }

  std::array<Int, kFieldCount> values{};
  for (std::size_t i = 0; i < kFieldCount; ++i) {
    // Fields lie between the '-'s, so none holds a sign: a plain run of ASCII digits.
    const auto value = parse_number<Int>(kept[i], 0, kRecordBound);
    if (!value) return std::nullopt;
    values[i] = *value;
  }
  return Veri::from(values);
}

Veri saved_form(const Veri& veri) {
  // Only a record loaded at the bound can grow past it (a real game stays far below it).
  // Every field but `ur` is only ever compared with small numbers (k < 50, b > 7, muk > 2000,
  // sev < 20, kred == 500, ...) or shown, so the bound itself plays exactly like anything
  // above it; `ur` counts hearts toward the next level by its last digit, which is kept.
  Veri out = veri;
  for (Int* field : {&out.k, &out.l, &out.j, &out.b, &out.s, &out.sev, &out.muk, &out.kred})
    *field = std::min(*field, kRecordBound);
  if (out.ur > kRecordBound) out.ur = kRecordBound - 10 + out.ur % 10;
  return out;
}

bool saxla(const Veri& veri, const std::string& path, std::string* why) {
  // Play never makes a field negative; such a record would read back as the default one,
  // so the old save stays rather than be replaced with one that cannot be continued.
  for (Int value : veri.fields()) {
    if (value < 0) return false;
  }
  // Never a partly written save.txt, even when the game dies mid-save. Rewritten in place,
  // a shorter record is padded with leading zeros to the old length (see replace_file).
  // Never longer than davam reads: padded past it, the save would not be continued.
  if (!os::replace_file(path, record_text(saved_form(veri)), '0', why, kMaxFileBytes)) return false;
  os::keep_saved_file(path);
  return true;
}

Veri davam(const std::string& path) {
  const auto text = os::read_regular_file(path, kMaxFileBytes);
  return text ? parse_record(*text) : kDefaultRecord;
}

} // namespace tulmerok
