#include "app/command_line.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "save/assists.h"
#include "save/number.h"

#include "os/messages.h"

namespace tulmerok {

std::string usage() {
  // In parts, each a message of its own for the translators.
  std::string out = os::translated(
      "Usage: tulmerok [OPTION]...\n"
      "Tulmerok: steer a face through a city in an epidemic, dodging viruses; played with the\n"
      "mouse, a finger, the keys or a gamepad. The game reads its images and sounds from the\n"
      "working directory and saves there (save.txt); tulmerok-launch starts it in the player's\n"
      "own directory.\n");
  out += '\n';
  out += os::translated(
      "  --window      play in a window\n"
      "  --fullscreen  play in full screen\n"
      "  --scale N     a window of N times 800 x 600, N = 1, 2 or 3 (lowered to what fits)\n"
      "  --record FILE     also record this game into FILE\n"
      "  --no-record       keep no recording of this game\n"
      "  --playback FILE   watch a recorded game: Esc ends it, + and - change the speed\n"
      "  --speed N         play it back N times as fast (1 to 64)\n"
      "  --screenshot N=FILE.png  write the picture of the session's frame N\n"
      "  --mute        start with the sound off (M switches it on and off)\n"
      "  --no-sound-pauses  let the sounds of play play on while the game goes on,\n"
      "                instead of holding it still for each one\n"
      "  --lang L      show the texts in language L: az (Azerbaijani), en (English),\n"
      "                tr (Turkish) or ru (Russian); without it the settings' or the system's\n"
      "  --help        show this help and exit\n"
      "  --version     show the version and exit\n");
  out +=
      os::translated("  --verify FILE.demo  play a recording headless and say what its games came "
                     "to\n");
  out += '\n';
  out += os::translated(
      "Assists, off unless asked for (the game is meant to be played as it is):\n"
      "  --game-speed N   play at N percent of the game's speed: 50 to 100, in tens\n"
      "  --no-title-wait  let the title screen act at once while its tune plays\n");
  out += '\n';
  // xgettext:no-c-format
  out +=
      os::translated("Without --window or --fullscreen the game opens as it was left last time.\n"
                     "Every game is recorded; the last 20 are kept in\n"
                     "${XDG_STATE_HOME:-~/.local/state}/tulmerok/recordings/ (on Windows in\n"
                     "%LOCALAPPDATA%\\Tulmerok\\recordings\\).\n");
  return out;
}

namespace {

// `text` as an error line may show it on a terminal: control characters (C0, DEL and C1,
// which could set the terminal's title or more) as \xNN escapes, a backslash doubled.
std::string shown(std::string_view text) {
  std::string out;
  char buf[8];
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    const bool c1 = c == 0xC2 && i + 1 < text.size() &&
                    static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                    static_cast<unsigned char>(text[i + 1]) <= 0x9F;
    if (c < 0x20 || c == 0x7F || c1) {
      if (c1) c = static_cast<unsigned char>(text[++i]);
      std::snprintf(buf, sizeof buf, "\\x%02x", static_cast<unsigned>(c));
      out += buf;
    } else if (c == '\\') {
      out += "\\\\";
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

int parse_scale(const std::string& value) {
  const auto n = parse_number(value, 1, kMaxScale);
  if (!n)
    throw CommandLineError(
        os::formatted("--scale takes 1, 2 or 3, not '%s'", shown(value).c_str()));
  return *n;
}

int parse_game_speed(const std::string& value) {
  const auto n = parse_number(value, kSlowestGameSpeed, 100);
  if (!n || *n % kGameSpeedStep != 0)
    throw CommandLineError(
        os::formatted("--game-speed takes 50, 60, 70, 80, 90 or 100, not '%s'", value.c_str()));
  return *n;
}

int parse_speed(const std::string& value) {
  const auto n = parse_number(value, 1, kMaxSpeed);
  if (!n)
    throw CommandLineError(os::formatted("--speed takes a whole number from 1 to %d, not '%s'",
                                         kMaxSpeed, shown(value).c_str()));
  return *n;
}

void parse_picture(const std::string& value, CommandLine& out) {
  const auto eq = value.find('=');
  const auto n = eq == std::string::npos
                     ? std::nullopt
                     : parse_number<std::int64_t>(std::string_view(value).substr(0, eq), 1);
  if (!n || eq + 1 == value.size())
    throw CommandLineError(os::formatted(
        "--screenshot wants N=FILE.png with a frame N from 1, not '%s'", shown(value).c_str()));
  out.pictures[*n] = value.substr(eq + 1);
}

std::string parse_language(const std::string& value) {
  for (const std::string_view l : os::kLanguages)
    if (value == l) return value;
  throw CommandLineError(
      os::formatted("--lang takes az, en, tr or ru, not '%s'", shown(value).c_str()));
}

} // namespace

CommandLine parse_command_line(const std::vector<std::string>& args) {
  CommandLine out;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help") {
      out.help = true;
    } else if (a == "--version") {
      out.version = true;
    } else if (a == "--window") {
      out.fullscreen = false;
    } else if (a == "--fullscreen") {
      out.fullscreen = true;
    } else if (a == "--mute") {
      out.mute = true;
    } else if (a == "--no-sound-pauses") {
      out.no_sound_pauses = true;
    } else if (a == "--no-title-wait") {
      out.no_title_wait = true;
    } else if (a == "--scale") {
      if (i + 1 == args.size())
        throw CommandLineError(os::translated("--scale needs a number: 1, 2 or 3"));
      out.scale = parse_scale(args[++i]);
    } else if (a.rfind("--scale=", 0) == 0) {
      out.scale = parse_scale(a.substr(8));
    } else if (a == "--lang") {
      if (i + 1 == args.size())
        throw CommandLineError(os::translated("--lang needs a language: az, en, tr or ru"));
      out.language = parse_language(args[++i]);
    } else if (a.rfind("--lang=", 0) == 0) {
      out.language = parse_language(a.substr(7));
    } else if (a == "--verify") {
      if (i + 1 == args.size() || args[i + 1].empty())
        throw CommandLineError(os::translated("--verify needs a recording's file name"));
      out.verify = args[++i];
    } else if (a == "--record" || a == "--playback" || a == "--speed" || a == "--screenshot" ||
               a == "--game-speed") {
      if (i + 1 == args.size())
        throw CommandLineError(os::formatted("%s needs a value", a.c_str()));
      const std::string& v = args[++i];
      if (a == "--record") {
        if (v.empty()) throw CommandLineError(os::translated("--record needs a file name"));
        out.record = v;
      } else if (a == "--playback") {
        if (v.empty()) throw CommandLineError(os::translated("--playback needs a file name"));
        out.playback = v;
      } else if (a == "--speed") {
        out.speed = parse_speed(v);
        out.speed_given = true;
      } else if (a == "--game-speed") {
        out.game_speed = parse_game_speed(v);
      } else {
        parse_picture(v, out);
      }
    } else if (a == "--no-record") {
      out.no_record = true;
    } else {
      throw CommandLineError(os::formatted("unknown option '%s'", shown(a).c_str()));
    }
  }
  if (out.playback && out.record)
    throw CommandLineError(
        os::translated("--record and --playback do not go together: a playback writes no file"));
  return out;
}

} // namespace tulmerok
