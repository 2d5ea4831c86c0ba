/*
 * Reads, checks and writes window.txt, and works out window sizes in steps of 200 x 150. A load
 * passes through a size-limited read and a strict parse, either of which can give nothing, and
 * only the outermost call replaces that with defaults. The size functions touch no file; they
 * share one upper limit taken from the work area.
 */
#include "app/window_settings.h"

#include <algorithm>
#include <charconv>

#include "os/files.h"

namespace tulmerok {

namespace {

// A real file is some forty bytes.
constexpr std::size_t kMaxSettingsBytes = 4096;

// from_chars stops at the first character that is no digit, so "800x" is caught by ptr != end, and
// a number too large for int by ec.
std::optional<int> parse_int(std::string_view s, int lo, int hi) {
  int v = 0;
  const char* end = s.data() + s.size();
  const auto [ptr, ec] = std::from_chars(s.data(), end, v);
  if (s.empty() || ec != std::errc() || ptr != end || v < lo || v > hi) return std::nullopt;
  return v;
}

} // namespace

std::string window_settings_path(const std::string& config_dir) {
  if (config_dir.empty()) return "";
  return config_dir + "/window.txt";
}

std::string window_settings_text(const WindowSettings& s) {
  return "fullscreen " + std::to_string(s.fullscreen ? 1 : 0) + "\nwidth " +
         std::to_string(s.width) + "\nheight " + std::to_string(s.height) + "\n";
}

std::optional<WindowSettings> parse_window_settings(std::string_view text) {
  WindowSettings s;
  std::optional<int> fullscreen, width, height;
  while (!text.empty()) {
    const std::size_t nl = text.find('\n');
    if (nl == std::string_view::npos) return std::nullopt; // cut short
    const std::string_view line = text.substr(0, nl);
    text.remove_prefix(nl + 1);
    const std::size_t sp = line.find(' ');
    if (sp == std::string_view::npos) return std::nullopt;
    const std::string_view key = line.substr(0, sp), value = line.substr(sp + 1);
    std::optional<int>* slot = key == "fullscreen" ? &fullscreen
                               : key == "width"    ? &width
                               : key == "height"   ? &height
                                                   : nullptr;
    // A slot already filled means the key came twice, which is refused like an unknown key.
    if (slot == nullptr || slot->has_value()) return std::nullopt;
    *slot = key == "fullscreen" ? parse_int(value, 0, 1)
            : key == "width"    ? parse_int(value, kMinWindowWidth, kMaxWindowSide)
                                : parse_int(value, kMinWindowHeight, kMaxWindowSide);
    if (!slot->has_value()) return std::nullopt;
  }
  // All three keys are required; an empty text skips the loop and ends here.
  if (!fullscreen || !width || !height) return std::nullopt;
  s.fullscreen = *fullscreen == 1;
  s.width = *width;
  s.height = *height;
  return s;
}

std::optional<WindowSettings> read_window_settings(const std::string& path) {
  if (path.empty()) return std::nullopt;
  const auto text = os::read_regular_file(path, kMaxSettingsBytes);
  if (!text) return std::nullopt;
  return parse_window_settings(*text);
}

WindowSettings load_window_settings(const std::string& path) {
  return read_window_settings(path).value_or(WindowSettings{});
}

namespace {
constexpr int kQuarterW = 200, kQuarterH = 150;

// The most quarter steps that fit the area, never fewer than the picture's own four.
int fitting_quarters(int area_w, int area_h) {
  // The tighter side decides: 1920 x 1080 gives min(9, 7) = 7 steps, a window of 1400 x 1050.
  return std::max(4, std::min(area_w / kQuarterW, area_h / kQuarterH));
}
} // namespace

std::pair<int, int> scaled_window_size(int n, int area_w, int area_h) {
  // An n below 1 counts as 1. On 1920 x 1080, n = 2 asks for 8 steps and gets 7.
  const int q = std::min(4 * std::max(n, 1), fitting_quarters(area_w, area_h));
  return {q * kQuarterW, q * kQuarterH};
}

std::pair<int, int> first_window_size(int area_w, int area_h) {
  // Adding half a step before dividing rounds to the nearest: for a height of 1080, (864 + 75) /
  // 150 = 6 steps, so 1200 x 900.
  const int comfortable = (area_h * 8 / 10 + kQuarterH / 2) / kQuarterH; // nearest step
  // std::clamp needs its lower bound no greater than the upper, which holds because
  // fitting_quarters never gives less than 4.
  const int q = std::clamp(comfortable, 4, fitting_quarters(area_w, area_h));
  return {q * kQuarterW, q * kQuarterH};
}

bool save_window_settings(const std::string& path, const WindowSettings& s) {
  if (path.empty()) return false;
  const std::size_t slash = path.rfind('/');
  // A path without a slash, or with its only slash in front, has no directory to create.
  if (slash != std::string::npos && slash > 0 && !os::make_directories(path.substr(0, slash)))
    return false;
  return os::replace_file(path, window_settings_text(s));
}

} // namespace tulmerok
