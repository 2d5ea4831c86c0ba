#include "app/settings_file.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "app/window_size.h"
#include "os/files.h"
#include "os/messages.h"
#include "save/number.h"

namespace tulmerok {

namespace {

// A real file is some two hundred bytes; one a player has filled with comments, or saved
// from an editor as UTF-16, is read too.
constexpr std::size_t kMaxSettingsBytes = 64 * 1024;
constexpr const char* kFileName = "/settings.ini";
// Where a file that was not read is kept before a new one takes its place.
constexpr const char* kKeptName = "/settings.ini.bad";

// UTF-16 text after its byte-order mark, `big` endian or little, as UTF-8; nothing when it
// is not whole UTF-16.
std::optional<std::string> utf8_of_utf16(std::string_view bytes, bool big) {
  if (bytes.size() % 2 != 0) return std::nullopt;
  const auto unit = [&](std::size_t i) {
    const auto a = static_cast<unsigned char>(bytes[i]),
               b = static_cast<unsigned char>(bytes[i + 1]);
    return static_cast<char32_t>(big ? (a << 8) | b : (b << 8) | a);
  };
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 2) {
    char32_t c = unit(i);
    if (c >= 0xDC00 && c < 0xE000) return std::nullopt; // a second half alone
    if (c >= 0xD800 && c < 0xDC00) {
      if (i + 2 >= bytes.size()) return std::nullopt;
      const char32_t low = unit(i + 2);
      if (low < 0xDC00 || low >= 0xE000) return std::nullopt;
      c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
      i += 2;
    }
    const auto byte = [](char32_t v) { return static_cast<char>(static_cast<unsigned char>(v)); };
    if (c < 0x80) {
      out += byte(c);
    } else if (c < 0x800) {
      out += byte(0xC0 | (c >> 6));
      out += byte(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += byte(0xE0 | (c >> 12));
      out += byte(0x80 | ((c >> 6) & 0x3F));
      out += byte(0x80 | (c & 0x3F));
    } else {
      out += byte(0xF0 | (c >> 18));
      out += byte(0x80 | ((c >> 12) & 0x3F));
      out += byte(0x80 | ((c >> 6) & 0x3F));
      out += byte(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// The file's text as an editor may have saved it (Notepad's "UTF-8 with BOM" and "Unicode",
// PowerShell's Out-File): UTF-8 without its byte-order mark. Nothing for UTF-16 that is
// not whole.
std::optional<std::string> settings_utf8(std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") return std::string(bytes.substr(3));
  if (bytes.substr(0, 2) == "\xFF\xFE") return utf8_of_utf16(bytes.substr(2), false);
  if (bytes.substr(0, 2) == "\xFE\xFF") return utf8_of_utf16(bytes.substr(2), true);
  return std::string(bytes);
}

// A std::filesystem name for a name of the game's (UTF-8 on every platform).
std::filesystem::path fs_path(const std::string& name) {
  return std::filesystem::path(
      std::u8string(reinterpret_cast<const char8_t*>(name.data()), name.size()));
}

// Whether the regular file at `path` is one load_settings would not read, and so would
// ignore: such a file is kept aside before a new one replaces it.
bool unreadable_settings_file(const std::string& path) {
  bool refused = false;
  const auto text = os::read_regular_file(path, kMaxSettingsBytes, nullptr, &refused);
  std::string why;
  if (text) return !parse_settings(*text, why);
  std::error_code ec;
  return refused && std::filesystem::is_regular_file(fs_path(path), ec);
}

// The result is a view into the caller's text, which has to outlive it. A carriage return is
// dropped at the end only, so lines ending in CR LF read like plain ones.
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// Every key of the file: its section, its name, its bounds and its place in Settings.
struct Key {
  const char* section;
  const char* name;
  int lo, hi;
  int Settings::*number = nullptr;
  bool Settings::*flag = nullptr;
  int step = 1; // the number is a whole multiple of it
};
const Key kKeys[] = {
    {"window", "fullscreen", 0, 1, nullptr, &Settings::fullscreen},
    {"window", "width", kMinWindowWidth, kMaxWindowSide, &Settings::width},
    {"window", "height", kMinWindowHeight, kMaxWindowSide, &Settings::height},
    {"sound", "music", 0, 100, &Settings::music_volume},
    {"sound", "effects", 0, 100, &Settings::effects_volume},
    {"sound", "mute", 0, 1, nullptr, &Settings::mute},
    {"sound", "effects_hold_play_still", 0, 1, nullptr, &Settings::sound_pauses},
    {"assist", "game_speed", kSlowestGameSpeed, 100, &Settings::game_speed, nullptr,
     kGameSpeedStep},
    {"assist", "wait_for_title_tune", 0, 1, nullptr, &Settings::title_wait},
    {"input", "pointer_speed", kSlowestPointerSpeed, kFastestPointerSpeed, &Settings::pointer_speed,
     nullptr, kPointerSpeedStep},
    {"game", "show_game_time", 0, 1, nullptr, &Settings::show_game_time},
};

// The key `name` of `section` in kKeys; std::size(kKeys) when there is none.
std::size_t key_index(std::string_view section, std::string_view name) {
  std::size_t n = 0;
  while (n < std::size(kKeys) && (section != kKeys[n].section || name != kKeys[n].name)) ++n;
  return n;
}

// Sets the key to `value`; false, leaving `s` alone, when the value is not within its bounds.
bool set_key(Settings& s, const Key& k, std::string_view value) {
  const std::optional<int> v = parse_number(value, k.lo, k.hi);
  if (!v || *v % k.step != 0) return false;
  if (k.number != nullptr)
    s.*k.number = *v;
  else
    s.*k.flag = *v == 1;
  return true;
}

// window.txt of older versions: the keys of settings.ini's [window], each once, every one of
// them, one "key value" a line in any order.
std::optional<WindowSettings> parse_old_window_file(std::string_view text) {
  Settings s;
  // Sized for the whole table so that key_index's result indexes it directly, though only window
  // rows are ever marked here.
  bool seen[std::size(kKeys)] = {};
  while (!text.empty()) {
    const std::size_t nl = text.find('\n');
    if (nl == std::string_view::npos) return std::nullopt; // cut short
    const std::string_view line = text.substr(0, nl);
    text.remove_prefix(nl + 1);
    const std::size_t sp = line.find(' ');
    if (sp == std::string_view::npos) return std::nullopt;
    const std::size_t n = key_index("window", line.substr(0, sp));
    // The test for an unknown key comes first, as n would otherwise index past the end of both
    // arrays.
    if (n == std::size(kKeys) || seen[n] || !set_key(s, kKeys[n], line.substr(sp + 1)))
      return std::nullopt;
    seen[n] = true;
  }
  // Catches a missing key, and an empty text too, for which the loop above never runs.
  for (std::size_t n = 0; n < std::size(kKeys); ++n)
    if (kKeys[n].section == std::string_view("window") && !seen[n]) return std::nullopt;
  // Keeps only the window part of `s`; the sound options and the language are left behind.
  return WindowSettings(s);
}

} // namespace

std::string settings_text(const Settings& s) {
  std::string out = "# Tulmerok's options, as the player left them.\n";
  std::string_view section;
  for (const Key& k : kKeys) {
    if (section != k.section) {
      out += section.empty() ? "[" : "\n[";
      out += k.section;
      out += "]\n";
      section = k.section;
    }
    const int v = k.number != nullptr ? s.*k.number : (s.*k.flag ? 1 : 0);
    out += std::string(k.name) + " = " + std::to_string(v) + "\n";
  }
  if (section != "game") out += "\n[game]\n";
  out += "# " + os::language_choice(true) + "; empty: the system's language\n";
  out += "language = " + s.language + "\n";
  return out;
}

// Read here rather than by inih (Debian's libinih 55): it cuts lines at 200 bytes, joins a
// line led by blanks to the key before it, ends the text at a NUL, takes ':' for '=' and
// drops words after a section or a "; comment" after a value, and reads no UTF-16.
std::optional<Settings> parse_settings(std::string_view bytes, std::string& why) {
  const std::optional<std::string> utf8 = settings_utf8(bytes);
  if (!utf8) {
    why = os::translated("damaged UTF-16 text");
    return std::nullopt;
  }
  std::string_view text = *utf8;
  Settings s;
  std::string_view section;
  bool seen[std::size(kKeys)] = {};
  bool seen_language = false;
  int line_no = 0;
  // `what` is in the language in use.
  const auto damaged = [&](const std::string& what) {
    why = os::formatted("line %d: %s", line_no, what.c_str());
    return std::nullopt;
  };
  while (!text.empty()) {
    ++line_no;
    // The last line may lack its line end, as editors leave it.
    const std::size_t nl = std::min(text.find('\n'), text.size());
    const std::string_view line = trimmed(text.substr(0, nl));
    text.remove_prefix(std::min(nl + 1, text.size()));
    if (line.empty() || line[0] == '#' || line[0] == ';') continue;
    if (line.front() == '[') {
      if (line.back() != ']') return damaged(os::translated("a section without its ']'"));
      section = trimmed(line.substr(1, line.size() - 2));
      if (section != "window" && section != "sound" && section != "assist" && section != "input" &&
          section != "game")
        return damaged(os::translated("an unknown section"));
      continue;
    }
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) return damaged(os::translated("no '='"));
    const std::string_view name = trimmed(line.substr(0, eq)), value = trimmed(line.substr(eq + 1));
    if (section == "game" && name == "language") {
      if (seen_language) return damaged(os::translated("a key given twice"));
      seen_language = true;
      if (!value.empty() && os::spoken_language(value) != value)
        return damaged(os::formatted("a language other than %s", os::language_choice().c_str()));
      s.language = std::string(value);
      continue;
    }
    const std::size_t n = key_index(section, name);
    if (n == std::size(kKeys)) return damaged(os::translated("an unknown key"));
    if (seen[n]) return damaged(os::translated("a key given twice"));
    seen[n] = true;
    if (!set_key(s, kKeys[n], value)) return damaged(os::translated("a value out of bounds"));
  }
  return s;
}

std::string settings_language(const std::string& dir) {
  if (dir.empty()) return {};
  const auto text = os::read_regular_file(dir + kFileName, kMaxSettingsBytes);
  std::string why;
  // The whole file has to parse: a volume out of bounds costs the language as well.
  const auto s = text ? parse_settings(*text, why) : std::nullopt;
  return s ? s->language : std::string();
}

LoadedSettings load_settings(const std::string& dir) {
  LoadedSettings out;
  if (dir.empty()) return out;
  const std::string path = dir + kFileName;
  std::string why;
  bool refused = false;
  const auto text = os::read_regular_file(path, kMaxSettingsBytes, &why, &refused);
  if (text) {
    if (const auto s = parse_settings(*text, why)) {
      out.settings = *s;
      out.remembered = true;
    } else {
      out.warning =
          "tulmerok: " + os::formatted("ignoring the damaged %s (%s)", path.c_str(), why.c_str());
    }
    return out;
  }
  // Something under the file's name that no file of ours can be.
  if (refused) {
    out.warning = "tulmerok: " + os::formatted("ignoring %s (%s)", path.c_str(), why.c_str());
    return out;
  }
  // The window's settings of older versions, read once.
  const std::string old = dir + "/window.txt";
  if (const auto old_text = os::read_regular_file(old, kMaxSettingsBytes)) {
    if (const auto w = parse_old_window_file(*old_text)) {
      static_cast<WindowSettings&>(out.settings) = *w;
      out.remembered = true;
    }
    if (save_settings(dir, out.settings)) std::remove(old.c_str());
  }
  return out;
}

bool save_settings(const std::string& dir, const Settings& s, std::string* why) {
  if (dir.empty()) return false;
  if (!os::make_directories(dir)) {
    if (why != nullptr) *why = os::translated("No such file or directory");
    return false;
  }
  const std::string path = dir + kFileName;
  // The player's own words stay somewhere: a file that was not read is kept, not replaced.
  if (unreadable_settings_file(path)) {
    const std::string kept = dir + kKeptName;
    std::error_code ec;
    std::filesystem::rename(fs_path(path), fs_path(kept), ec);
    if (ec) {
      if (why != nullptr) *why = ec.message();
      return false;
    }
    std::fprintf(stderr, "tulmerok: %s\n",
                 os::formatted("kept the unread %s as %s", path.c_str(), kept.c_str()).c_str());
  }
  std::string text;
  for (const char c : settings_text(s)) {
    if (c == '\n')
      text += os::kLineEnd;
    else
      text += c;
  }
  return os::replace_file(path, text, '\0', why);
}

std::string settings_path(const std::string& dir) {
  return dir.empty() ? "" : dir + kFileName;
}

} // namespace tulmerok
