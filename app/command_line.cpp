/*
 * Turns the program's arguments into a CommandLine and supplies the text of --help.
 * parse_command_line walks the options that os::read_long_options found and passes the values that
 * need checking to small parsers, which accept a value or throw CommandLineError with a message
 * for the player. The first bad option ends the parse, so a caller gets either a complete
 * CommandLine or an exception. The Option enum and the kOptions table are tied by position, since
 * the reader's option number is cast straight to the enum.
 */
#include "app/command_line.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "save/assists.h"
#include "save/number.h"

#include "os/long_options.h"
#include "os/messages.h"

namespace tulmerok {

// The option names and ranges here are plain text, not built from kOptions, kMaxScale or
// kMaxSpeed, so a change to those has to be made here as well.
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
    // A plain char may be signed, and then a byte from 0x80 up would be negative and pass for a
    // control character below 0x20.
    auto c = static_cast<unsigned char>(text[i]);
    // In UTF-8 a C1 character is the byte C2 followed by 80 to 9F. The size check keeps the look
    // ahead inside the text, and C2 with another follower, as in C2 A9, is copied as it is.
    const bool c1 = c == 0xC2 && i + 1 < text.size() &&
                    static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                    static_cast<unsigned char>(text[i + 1]) <= 0x9F;
    if (c < 0x20 || c == 0x7F || c1) {
      // Steps over the C2 and escapes the second byte alone, which is also the character's code:
      // C2 9B comes out as \x9b.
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

// The message spells the range out, so it is right only while kMaxScale is 3; missing_value names
// the same three numbers.
int parse_scale(const std::string& value) {
  const auto n = parse_number(value, 1, kMaxScale);
  if (!n)
    throw CommandLineError(
        os::formatted("--scale takes 1, 2 or 3, not '%s'", shown(value).c_str()));
  return *n;
}

int parse_game_speed(const std::string& value) {
  const auto n = parse_number(value, kSlowestGameSpeed, 100);
  // The range alone would let 75 through; the remainder by the step turns it away. The test for an
  // empty n has to come first, because *n may not be read without a number.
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
  // Without a '=' there is no frame number to read, and the empty n makes the test below stop
  // before it uses eq.
  const auto n = eq == std::string::npos
                     ? std::nullopt
                     : parse_number<std::int64_t>(std::string_view(value).substr(0, eq), 1);
  // A '=' in last place leaves no file name: "5=" has eq 1 and size 2. Only the first '=' splits,
  // so "5=a=b.png" means frame 5 and the file a=b.png.
  if (!n || eq + 1 == value.size())
    throw CommandLineError(os::formatted(
        "--screenshot wants N=FILE.png with a frame N from 1, not '%s'", shown(value).c_str()));
  // A frame asked for twice keeps the later file, while different frames add up over several
  // --screenshot options.
  out.pictures[*n] = value.substr(eq + 1);
}

std::string parse_language(const std::string& value) {
  // The whole value has to match, letter case included.
  for (const std::string_view l : os::kLanguages)
    if (value == l) return value;
  throw CommandLineError(os::formatted("--lang takes %s, not '%s'", os::language_choice().c_str(),
                                       shown(value).c_str()));
}

} // namespace

namespace {

// The options, in the order of the switch below.
enum class Option {
  help,
  version,
  window,
  fullscreen,
  mute,
  no_sound_pauses,
  no_title_wait,
  scale,
  lang,
  verify,
  record,
  no_record,
  playback,
  speed,
  screenshot,
  game_speed
};
// Each entry stands at its enumerator's number; swapping two would compile and then run another
// option's case. The flag is true for the options whose case reads a value.
constexpr os::LongOption kOptions[] = {
    {"help", false},          {"version", false}, {"window", false},
    {"fullscreen", false},    {"mute", false},    {"no-sound-pauses", false},
    {"no-title-wait", false}, {"scale", true},    {"lang", true},
    {"verify", true},         {"record", true},   {"no-record", false},
    {"playback", true},       {"speed", true},    {"screenshot", true},
    {"game-speed", true}};

// What an option missing its value says.
std::string missing_value(Option o) {
  switch (o) {
  case Option::scale:
    return os::translated("--scale needs a number: 1, 2 or 3");
  case Option::lang:
    return os::formatted("--lang needs a language: %s", os::language_choice().c_str());
  case Option::verify:
    return os::translated("--verify needs a recording's file name");
  default:
    // The enumerator's number finds the option's own name: record is 10, so the text begins with
    // "--record".
    return os::formatted("%s needs a value",
                         (std::string("--") + kOptions[static_cast<int>(o)].name).c_str());
  }
}

} // namespace

CommandLine parse_command_line(const std::vector<std::string>& args) {
  CommandLine out;
  for (const os::OptionRead& r : os::read_long_options(args, kOptions)) {
    using Kind = os::OptionRead::Kind;
    const auto o = static_cast<Option>(r.option);
    // Both kind checks come before the switch, as an unknown option has no enumerator to switch
    // on; its text is shown instead.
    if (r.kind == Kind::missing_value) throw CommandLineError(missing_value(o));
    if (r.kind != Kind::option)
      throw CommandLineError(os::formatted("unknown option '%s'", shown(r.text).c_str()));
    const std::string& v = r.value;
    switch (o) {
    case Option::help:
      // Parsing goes on after this, so a bad option behind --help still throws.
      out.help = true;
      break;
    case Option::version:
      out.version = true;
      break;
    case Option::window:
      out.fullscreen = false;
      break;
    case Option::fullscreen:
      out.fullscreen = true;
      break;
    case Option::mute:
      out.mute = true;
      break;
    case Option::no_sound_pauses:
      out.no_sound_pauses = true;
      break;
    case Option::no_title_wait:
      out.no_title_wait = true;
      break;
    case Option::scale:
      out.scale = parse_scale(v);
      break;
    case Option::lang:
      out.language = parse_language(v);
      break;
    case Option::verify:
      // An empty value gets the same answer as a missing one.
      if (v.empty()) throw CommandLineError(missing_value(o));
      out.verify = v;
      break;
    case Option::record:
      if (v.empty()) throw CommandLineError(os::translated("--record needs a file name"));
      out.record = v;
      break;
    case Option::no_record:
      out.no_record = true;
      break;
    case Option::playback:
      if (v.empty()) throw CommandLineError(os::translated("--playback needs a file name"));
      out.playback = v;
      break;
    case Option::speed:
      out.speed = parse_speed(v);
      // Tells a given --speed 1 from the default, which is 1 too.
      out.speed_given = true;
      break;
    case Option::screenshot:
      parse_picture(v, out);
      break;
    case Option::game_speed:
      out.game_speed = parse_game_speed(v);
      break;
    }
  }
  // Checked after the loop, so the order in which the two options were given makes no difference.
  if (out.playback && out.record)
    throw CommandLineError(
        os::translated("--record and --playback do not go together: a playback writes no file"));
  return out;
}

} // namespace tulmerok
