// Demo files: a whole session as the screens read it (the pointer, the left button, the close
// request of every frame; the seed and record of every play screen), so that it can be played
// back frame for frame. The text form is described in tools/replay/DEMO.md. No SDL here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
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
  bool close = false;  // a close request came in each of these frames
  std::uint64_t seed = 0;
  Veri record;
  Assists assists;
  friend bool operator==(const DemoStep&, const DemoStep&) = default;
};

// What one step costs in memory.
inline constexpr std::size_t kDemoStepBytes = 16;

// No demo holds more steps than this (two days of a pointer moving in every frame at 50
// frames a second, 128 MiB in memory at kDemoStepBytes each): a demo of more is refused
// when its step past the bound is read.
inline constexpr std::size_t kMaxDemoSteps = std::size_t{8} << 20;

// A demo's steps, kept compactly: a step of frames is kDemoStepBytes, a screen's seed and
// record (and new assists) are kept beside the steps that need them, and a step that reads what the one
// before it read is counted into it. Read by value.
class DemoSteps {
  // One step: the pointer and either its frame count or, for a screen, where its seed and
  // record are kept.
  struct Packed {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint32_t count_or_screen = 0;
    DemoStep::Kind kind = DemoStep::Kind::frames;
    bool left = false;
    bool close = false;
  };
  static_assert(sizeof(Packed) == kDemoStepBytes);
  struct Screen {
    std::uint64_t seed = 0;
    Veri record;
    Assists assists;
  };

public:
  // Adds `s` (its pointer within the ±kRecordBound a demo's pointer keeps, its count within
  // kMaxDemoFrames); gives false, adding nothing, when it would be step kMaxDemoSteps + 1.
  bool push_back(const DemoStep& s, std::size_t max_steps = kMaxDemoSteps);
  // Gives back what the steps' growth held beyond them.
  void shrink_to_fit() {
    steps_.shrink_to_fit();
    screens_.shrink_to_fit();
  }
  [[nodiscard]] std::size_t size() const { return steps_.size(); }
  [[nodiscard]] bool empty() const { return steps_.empty(); }
  [[nodiscard]] DemoStep operator[](std::size_t n) const;
  [[nodiscard]] DemoStep back() const { return (*this)[size() - 1]; }
  // The memory the steps hold, in bytes.
  [[nodiscard]] std::size_t bytes() const {
    return steps_.capacity() * sizeof(Packed) + screens_.capacity() * sizeof(Screen);
  }

  class iterator {
  public:
    using iterator_category = std::input_iterator_tag;
    using value_type = DemoStep;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = DemoStep;
    iterator(const DemoSteps* steps, std::size_t n) : steps_(steps), n_(n) {}
    DemoStep operator*() const { return (*steps_)[n_]; }
    // The step, held for the expression it is used in.
    struct Arrow {
      DemoStep step;
      const DemoStep* operator->() const { return &step; }
    };
    Arrow operator->() const { return {**this}; }
    iterator& operator++() {
      ++n_;
      return *this;
    }
    iterator operator++(int) {
      iterator was = *this;
      ++n_;
      return was;
    }
    friend bool operator==(const iterator&, const iterator&) = default;

  private:
    const DemoSteps* steps_;
    std::size_t n_;
  };
  [[nodiscard]] iterator begin() const { return {this, 0}; }
  [[nodiscard]] iterator end() const { return {this, size()}; }

private:
  std::vector<Packed> steps_;
  std::vector<Screen> screens_;
};

struct Demo {
  int format = kDemoFormat;
  std::string game_version;
  ImageSizes sizes;
  Assists assists; // in force from the start (a demo that names none: the faithful game's)
  DemoSteps steps;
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
// DemoError for anything else that is not a demo of `kDemoFormat`, and for one of more
// than `max_steps` steps.
Demo read_demo(std::string_view text, std::size_t max_steps = kMaxDemoSteps);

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
