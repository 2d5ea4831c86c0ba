// The window as earlier versions left it: its size and whether it covered the screen, in
// window.txt. settings.ini (settings_file.h) holds it now; window.txt is read once into it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace tulmerok {

struct WindowSettings {
  bool fullscreen = false;
  int width = 800; // the window's size when not full screen
  int height = 600;
  bool operator==(const WindowSettings&) const = default;
};

// Sizes outside these bounds are not a window anyone chose.
inline constexpr int kMinWindowWidth = 200;
inline constexpr int kMinWindowHeight = 150;
inline constexpr int kMaxWindowSide = 16384;

// window.txt in the configuration directory `config_dir` (os::config_directory()). Empty
// when there is no such directory.
std::string window_settings_path(const std::string& config_dir);

std::string window_settings_text(const WindowSettings& s);
// Nothing when the text is not exactly what window_settings_text writes (any order).
std::optional<WindowSettings> parse_window_settings(std::string_view text);

// The settings as saved; nothing when the file is missing, unreadable or damaged.
std::optional<WindowSettings> read_window_settings(const std::string& path);
// The defaults when the file is missing, unreadable or damaged.
WindowSettings load_window_settings(const std::string& path);

// Window sizes on a work area of area_w x area_h, in quarter steps of the 800 x 600 picture
// (200 x 150 each, so the picture keeps its shape exactly), never below the picture itself.
// `--scale n`: n times the picture, or where that does not fit, the largest size that does.
std::pair<int, int> scaled_window_size(int n, int area_w, int area_h);
// A first start, with nothing remembered: about 80 % of the work area's height.
std::pair<int, int> first_window_size(int area_w, int area_h);
// Creates the directory when needed; false when the file could not be written.
bool save_window_settings(const std::string& path, const WindowSettings& s);

} // namespace tulmerok
