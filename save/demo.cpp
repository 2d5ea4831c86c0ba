/*
 * Reads a demo's text into compact steps, and builds such text frame by frame while the game runs.
 * read_demo matches the first word, lets read_header take three lines and hands every later line
 * to read_step, which fills the Demo. Positions are written as differences, so reader and writer
 * each carry the last pointer from line to line and must start from the same one. A writer is fed
 * by frame and screen, closed by end and emptied by take.
 */
#include "save/demo.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "os/messages.h"
#include "save/number.h"
#include "save/progress.h"

namespace tulmerok {

namespace {

constexpr std::string_view kMagic = "tulmerok-demo";

// A line quoted in a message: at most 40 characters, anything unprintable as '?'.
std::string quoted(std::string_view line) {
  std::string out = "'";
  for (char c : line.substr(0, 40)) out += (c >= 0x20 && c < 0x7f) ? c : '?';
  if (line.size() > 40) out += "...";
  return out + "'";
}

// Splits at single blanks into views of `line`, copying no text. An empty result stands for an
// empty line as well as for misplaced blanks, so callers test the size before they read w[0].
std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t n = 0;
  while (n < line.size()) {
    const std::size_t end = std::min(line.find(' ', n), line.size());
    if (end == n) return {}; // two blanks in a row, or a leading blank: not ours
    out.push_back(line.substr(n, end - n));
    // Behind the last word this is size + 1, which ends the loop. It equals the size only when the
    // last character is a blank: for "a ", end is 1 and n becomes 2.
    n = end + 1;
    if (n == line.size()) return {}; // a trailing blank
  }
  return out;
}

std::optional<Size> size_of(std::string_view w) {
  const std::size_t x = w.find('x');
  if (x == std::string_view::npos) return {};
  const auto a = parse_number<Int>(w.substr(0, x));
  const auto b = parse_number<Int>(w.substr(x + 1));
  if (!a || !b || *a < 0 || *b < 0) return {};
  return Size{*a, *b};
}

std::optional<Veri> record_of(std::string_view w) {
  std::array<Int, 9> f{};
  for (Int& v : f) {
    if (w.empty()) return {};
    // A '-' in front is a sign, so the search for the closing '-' starts behind it: "5--3-" gives
    // 5, then -3.
    const std::size_t dash = w.find('-', w[0] == '-' ? 1 : 0);
    if (dash == std::string_view::npos) return {};
    const auto n = parse_number<Int>(w.substr(0, dash));
    if (!n || *n < -kRecordBound || *n > kRecordBound) return {};
    v = *n;
    w.remove_prefix(dash + 1);
  }
  if (!w.empty()) return {};
  return Veri::from(f);
}

std::string size_text(const Size& s) {
  return std::to_string(s.w) + "x" + std::to_string(s.h);
}

// Hands out the text line by line as views, so the text must outlive them. number_ is the line
// handed out last, which is the one the error messages name.
class Reader {
public:
  explicit Reader(std::string_view text) : text_(text) {}

  // The next whole line, or nothing at the end of the text.
  std::optional<std::string_view> line() {
    if (text_.empty()) return {};
    const std::size_t nl = text_.find('\n');
    // Counted before the test below, so that the message about a cut line names that line.
    ++number_;
    if (nl == std::string_view::npos)
      fail(os::formatted("the demo ends in the middle of line %d (the file was cut while it was "
                         "being written)",
                         number_));
    std::string_view l = text_.substr(0, nl);
    text_.remove_prefix(nl + 1);
    return l;
  }
  // Neither this nor bad returns, which is why callers may dereference an optional right after the
  // test that calls them.
  [[noreturn]] void fail(const std::string& why) const { throw DemoError(why); }
  [[noreturn]] void bad(std::string_view l) const {
    fail(os::formatted("the demo is damaged at line %d: %s", number_, quoted(l).c_str()));
  }
  int number() const { return number_; }

private:
  std::string_view text_;
  int number_ = 0;
};

// The header's lines after the first word: the format, the game that recorded the demo and
// the image sizes it was recorded with.
void read_header(Reader& r, Demo& d) {
  {
    // read_demo has already matched the first word and its blank, so the text is not empty: line()
    // gives a line or throws, and w[0] needs no test.
    const std::string_view l = *r.line();
    const auto w = words(l);
    const auto f = w.size() == 2 ? parse_number<int>(w[1]) : std::nullopt;
    if (!f) r.bad(l);
    // Tested before any other line is read, so a demo of another format is reported as that and
    // not as damaged.
    if (*f != kDemoFormat)
      throw DemoError(
          os::formatted("the demo is of format %d; this game reads format %d", *f, kDemoFormat));
    d.format = *f;
  }
  {
    const auto l = r.line();
    if (!l) r.fail(os::translated("the demo has no game version (line 2)"));
    const auto w = words(*l);
    if (w.size() != 2 || w[0] != "game") r.bad(*l);
    d.game_version = w[1];
  }
  {
    const auto l = r.line();
    if (!l) r.fail(os::translated("the demo has no image sizes (line 3)"));
    const auto w = words(*l);
    if (w.size() != kImgCount + 1 || w[0] != "sizes") r.bad(*l);
    for (std::size_t n = 0; n < kImgCount; ++n) {
      const auto s = size_of(w[n + 1]);
      if (!s) r.bad(*l);
      d.sizes.img[n] = *s;
    }
  }
}

// Adds `n` frames of the line starting with `first` to the demo's count, which stays
// within kMaxDemoFrames.
void count_frames(const Reader& r, Demo& d, Int n, std::string_view first) {
  // Compares with the room left instead of adding first, since `n` may be close to the largest
  // 64-bit value. With 499,999,990 frames counted, 10 more pass and 11 do not.
  if (n < 1 || n > kMaxDemoFrames - d.frames)
    r.fail(os::formatted("the demo holds too many frames at line %d (%s)", r.number(),
                         std::string(first).c_str()));
  d.frames += n;
}

// A pointer line, "DX DY [d|u] [q]" or a bare "q": one frame, with `p` moved and its button
// set as the line says.
DemoStep pointer_step(const Reader& r, std::string_view l, const std::vector<std::string_view>& w,
                      Demo& d, DemoPointer& p) {
  DemoStep s;
  // Index of the next unread word: 0 for a bare "q", 2 after the differences. It must reach the
  // word count in the end, so "3 4 q d" fails with one word left over.
  std::size_t flag = 0;
  if (w[0] != "q") {
    const auto dx = w.size() >= 2 ? parse_number<Int>(w[0]) : std::nullopt;
    const auto dy = w.size() >= 2 ? parse_number<Int>(w[1]) : std::nullopt;
    if (!dx || !dy) r.bad(l);
    // Crossing the whole range is a move of 2 * kRecordBound, so no valid line needs more. Testing
    // before the addition keeps each sum within three times the bound.
    if (*dx < -2 * kRecordBound || *dx > 2 * kRecordBound || *dy < -2 * kRecordBound ||
        *dy > 2 * kRecordBound)
      r.bad(l);
    p.x += *dx;
    p.y += *dy;
    if (p.x < -kRecordBound || p.x > kRecordBound || p.y < -kRecordBound || p.y > kRecordBound)
      r.fail(os::formatted("the demo moves the pointer out of range at line %d", r.number()));
    flag = 2;
  }
  if (flag < w.size() && (w[flag] == "d" || w[flag] == "u")) {
    p.left = w[flag] == "d";
    ++flag;
  }
  if (flag < w.size() && w[flag] == "q") {
    s.close = true;
    ++flag;
  }
  if (flag != w.size()) r.bad(l);
  count_frames(r, d, 1, w[0]);
  // The frame reads the pointer after the move, and `p` keeps it for the lines that follow; the
  // close request is not carried on.
  s.pointer = p;
  return s;
}

// One line after the header: the step it adds, or nothing for the closing "end N".
std::optional<DemoStep> read_step(const Reader& r, std::string_view l, Demo& d, DemoPointer& p) {
  const auto w = words(l);
  if (w.empty()) r.bad(l);
  DemoStep s;
  if (w[0] == "title" || w[0] == "result") {
    if (w.size() != 1) r.bad(l);
    s.kind = w[0] == "title" ? DemoStep::Kind::title : DemoStep::Kind::result;
  } else if (w[0] == "play") {
    const auto seed = w.size() == 3 ? parse_number<std::uint64_t>(w[1]) : std::nullopt;
    const auto rec = w.size() == 3 ? record_of(w[2]) : std::nullopt;
    if (!seed || !rec) r.bad(l);
    s.kind = DemoStep::Kind::play;
    s.seed = *seed;
    s.record = *rec;
  } else if (w[0] == "level") {
    const auto rec = w.size() == 2 ? record_of(w[1]) : std::nullopt;
    if (!rec) r.bad(l);
    s.kind = DemoStep::Kind::level;
    s.record = *rec;
  } else if (w[0] == "assists") {
    // A bare "assists" has nothing behind the word, and substr from one past its end would throw
    // std::out_of_range instead of a DemoError.
    const auto a = l.size() > w[0].size() ? parse_assists(l.substr(w[0].size() + 1)) : std::nullopt;
    if (!a) r.bad(l);
    // Before the first screen: those of the whole demo's start.
    if (d.steps.empty()) {
      // No step is added, so `steps` stays empty and another such line before the first step
      // replaces this one.
      d.assists = *a;
      return std::nullopt;
    }
    s.kind = DemoStep::Kind::assists;
    s.assists = *a;
  } else if (w[0] == "end") {
    const auto n = w.size() == 2 ? parse_number<std::int64_t>(w[1]) : std::nullopt;
    if (!n) r.bad(l);
    if (*n != d.frames)
      r.fail(os::formatted("the demo says it holds %s frames but holds %lld",
                           std::string(w[1]).c_str(), static_cast<long long>(d.frames)));
    // read_demo still asks for a next line and refuses one that comes after this.
    d.ended = true;
    return std::nullopt;
  } else if (w.size() == 1 && w[0] != "q") {
    // A lone number is a run of frames that read the pointer as it last stood: "120" adds 120 of
    // them. count_frames turns away zero and negative runs.
    const auto n = parse_number<std::int64_t>(w[0]);
    if (!n) r.bad(l);
    count_frames(r, d, *n, w[0]);
    s.count = *n;
    s.pointer = p;
  } else {
    return pointer_step(r, l, w, d, p);
  }
  return s;
}

} // namespace

// Merging comes before the size test because it needs no new entry, so a full list still takes
// frames equal to its last step. A merged count stays within kMaxDemoFrames, which fits the 32
// bits of count_or_screen.
bool DemoSteps::push_back(const DemoStep& s, std::size_t max_steps) {
  if (s.kind == DemoStep::Kind::frames && !steps_.empty()) {
    Packed& last = steps_.back();
    if (last.kind == DemoStep::Kind::frames && last.x == s.pointer.x && last.y == s.pointer.y &&
        last.left == s.pointer.left && last.close == s.close &&
        static_cast<std::int64_t>(last.count_or_screen) + s.count <= kMaxDemoFrames) {
      last.count_or_screen += static_cast<std::uint32_t>(s.count);
      return true;
    }
  }
  if (steps_.size() >= max_steps) return false;
  Packed p;
  p.x = static_cast<std::int32_t>(s.pointer.x);
  p.y = static_cast<std::int32_t>(s.pointer.y);
  p.left = s.pointer.left;
  p.close = s.close;
  p.kind = s.kind;
  if (s.kind == DemoStep::Kind::frames) {
    p.count_or_screen = static_cast<std::uint32_t>(s.count);
  } else {
    // Taken before the push, so it is the index the new entry gets: 3 when three are already kept.
    p.count_or_screen = static_cast<std::uint32_t>(screens_.size());
    screens_.push_back({s.seed, s.record, s.assists});
  }
  steps_.push_back(p);
  return true;
}

// The kind decides whether count_or_screen is a count or an index into screens_. Fields the kind
// does not use keep their defaults, so a screen comes back with count 1. `n` is not checked and
// must be below size().
DemoStep DemoSteps::operator[](std::size_t n) const {
  const Packed& p = steps_[n];
  DemoStep s;
  s.kind = p.kind;
  s.pointer = {p.x, p.y, p.left};
  s.close = p.close;
  if (p.kind == DemoStep::Kind::frames) {
    s.count = p.count_or_screen;
  } else {
    const Screen& screen = screens_[p.count_or_screen];
    s.seed = screen.seed;
    s.record = screen.record;
    s.assists = screen.assists;
  }
  return s;
}

Demo read_demo(std::string_view text, std::size_t max_steps) {
  if (text.empty()) throw DemoError(os::translated("the demo is empty"));
  Reader r(text);
  Demo d;
  // The blank is part of the match, so a longer first word such as "tulmerok-demos" is refused.
  if (text.substr(0, kMagic.size() + 1) != std::string(kMagic) + " ")
    throw DemoError(
        os::translated("not a Tulmerok demo (it does not begin with \"tulmerok-demo\")"));
  read_header(r, d);
  // Starts at 0, 0 with the button up, just like the writer's last_; otherwise every position
  // would be shifted.
  DemoPointer p;
  while (const auto l = r.line()) {
    if (d.ended) r.fail(os::formatted("the demo goes on after its end (line %d)", r.number()));
    if (const auto s = read_step(r, *l, d, p); s && !d.steps.push_back(*s, max_steps))
      r.fail(os::formatted("the demo holds more than %llu steps (line %d)",
                           static_cast<unsigned long long>(max_steps), r.number()));
  }
  d.steps.shrink_to_fit();
  return d;
}

void check_demo_matches(const Demo& demo, std::string_view game_version, const ImageSizes& sizes) {
  // Compared as plain text, with no notion of older or newer.
  if (demo.game_version != game_version)
    throw DemoError(os::formatted("the demo was recorded by Tulmerok %s, this is %s",
                                  demo.game_version.c_str(), std::string(game_version).c_str()));
  for (std::size_t n = 0; n < kImgCount; ++n) {
    if (demo.sizes.img[n] != sizes.img[n])
      throw DemoError(
          os::formatted("the demo was recorded with other images: %s was %s, here it is %s",
                        std::string(file_name(img_at(n))).c_str(),
                        size_text(demo.sizes.img[n]).c_str(), size_text(sizes.img[n]).c_str()));
  }
}

DemoWriter::DemoWriter(std::string_view game_version, const ImageSizes& sizes,
                       const Assists& assists) {
  // The lines follow the order read_header expects. Sizes carry no image names, so only their
  // position ties them to an image.
  out_.append(kMagic).append(" ").append(std::to_string(kDemoFormat));
  out_.append("\ngame ").append(game_version).append("\nsizes");
  for (const Size& s : sizes.img) out_.append(" ").append(size_text(s));
  out_ += '\n';
  // The faithful game's demo stays as it always was.
  if (assists.any()) out_ += assists_line(assists) + '\n';
}

// Has to run before any other line is added, or the pending frames would land behind it. An empty
// run writes nothing, as the reader refuses a count of 0.
void DemoWriter::flush_run() {
  if (run_ > 0) out_ += std::to_string(run_) + '\n';
  run_ = 0;
}

void DemoWriter::frame(const DemoPointer& pointer, bool close) {
  ++frames_;
  if (pointer == last_ && !close) {
    ++run_;
    return;
  }
  // From the start, two frames at 0, 0 and one at 3, 4 with the button down give "2" and then "3 4
  // d".
  flush_run();
  if (pointer.x != last_.x || pointer.y != last_.y || pointer.left != last_.left) {
    // A button change alone still writes "0 0 d", because the reader accepts "d" or "u" only
    // behind two differences.
    out_ += std::to_string(pointer.x - last_.x) + ' ' + std::to_string(pointer.y - last_.y);
    if (pointer.left != last_.left) out_ += pointer.left ? " d" : " u";
    if (close) out_ += " q";
  } else {
    out_ += 'q';
  }
  out_ += '\n';
  last_ = pointer;
}

void DemoWriter::screen(const DemoStep& marker) {
  flush_run();
  switch (marker.kind) {
  case DemoStep::Kind::title:
    out_ += "title\n";
    break;
  case DemoStep::Kind::result:
    out_ += "result\n";
    break;
  case DemoStep::Kind::play:
    out_ += "play " + std::to_string(marker.seed) + ' ' + record_text(marker.record) + '\n';
    break;
  case DemoStep::Kind::level:
    out_ += "level " + record_text(marker.record) + '\n';
    break;
  case DemoStep::Kind::assists:
    out_ += assists_line(marker.assists) + '\n';
    break;
  // Frames are written through frame(), so this kind adds no line of its own.
  case DemoStep::Kind::frames:
    break;
  }
}

// Nothing may be written after this. The total must equal what the reader adds up: a run of 2 and
// one pointer line need "end 3".
void DemoWriter::end() {
  flush_run();
  out_ += "end " + std::to_string(frames_) + '\n';
}

// Only the text is handed over; last_ and frames_ stay, so the pieces joined in order make one
// demo. A run split by a take, say 5 and 7, is merged to 12 again by DemoSteps::push_back.
std::string DemoWriter::take() {
  flush_run();
  return std::exchange(out_, {});
}

} // namespace tulmerok
