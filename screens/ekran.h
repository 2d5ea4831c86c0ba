// The screens and what travels with each hand-over. Each screen runs until it names the
// next one; nothing nests, and nothing of a finished screen survives but these values.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "draw/pen.h"
#include "play/veri.h"
#include "screens/host.h"

namespace tulmerok {

struct Oyun;
struct Records;

// Shared resources made at start-up. Only the frame clock `saat` (every frame wait moves it
// on) and `assisted` change afterwards; the rest stays as start-up made it.
struct Resources {
  Saat saat;
  Int en = 0, hun = 0;        // button size: the size of "bb_but.png"
  Veri veri = kDefaultRecord; // what "Başla" starts with
  // Seeds each play screen's random source: from the OS in the game, fixed in tests.
  std::function<std::uint64_t()> play_seed;
  // Sees the play screen's state after each of its frames (tests, the frame log).
  std::function<void(const Oyun&)> after_frame;
  // An assist has been in force since the title screen last began: the level and result
  // screens say so.
  bool assisted = false;
  // The player's records, for their panel and the level screen's mark (none: no records).
  const Records* records = nullptr;
};

struct GirisEkrani {};
struct OyunEkrani {
  Veri veri;
};
// What a level or result screen shows and plays, and for how long; `zmn`, its frame count,
// belongs to each visit.
struct MessageScreen {
  Message durum;          // the message, centred over the background
  Img sekil = Img::fon_w; // the background
  Sound musiqi{};         // played from the first frame until the time is up
  int muddet = 0;         // seconds until the time is up
};
struct SeviyyeEkrani : MessageScreen {
  Veri veri;
  // With "show game time": the game time of the level just completed, in hundredths of a
  // second.
  std::optional<std::int64_t> level_time;
};
struct NeticeEkrani : MessageScreen {};
// The end of the program; on the title screen the media library is shut down first.
struct ProgramEnd {};

using Ekran = std::variant<GirisEkrani, OyunEkrani, SeviyyeEkrani, NeticeEkrani, ProgramEnd>;

// Start-up's part in the screens' resources: the images every screen needs are decoded (a
// missing or damaged one ends the start), the frame clock starts, the buttons' size is taken.
// The SDL host and the tests' hosts start the same way.
void start_resources(Host& h, Resources& res);

// A seed from the operating system, for a play screen whose Resources give none.
std::uint64_t fresh_seed();

// The level screen's message after level `sev` - 1, in the player's language.
std::string level_message(Int sev);

Ekran giris(Host& h, Resources& res);
Ekran oyun(Host& h, Resources& res, const Veri& veri);
Ekran seviyye(Host& h, Resources& res, const SeviyyeEkrani& e);
Ekran netice(Host& h, Resources& res, const NeticeEkrani& e);

// `button`'s action codes, with the numbers the game gives them.
enum class Action : int { end_program = 0, start_play = 1, save_record = 2, resume_saved = 3 };

// `button`: an image button without state, tested and drawn in one call. Gives its action
// in a frame in which the left button is held over it; the screen carries it out. A button
// that hands over (every action but save_record) draws no label in that frame.
struct ButtonSpec {
  const char* msg;
  Int x, y, w, h;
  Img ic, ac;
  Action action;
};
std::optional<Action> button(Host& h, const ButtonSpec& d);

// The top-left corner of a `size` centred on `c`: the remainder of the halved size dropped.
Int centred_start(Int c, Int size);

// The line the level screen shows under its buttons after a "Saxla" that saved nothing (its
// Azerbaijani source, which is drawn translated).
const char* save_failure_line(os::WriteProblem problem);

// Where the three buttons of the title and level screens stand.
struct ButtonPlaces {
  Int sol_duy_x, or_duy_x, sag_duy_x, duy_y;
};
ButtonPlaces button_places(const Resources& res);

// The title's and the level screen's row of buttons: blue, green and red from the left at
// `button_places`, each with its label and action.
struct Labelled {
  const char* msg;
  Action action;
};
std::array<ButtonSpec, 3> three_buttons(const Resources& res, Labelled left, Labelled middle,
                                        Labelled right);

} // namespace tulmerok
