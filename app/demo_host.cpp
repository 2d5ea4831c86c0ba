#include "app/demo_host.h"

#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <variant>

#include "os/clock.h"
#include "os/messages.h"

namespace tulmerok {

namespace {

// How often a playback's long wait looks at the player's keys, in real seconds.
constexpr double kKeysEvery = 0.04;

// What the screen loop is about to run, as a demo's marker.
DemoStep marker_of(const Ekran& e) {
  DemoStep s;
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, GirisEkrani>) {
          s.kind = DemoStep::Kind::title;
        } else if constexpr (std::is_same_v<T, OyunEkrani>) {
          s.kind = DemoStep::Kind::play;
          s.record = v.veri;
        } else if constexpr (std::is_same_v<T, SeviyyeEkrani>) {
          s.kind = DemoStep::Kind::level;
          s.record = v.veri;
        } else {
          s.kind = DemoStep::Kind::result;
        }
      },
      e);
  return s;
}

const char* screen_name(DemoStep::Kind k) {
  switch (k) {
  case DemoStep::Kind::frames:
  case DemoStep::Kind::assists: // passed over: never where a screen or a frame is due
    return os::translated("a frame");
  case DemoStep::Kind::title:
    return os::translated("the title screen");
  case DemoStep::Kind::play:
    return os::translated("a play screen");
  case DemoStep::Kind::level:
    return os::translated("the level screen");
  case DemoStep::Kind::result:
    return os::translated("the win or lose screen");
  }
  return "?";
}

} // namespace

std::vector<Event> PassThroughHost::events() {
  ++frame_;
  return inner_.events();
}

void PassThroughHost::present() {
  inner_.present();
  if (pictures.empty() || !write_picture) return;
  // The first present at or after the frame asked for; a frame without one gives the next.
  while (!pictures.empty() && pictures.begin()->first <= frame_) {
    write_picture(pictures.begin()->second);
    pictures.erase(pictures.begin());
  }
}

// ---- Recording ---------------------------------------------------------------------------

RecordingHost::RecordingHost(Host& inner, Resources& res, std::vector<std::FILE*> out,
                             std::function<void(std::size_t)> write_failed)
    : PassThroughHost(inner), writer_(TULMEROK_VERSION, inner.pen().game_sizes(), inner.assists()),
      out_(std::move(out)), write_failed_(std::move(write_failed)), written_(inner.assists()) {
  std::function<std::uint64_t()> seeds = res.play_seed;
  res.play_seed = [this, seeds]() {
    const std::uint64_t seed = seeds ? seeds() : fresh_seed();
    DemoStep s;
    s.kind = DemoStep::Kind::play;
    s.seed = seed;
    s.record = play_record_;
    if (!ended_) writer_.screen(s);
    return seed;
  };
  last_flush_ = os::clock_now();
  flush();
}

RecordingHost::~RecordingHost() {
  flush();
  for (std::size_t n = 0; n < out_.size(); ++n)
    if (out_[n] != nullptr && std::fclose(out_[n]) != 0 && write_failed_) write_failed_(n);
}

void RecordingHost::flush() {
  const std::string text = writer_.take();
  for (std::size_t n = 0; n < out_.size(); ++n) {
    std::FILE*& f = out_[n];
    if (f == nullptr) continue;
    // Whole lines in one write: a kill leaves the demo at the end of a line.
    if ((!text.empty() && std::fwrite(text.data(), 1, text.size(), f) != text.size()) ||
        std::fflush(f) != 0) {
      // A full disk or a vanished directory ends that recording, never the game.
      std::fclose(f);
      f = nullptr;
      if (write_failed_) write_failed_(n);
    }
  }
}

void RecordingHost::finish_frame() {
  if (!in_frame_ || ended_) return;
  writer_.frame(read_.value_or(last_), close_);
  if (read_) last_ = *read_;
  read_.reset();
  close_ = false;
  in_frame_ = false;
}

std::vector<Event> RecordingHost::events() {
  finish_frame();
  // Changed in the options since the last frame: in force from this one.
  if (const Assists a = inner_.assists(); !(a == written_)) {
    DemoStep s;
    s.kind = DemoStep::Kind::assists;
    s.assists = a;
    writer_.screen(s);
    written_ = a;
  }
  std::vector<Event> out = PassThroughHost::events();
  in_frame_ = true;
  for (const Event& e : out) close_ = close_ || e.close;
  const double t = os::clock_now();
  if (t - last_flush_ >= 1.0) {
    last_flush_ = t;
    flush();
  }
  return out;
}

Mouse RecordingHost::poll_mouse() {
  // Every poll of a frame reads what its first one read, so the demo holds exactly what
  // the screens saw.
  if (!read_) {
    const Mouse m = inner_.poll_mouse();
    read_ = DemoPointer{m.x, m.y, m.left};
  }
  Mouse m;
  m.x = static_cast<int>(read_->x);
  m.y = static_cast<int>(read_->y);
  m.left = read_->left;
  return m;
}

void RecordingHost::screen_begins(Ekran& ekran) {
  finish_frame();
  if (ended_) return;
  const DemoStep s = marker_of(ekran);
  // A play screen's marker waits for its seed.
  if (s.kind == DemoStep::Kind::play)
    play_record_ = s.record;
  else
    writer_.screen(s);
}

void RecordingHost::game_ended() {
  finish_frame();
  if (ended_) return;
  writer_.end();
  flush();
}

void RecordingHost::end_recording() {
  close_ = true;
  finish_frame();
  writer_.end();
  flush();
  ended_ = true;
}

// ---- Playback ----------------------------------------------------------------------------

PlaybackHost::PlaybackHost(Host& inner, Resources& res, Demo demo, int speed, bool own_speed)
    : PassThroughHost(inner), demo_(std::move(demo)), assists_(demo_.assists),
      own_speed_(own_speed) {
  res.play_seed = [this]() { return seed_; };
  base_real_ = inner_.now();
  base_virtual_ = base_real_;
  set_speed(speed);
}

void PlaybackHost::set_speed(int speed) {
  const double t = inner_.now();
  base_virtual_ = base_virtual_ + (t - base_real_) * speed_;
  base_real_ = t;
  speed_ = std::clamp(speed, 1, kMaxSpeed);
}

double PlaybackHost::now() {
  return base_virtual_ + (inner_.now() - base_real_) * speed_;
}

void PlaybackHost::wait_until(double t) {
  // In short pieces, so that a new speed or Esc takes effect during a long pause.
  while (!stopped_) {
    const double left = (t - now()) / speed_;
    if (left <= 0) return;
    if (left <= kKeysEvery) {
      inner_.wait_until(inner_.now() + left);
      return;
    }
    inner_.wait_until(inner_.now() + kKeysEvery);
    if (player_keys()) stopped_ = true;
  }
}

bool PlaybackHost::player_keys() {
  bool end = false;
  for (const Event& e : inner_.events()) {
    if (e.close || e.text == "key down Escape") end = true;
    if (e.text == "key down +" || e.text == "key down =" || e.text == "key down Keypad +")
      set_speed(speed_ * 2);
    if (e.text == "key down -" || e.text == "key down Keypad -") set_speed(speed_ / 2);
  }
  return end;
}

Assists PlaybackHost::assists() {
  Assists a = assists_;
  if (own_speed_) a.game_speed = 100;
  return a;
}

const DemoStep* PlaybackHost::next_step() {
  while (step_ < demo_.steps.size()) {
    current_ = demo_.steps[step_];
    if (current_.kind == DemoStep::Kind::assists) {
      assists_ = current_.assists;
      ++step_;
      used_ = 0;
      continue;
    }
    if (current_.kind != DemoStep::Kind::frames || used_ < current_.count) return &current_;
    ++step_;
    used_ = 0;
  }
  return nullptr;
}

void PlaybackHost::mismatch(const std::string& what) const {
  throw DemoMismatch(os::formatted("the demo does not match this game at frame %lld: %s",
                                   static_cast<long long>(frame_), what.c_str()));
}

std::vector<Event> PlaybackHost::events() {
  ++frame_;
  if (player_keys()) stopped_ = true;
  if (stopped_) return {Event{true, "quit"}};
  const DemoStep* s = next_step();
  if (s == nullptr) {
    // A demo cut short ends where it was cut; a whole one ends with its game.
    if (demo_.ended) mismatch(os::translated("the game goes on where the recorded one ended"));
    stopped_ = true;
    return {Event{true, "quit"}};
  }
  if (s->kind != DemoStep::Kind::frames)
    mismatch(os::formatted("the game is in a frame, the demo begins %s", screen_name(s->kind)));
  ++used_;
  pointer_ = s->pointer;
  if (s->close) return {Event{true, "quit"}};
  return {};
}

Mouse PlaybackHost::poll_mouse() {
  Mouse m;
  m.x = static_cast<int>(pointer_.x);
  m.y = static_cast<int>(pointer_.y);
  m.left = pointer_.left;
  return m;
}

void PlaybackHost::screen_begins(Ekran& ekran) {
  const DemoStep want = marker_of(ekran);
  const DemoStep* s = next_step();
  if (s == nullptr) {
    if (demo_.ended)
      mismatch(
          os::formatted("the game begins %s where the recorded one ended", screen_name(want.kind)));
    return; // a cut demo: the next frame ends the playback
  }
  if (s->kind != want.kind)
    mismatch(os::formatted("the game begins %s, the demo %s", screen_name(want.kind),
                           screen_name(s->kind)));
  if (s->kind == DemoStep::Kind::level && s->record != want.record)
    mismatch(os::translated("the level screen carries another record"));
  if (auto* oyun = std::get_if<OyunEkrani>(&ekran)) {
    // "Davam" read the player's save.txt; the recorded game read its own.
    oyun->veri = s->record;
    seed_ = s->seed;
  }
  ++step_;
  used_ = 0;
}

void PlaybackHost::game_ended() {
  if (stopped_) return;
  if (next_step() != nullptr) mismatch(os::translated("the game ended where the demo goes on"));
}

} // namespace tulmerok
