// Fonts asked for by family name, found with fontconfig so that every text shows.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "play/cizim.h"

namespace tulmerok {

struct FontIstek {
  const char* family;
  int size;
  std::vector<std::string_view> texts; // every text the game draws in this font
};

// The family, size and texts of each of the game's three fonts.
const FontIstek& font_istek(Font f);

// The file of the installed font closest to `family` (upright, regular) that has a glyph
// for every character of `texts`; the plain closest match when none covers them all.
// Empty when fontconfig knows no font at all.
std::string font_yolu(const char* family, const std::vector<std::string_view>& texts);

// Code points of a UTF-8 text; a malformed byte becomes U+FFFD.
std::u32string utf8_kodlar(std::string_view s);

} // namespace tulmerok
