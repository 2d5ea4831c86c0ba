/*
 * Feeds argument lists to parse_command_line and checks both of its outcomes: the fields of the
 * CommandLine it returns, or the CommandLineError it throws. Most tests walk a table of cases, so
 * a new option value usually means a new row rather than new code. Several tests also search the
 * text of usage(), which ties the help to the options the parser accepts. The tests share no state
 * and can run in any order.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "os/messages.h"

namespace tulmerok {
namespace {

// An empty optional means the option was not given, which must stay distinct from an explicit
// choice: --window yields false, while no argument at all yields nullopt.
struct Good {
  std::vector<std::string> args;
  std::optional<bool> fullscreen;
  std::optional<int> scale;
};

// When options repeat or contradict each other, the last one wins: --scale 1 --scale 3 gives 3,
// and --fullscreen --window gives false.
TEST(CommandLine, UnderstandsTheWindowOptions) {
  const Good cases[] = {
      {{}, std::nullopt, std::nullopt},
      {{"--window"}, false, std::nullopt},
      {{"--fullscreen"}, true, std::nullopt},
      {{"--fullscreen", "--window"}, false, std::nullopt},
      {{"--window", "--fullscreen"}, true, std::nullopt},
      {{"--scale", "2"}, std::nullopt, 2},
      {{"--scale=3"}, std::nullopt, 3},
      {{"--scale", "1", "--scale", "3"}, std::nullopt, 3},
      {{"--fullscreen", "--scale", "2"}, true, 2},
  };
  for (const Good& c : cases) {
    // The joined arguments label a failure. Taking args[0] instead would read past the end for the
    // row with an empty list.
    std::string name;
    for (const auto& a : c.args) name += a + " ";
    const CommandLine got = parse_command_line(c.args);
    EXPECT_EQ(got.fullscreen, c.fullscreen) << name;
    EXPECT_EQ(got.scale, c.scale) << name;
  }
}

TEST(CommandLine, UnderstandsTheSoundOptions) {
  struct Case {
    std::vector<std::string> args;
    bool mute, no_sound_pauses;
  };
  const Case cases[] = {
      {{}, false, false},
      {{"--mute"}, true, false},
      {{"--no-sound-pauses"}, false, true},
      {{"--no-sound-pauses", "--window", "--mute"}, true, true},
  };
  for (const Case& c : cases) {
    const CommandLine got = parse_command_line(c.args);
    EXPECT_EQ(got.mute, c.mute) << c.args.size();
    EXPECT_EQ(got.no_sound_pauses, c.no_sound_pauses) << c.args.size();
  }
  // A plain switch takes no value, so one joined with "=" is an error rather than being ignored.
  EXPECT_THROW(parse_command_line({"--mute=1"}), CommandLineError);
  for (const char* opt : {"--mute", "--no-sound-pauses"})
    EXPECT_NE(usage().find(opt), std::string::npos) << opt;
}

TEST(CommandLine, UnderstandsTheAssists) {
  struct Case {
    std::vector<std::string> args;
    std::optional<int> game_speed;
    bool no_title_wait;
  };
  const Case cases[] = {
      {{}, std::nullopt, false},
      {{"--game-speed", "50"}, 50, false},
      {{"--game-speed", "100", "--no-title-wait"}, 100, true},
      {{"--no-title-wait", "--game-speed", "70", "--game-speed", "60"}, 60, true},
  };
  for (const Case& c : cases) {
    const CommandLine got = parse_command_line(c.args);
    EXPECT_EQ(got.game_speed, c.game_speed) << c.args.size();
    EXPECT_EQ(got.no_title_wait, c.no_title_wait) << c.args.size();
  }
  // Speeds go in steps: 40 and 110 lie outside the accepted values, and 55 falls between the
  // accepted 50 and 60. Text and an empty value are refused as well.
  for (const char* bad : {"40", "55", "110", "0", "x", ""})
    EXPECT_THROW(parse_command_line({"--game-speed", bad}), CommandLineError) << bad;
  for (const char* opt : {"--game-speed N", "--no-title-wait"})
    EXPECT_NE(usage().find(opt), std::string::npos) << opt;
  // --speed given says the playback's own pace.
  EXPECT_FALSE(parse_command_line({"--playback", "a.demo"}).speed_given);
  // The speed is 1 even when the option is absent, so the number alone cannot tell whether --speed
  // 1 was typed; speed_given carries that difference.
  EXPECT_TRUE(parse_command_line({"--playback", "a.demo", "--speed", "1"}).speed_given);
}

TEST(CommandLine, HelpAndVersionAreAskedForAnywhere) {
  struct Case {
    std::vector<std::string> args;
    bool help, version;
  };
  const Case cases[] = {
      {{"--help"}, true, false},
      {{"--version"}, false, true},
      {{"--fullscreen", "--scale", "2", "--help"}, true, false},
      {{"--version", "--window"}, false, true},
      {{"--window"}, false, false},
  };
  for (const Case& c : cases) {
    const CommandLine got = parse_command_line(c.args);
    // Every row here has at least one argument, which is what makes args[0] a valid label; an
    // empty row would break it.
    EXPECT_EQ(got.help, c.help) << c.args[0];
    EXPECT_EQ(got.version, c.version) << c.args[0];
  }
  // A wrong option is refused even next to --help: the usage is no answer to a typo.
  EXPECT_THROW(parse_command_line({"--help", "--ful"}), CommandLineError);
  // The usage names every option there is.
  for (const char* opt : {"--window", "--fullscreen", "--scale N", "--help", "--version"})
    EXPECT_NE(usage().find(opt), std::string::npos) << opt;
}

TEST(CommandLine, TakesTheLanguagesTheGameSpeaks) {
  EXPECT_FALSE(parse_command_line({}).language);
  EXPECT_EQ(parse_command_line({"--lang", "ru"}).language, "ru");
  EXPECT_EQ(parse_command_line({"--lang=en", "--window"}).language, "en");
  EXPECT_EQ(parse_command_line({"--lang", "tr", "--lang", "az"}).language, "az");
  // The first element spells out its type because the list's element type is deduced from it; the
  // bare braces that follow cannot supply one. Codes must match exactly, so upper case and a
  // region suffix are refused.
  for (const std::vector<std::string>& bad : {std::vector<std::string>{"--lang"},
                                              {"--lang", "xx"},
                                              {"--lang", "RU"},
                                              {"--lang="},
                                              {"--lang", "ru_RU"}})
    EXPECT_THROW(parse_command_line(bad), CommandLineError) << bad.back();
  EXPECT_NE(usage().find("--lang L"), std::string::npos);
  // The usage names each language in words beside its code: every one the game speaks.
  for (const std::string_view l : os::kLanguages)
    EXPECT_NE(usage().find(std::string(l) + " ("), std::string::npos) << l;
}

TEST(CommandLine, UnderstandsTheRecordingOptions) {
  const CommandLine none = parse_command_line({});
  EXPECT_FALSE(none.record || none.playback || none.no_record);
  EXPECT_EQ(none.speed, 1);
  // --record and --no-record are accepted together and both are kept in the result; parsing does
  // not choose between them.
  const CommandLine rec = parse_command_line({"--record", "a b.demo", "--no-record"});
  EXPECT_EQ(rec.record, "a b.demo");
  EXPECT_TRUE(rec.no_record);
  // A value after "=" as after a blank, for every option that takes one.
  const CommandLine joined = parse_command_line(
      {"--playback=x.demo", "--speed=3", "--screenshot=2=a.png", "--game-speed=90"});
  EXPECT_EQ(joined.playback, "x.demo");
  EXPECT_EQ(joined.speed, 3);
  // The first "=" ends the option name and the next one parts the frame number from the file, so
  // --screenshot=2=a.png becomes frame 2, file a.png.
  EXPECT_EQ(joined.pictures, (std::map<std::int64_t, std::string>{{2, "a.png"}}));
  EXPECT_EQ(joined.game_speed, 90);
  // Whatever follows "=" is taken as the value, even when it looks like an option itself.
  EXPECT_EQ(parse_command_line({"--record=--window"}).record, "--window");
  const CommandLine play =
      parse_command_line({"--playback", "x.demo", "--speed", "64", "--screenshot", "12=a=b.png",
                          "--screenshot", "3=c.png"});
  EXPECT_EQ(play.playback, "x.demo");
  // 64 is the highest speed accepted; the refusal table below has 65 as the first one past it.
  EXPECT_EQ(play.speed, 64);
  // Only the first "=" of the value splits it, so 12=a=b.png is frame 12 with the file a=b.png.
  // The map orders by frame, so giving 12 before 3 makes no difference.
  EXPECT_EQ(play.pictures, (std::map<std::int64_t, std::string>{{3, "c.png"}, {12, "a=b.png"}}));
  for (const char* opt : {"--record FILE", "--no-record", "--playback FILE", "--speed N",
                          "--screenshot N=FILE.png", "recordings"})
    EXPECT_NE(usage().find(opt), std::string::npos) << opt;
}

TEST(CommandLine, RefusesWhatItDoesNotKnowNamingIt) {
  struct Bad {
    std::vector<std::string> args;
    const char* named; // the error message names this
  };
  // Quoted entries pin the offending text exactly as the message shows it. 99999999999 does not
  // fit a 32-bit int and must be refused, not wrapped into range. The two bytes C2 9D are one
  // UTF-8 control character, shown as the single escape \x9d; that literal is split because a hex
  // escape would otherwise swallow the 0 after it. A typed backslash is doubled, so it cannot be
  // mistaken for the start of an escape.
  const Bad cases[] = {
      {{"--scale"}, "--scale"},
      {{"--scale", "0"}, "'0'"},
      {{"--scale", "4"}, "'4'"},
      {{"--scale", "2x"}, "'2x'"},
      {{"--scale", "-1"}, "'-1'"},
      {{"--scale="}, "''"},
      {{"--scale", " 2"}, "' 2'"},
      {{"--scale", "99999999999"}, "'99999999999'"},
      {{"--full"}, "'--full'"},
      {{"save.txt"}, "'save.txt'"},
      {{"-w"}, "'-w'"},
      {{"--playback"}, "--playback needs a value"},
      {{"--lang"}, "--lang needs a language: az, en, tr or ru"},
      {{"--lang", "xx"}, "--lang takes az, en, tr or ru, not 'xx'"},
      {{"--verify="}, "--verify needs a recording's file name"},
      // Only whole names: getopt_long alone would take an abbreviation, and "--" ends nothing.
      {{"--sca", "2"}, "'--sca'"},
      {{"--no-rec"}, "'--no-rec'"},
      {{"--window", "--"}, "'--'"},
      {{"--help=1"}, "'--help=1'"},
      {{"--record", ""}, "--record needs a file name"},
      {{"--speed", "0"}, "'0'"},
      {{"--speed", "65"}, "'65'"},
      {{"--speed", "2.5"}, "'2.5'"},
      {{"--screenshot", "5"}, "'5'"},
      {{"--screenshot", "0=a.png"}, "'0=a.png'"},
      {{"--screenshot", "x=a.png"}, "'x=a.png'"},
      {{"--screenshot", "7="}, "'7='"},
      {{"--playback", "a.demo", "--record", "b.demo"}, "do not go together"},
      // Control characters reach the terminal escaped: an OSC sequence would set its title.
      {{"--\x1b]0;owned\x07"}, "'--\\x1b]0;owned\\x07'"},
      {{"--\xc2\x9d"
        "0;owned\xc2\x9c"},
       "'--\\x9d0;owned\\x9c'"},
      {{"--lang", "en\r\x7f"}, "'en\\x0d\\x7f'"},
      {{"a\\b"}, "'a\\\\b'"},
  };
  for (const Bad& c : cases) {
    // EXPECT_THROW would check only the type, and the message matters here too. ADD_FAILURE does
    // not end the test, so the remaining rows still run after one is wrongly accepted.
    try {
      parse_command_line(c.args);
      ADD_FAILURE() << "accepted " << c.args[0];
    } catch (const CommandLineError& e) {
      EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
    }
  }
}

} // namespace
} // namespace tulmerok
