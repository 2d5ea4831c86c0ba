// The draw list: what a frame of play draws, in order, without touching SDL.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "play/sekiller.h"

namespace tulmerok {

enum class Font : std::uint8_t {
  srift,  // "Tahoma" 28: messages and status-bar numbers
  srift2, // "comicsansms" 20: captions, lives, hearts row, button labels
  title,  // "Courier New" 60: the title
};

// A text the game draws, marked where it is written by the font it is drawn in. The build
// lists each font's texts from these marks (draw/fonts.cpp: the glyphs the font lookup asks
// for and the font tests check); in_srift's and in_srift2's also go into the catalogues and are
// translated where they are drawn, the untranslated ones ("Tulmerok", the symbols) do not.
constexpr const char* in_srift(const char* text) {
  return text;
}
constexpr const char* in_srift2(const char* text) {
  return text;
}
constexpr const char* untranslated_in_srift2(const char* text) {
  return text;
}
constexpr const char* untranslated_in_title(const char* text) {
  return text;
}

struct Color {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Color&, const Color&) = default;
};
inline constexpr Color kWhite{255, 255, 255};
inline constexpr Color kBlack{0, 0, 0};
inline constexpr Color kYellow{255, 255, 0};

struct DrawOp {
  enum class Kind : std::uint8_t {
    fill,       // fill the surface with `color`
    image,      // image `img` at (x, y)
    text,       // text `text` in `font`, `color`, top-left at (x, y)
    number,     // the decimal number `number` in `font`, `color`, at (x, y)
    status_bar, // the status bar, from the numbers in DrawList::bar
  };
  Kind kind = Kind::fill;
  Img img = Img::fon;
  Font font = Font::srift;
  Color color{};
  Int x = 0;
  Int y = 0;
  const char* text = nullptr; // string literal; lives for the whole run
  Int number = 0;
  // Scenery (the fill, the background, buildings and their captions): the same from frame
  // to frame, so the drawing may compose it once and draw only what moves.
  bool scenery = false;
  friend bool operator==(const DrawOp&, const DrawOp&) = default;
};

// The status bar's numbers, left to right: money, hits, hearts bought, speed, level;
// and how many "♥" the hearts row holds.
struct StatusBar {
  std::array<Int, 5> numbers{};
  Int hearts = 10;
  friend bool operator==(const StatusBar&, const StatusBar&) = default;
};

struct DrawList {
  std::vector<DrawOp> ops; // cleared every frame; its capacity is kept
  StatusBar bar;
  void clear() { ops.clear(); }
  void fill(Color r, bool scenery = false) {
    ops.push_back({DrawOp::Kind::fill, Img::fon, Font::srift, r, 0, 0, nullptr, 0, scenery});
  }
  void image(Img i, Int x, Int y, bool scenery = false) {
    ops.push_back({DrawOp::Kind::image, i, Font::srift, {}, x, y, nullptr, 0, scenery});
  }
  void text(const char* s, Font f, Color r, Int x, Int y, bool scenery = false) {
    ops.push_back({DrawOp::Kind::text, Img::fon, f, r, x, y, s, 0, scenery});
  }
  void number(Int n, Font f, Color r, Int x, Int y) {
    ops.push_back({DrawOp::Kind::number, Img::fon, f, r, x, y, nullptr, n});
  }
  void status_bar(const StatusBar& c) {
    bar = c;
    ops.push_back({DrawOp::Kind::status_bar});
  }
};

// The status bar's eleven items, left to right, as the pen draws them over the frame: each
// of the five numbers after its icon, then the hearts row. This table, kStatusGap and
// status_bar_x are the bar's whole layout; the pen measures the items and draws them there.
struct StatusItem {
  enum class Kind : std::uint8_t {
    icon,   // the image `icon`
    number, // StatusBar::numbers[number] in decimal, in `font`
    hearts, // kHeart StatusBar::hearts times, in `font`
  };
  Kind kind = Kind::icon;
  Img icon = Img::fon;
  std::size_t number = 0;
  Font font = Font::srift;
  Int y = 0; // top edge; every text is white
};
inline constexpr const char* kHeart = untranslated_in_srift2("♥");
inline constexpr std::array<StatusItem, 11> kStatusItems = {{
    {.kind = StatusItem::Kind::icon, .icon = Img::bell, .y = 2},
    {.kind = StatusItem::Kind::number, .number = 0}, // money
    {.kind = StatusItem::Kind::icon, .icon = Img::virus_ico, .y = 2},
    {.kind = StatusItem::Kind::number, .number = 1}, // virus hits taken
    {.kind = StatusItem::Kind::icon, .icon = Img::heart_ico, .y = 2},
    {.kind = StatusItem::Kind::number, .number = 2}, // hearts bought
    {.kind = StatusItem::Kind::icon, .icon = Img::speed, .y = 2},
    {.kind = StatusItem::Kind::number, .number = 3}, // speed
    {.kind = StatusItem::Kind::icon, .icon = Img::lev, .y = 2},
    {.kind = StatusItem::Kind::number, .number = 4}, // level
    {.kind = StatusItem::Kind::hearts, .font = Font::srift2},
}};
// Room between one item's right end and the next one's left edge.
inline constexpr Int kStatusGap = 20;

// Left edges of the status bar's items: the first at 0, each next one kStatusGap after the
// right end of the one before. `widths` are this frame's measured widths.
constexpr std::array<Int, kStatusItems.size()>
status_bar_x(const std::array<Int, kStatusItems.size()>& widths) {
  std::array<Int, kStatusItems.size()> xs{};
  Int x = 0;
  for (std::size_t n = 0; n < widths.size(); ++n) {
    xs[n] = x;
    x += widths[n] + kStatusGap;
  }
  return xs;
}

} // namespace tulmerok
