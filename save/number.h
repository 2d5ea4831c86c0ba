// Whole numbers as the game writes them in its files and reads them from its command lines.
#pragma once

#include <charconv>
#include <limits>
#include <optional>
#include <string_view>

namespace tulmerok {

// A decimal integer from `lo` to `hi`, and nothing else: an optional '-', then digits (leading
// zeros pass); no '+', no blanks, nothing before or after it. Nothing otherwise, also when it
// does not fit T.
template <typename T>
std::optional<T> parse_number(std::string_view text, T lo = std::numeric_limits<T>::min(),
                              T hi = std::numeric_limits<T>::max()) {
  if (text.empty()) return std::nullopt;
  T value{};
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || value < lo || value > hi) return std::nullopt;
  return value;
}

} // namespace tulmerok
