// settings.ini: every option of the player, in the player's configuration directory, apart
// from save.txt. Written whole and atomically; a damaged file is ignored with one warning.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "screens/settings.h"

namespace tulmerok {

std::string settings_text(const Settings& s);
// Nothing when the text is damaged, and `why` then says where. Keys left out keep their
// defaults.
std::optional<Settings> parse_settings(std::string_view text, std::string& why);

struct LoadedSettings {
  Settings settings;
  std::string warning;     // one line for the player when the file was damaged, else empty
  bool remembered = false; // the window's size came from a file
};
// From `dir`/settings.ini (`dir`: os::config_directory()). Without one, the window's size and state
// come from the older `dir`/window.txt, which is moved into settings.ini and removed.
LoadedSettings load_settings(const std::string& dir);
// The language `dir`/settings.ini names; empty when it names none or cannot be read (what
// load_settings then says). Reads the file alone: it is needed before anything is printed.
std::string settings_language(const std::string& dir);
// Creates the directory when needed; false when the file could not be written, with `why`
// when given (os::replace_file's reason).
bool save_settings(const std::string& dir, const Settings& s, std::string* why = nullptr);
// `dir`/settings.ini; empty when `dir` is.
std::string settings_path(const std::string& dir);

} // namespace tulmerok
