// Every image the game reads, by id, with its bare file name.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "play/veri.h"

namespace tulmerok {

// clang-format off
enum class Img : std::uint8_t {
  fon, fon_w, meg,
  bb_but, b_but, br_but, r_but, bg_but, g_but,
  virus, virus2, evil,
  office, mescid, ev, villa, hospital, bank,
  blu, heart, atm,
  bus, car, truck, pick,
  q1, q2, q3, q4, q5, q6, q7, q8,
  k1, k2, k3, k4, k5, k6, k7, k8,
  o1, o2, o3, o4, o5, o6, o7, o8,
  emo, emo_bad, emo_love, emo_cool, emo_cry,
  bell, virus_ico, heart_ico, speed, lev,
  count
};

inline constexpr std::size_t kImgCount = static_cast<std::size_t>(Img::count);

// `fon_w` is "fon.jpg" loaded a second time (the pen keeps one decoded picture for both).
inline constexpr std::array<std::string_view, kImgCount> kImgFiles = {
    "fon.jpg",    "fon.jpg",    "meg.jpg",     "bb_but.png",  "b_but.png",    "br_but.png",
    "r_but.png",  "bg_but.png", "g_but.png",   "virus.png",   "virus2.png",   "evil.png",
    "office.png", "mescid.png", "ev.png",      "villa.png",   "hospital.png", "bank.png",
    "blu.png",    "heart.png",  "atm.png",     "bus.png",     "car.png",      "truck.png",
    "pick.png",   "q1.png",     "q2.png",      "q3.png",      "q4.png",       "q5.png",
    "q6.png",     "q7.png",     "q8.png",      "k1.png",      "k2.png",       "k3.png",
    "k4.png",     "k5.png",     "k6.png",      "k7.png",      "k8.png",       "o1.png",
    "o2.png",     "o3.png",     "o4.png",      "o5.png",      "o6.png",       "o7.png",
    "o8.png",     "emo.png",    "emo_bad.png", "emo_love.png", "emo_cool.png", "emo_cry.png",
    "bell.png",   "virus_ico.png", "heart_ico.png", "speed.png", "lev.png"};
// clang-format on

constexpr std::string_view file_name(Img img) {
  return kImgFiles[static_cast<std::size_t>(img)];
}
constexpr Img img_at(std::size_t i) {
  return static_cast<Img>(i);
}
constexpr Img operator+(Img base, Int n) {
  return static_cast<Img>(static_cast<Int>(base) + n);
}

// `sekiller`: the face of each mood `vez`.
inline constexpr std::array<Img, 5> kSekiller = {Img::emo, Img::emo_bad, Img::emo_love,
                                                 Img::emo_cool, Img::emo_cry};
// `masinlar`: the vehicle of each kind `ms`.
inline constexpr std::array<Img, 4> kMasinlar = {Img::bus, Img::car, Img::truck, Img::pick};
// `qiz`: the first animation frame of each walker kind `tes`; frames 0 to 7 follow it.
inline constexpr std::array<Img, 3> kQiz = {Img::q1, Img::k1, Img::o1};
// `bonuslar`: mask, heart, ATM by bonus kind `r`.
inline constexpr std::array<Img, 3> kBonuslar = {Img::blu, Img::heart, Img::atm};
// `binalar`: the building of each `ad` of `obyekt`.
inline constexpr std::array<Img, 6> kBinalar = {Img::office, Img::mescid,   Img::ev,
                                                Img::villa,  Img::hospital, Img::bank};

struct Size {
  Int w = 0;
  Int h = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

// `olcu`: the screen, 800 x 600.
inline constexpr Size kOlcu{800, 600};

// Where the title screen draws the background: from its middle columns, two levels down.
inline constexpr Int kTitleFonX = -200, kTitleFonY = -200;

// The size of every image as loaded.
struct ImageSizes {
  std::array<Size, kImgCount> img{};
  [[nodiscard]] const Size& operator[](Img i) const { return img[static_cast<std::size_t>(i)]; }
  Size& operator[](Img i) { return img[static_cast<std::size_t>(i)]; }
};

} // namespace tulmerok
