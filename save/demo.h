// Demo files: a whole session as the screens read it (the pointer, the left button, the close
// request of every frame; the seed and record of every play screen), so that it can be played
// back frame for frame. The text form is described in tools/replay/DEMO.md. No SDL here.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "play/sekiller.h"
#include "play/veri.h"
#include "save/assists.h"

namespace tulmerok {

// The one format version this game writes and reads.
inline constexpr int kDemoFormat = 1;

// No demo holds more frames than this (three months of play at the fastest frame rate), so
// every count stays far from overflowing; a larger count is damage.
inline constexpr std::int64_t kMaxDemoFrames = 500'000'000;
// A demo file larger than this is refused unread (a day of restless play is ~30 MB).
inline constexpr std::size_t kMaxDemoBytes = std::size_t{256} << 20;

// What a frame reads: the pointer in the picture's coordinates and the left button.
struct DemoPointer {
  Int x = 0;
  Int y = 0;
  bool left = false;
  friend bool operator==(const DemoPointer&, const DemoPointer&) = default;
};

// One step of a demo, in the order the game met them.
struct DemoStep {
  enum class Kind : std::uint8_t {
    frames,  // `count` frames began, each reading `pointer` and, when `close`, a close request
    title,   // the title screen began
    play,    // a play screen began, with `seed` and `record`
    level,   // the level screen began, with the `record` it carries on with
    result,  // the win or lose screen began
    assists, // the player changed the assists: `assists` are in force from the next frame
  };
  Kind kind = Kind::frames;
  std::int64_t count = 1;
  DemoPointer pointer; // what every poll of these frames read
  bool close = false;  // a close request came (then `count` is 1)
  std::uint64_t seed = 0;
  Veri record;
  Assists assists;
  friend bool operator==(const DemoStep&, const DemoStep&) = default;
};

struct Demo {
  int format = kDemoFormat;
  std::string game_version;
  ImageSizes sizes;
  Assists assists; // in force from the start (a demo that names none: the faithful game's)
  std::vector<DemoStep> steps;
  bool ended = false;      // the recorded game ended itself (not cut short by a kill or a crash)
  std::int64_t frames = 0; // frames in all steps
};

// A demo this game cannot play; what() is one line that says why, for the player.
class DemoError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Reads a whole demo file's text. A demo whose last line is whole but that lacks its end
// (cut by a kill or a crash) is read up to its last whole frame with `ended` false. Throws
// DemoError for anything else that is not a demo of `kDemoFormat`.
Demo read_demo(std::string_view text);

// Checks that `demo` was recorded by this game with these images; throws DemoError naming
// the first difference.
void check_demo_matches(const Demo& demo, std::string_view game_version, const ImageSizes& sizes);

// Builds a demo's text as the game goes: frames that read nothing new are counted, not
// written, until something changes or `take` is called. Nothing here touches a file.
class DemoWriter {
public:
  // `assists`: those in force from the start, named in the header unless they are the
  // faithful game's.
  DemoWriter(std::string_view game_version, const ImageSizes& sizes, const Assists& assists = {});

  // A frame begins: what its polls read and whether a close request came.
  void frame(const DemoPointer& pointer, bool close);
  void
  screen(const DemoStep& marker); // a screen begins (any kind but frames), or the assists change
  void end();                     // the game ended itself
  // What has been built since the last take, whole lines only; pending unchanged frames
  // are written out first.
  std::string take();
  [[nodiscard]] std::int64_t frames() const { return frames_; }

private:
  void flush_run();
  std::string out_;
  DemoPointer last_;
  std::int64_t run_ = 0; // frames that read nothing new, not yet written
  std::int64_t frames_ = 0;
};

} // namespace tulmerok
