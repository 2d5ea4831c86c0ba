// Fonts asked for by family name, found with fontconfig so that every text shows.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "play/cizim.h"

namespace tulmerok {

struct FontRequest {
  const char* family;
  int size;
  std::vector<std::string_view> texts; // every text the game draws in this font
  // Installed families to use, in this order, where `family` itself is not installed:
  // the free ones closest to its letter widths, so the texts take the room they were
  // laid out for.
  std::vector<const char*> stand_ins = {};
  // The file of the free font the Linux build resolves to, shipped with the builds that
  // have no fontconfig to ask (in "fonts" beside the Windows program).
  const char* bundled = nullptr;
};

// The family, size and texts of each of the game's three fonts.
const FontRequest& font_request(Font f);

// `request` with its texts also in the language in use (os::translated), so that the font found
// has every glyph of what it will draw.
FontRequest in_language(const FontRequest& request);

// The file of the installed font closest to `family` (upright, regular) that has a glyph
// for every character of `texts`; the plain closest match when none covers them all.
// Empty when no font can be found at all. One implementation per platform
// (font_lookup_fontconfig.cpp, font_lookup_windows.cpp).
std::string font_path(const char* family, const std::vector<std::string_view>& texts);

// The file for one of the game's fonts: its own family, else the first of its stand-ins,
// that is installed and has every glyph; else what font_path finds for the family.
std::string font_path(const FontRequest& request);

// A family name as every lookup compares names: letter case and blanks ignored.
std::string family_key(std::string_view name);

// Code points of a UTF-8 text; a malformed byte becomes U+FFFD.
std::u32string utf8_code_points(std::string_view s);

// The characters a font must have glyphs for to draw `texts`: every code point but the
// blank (drawn as room, glyph or not), each once, in the order they first appear. Every
// lookup asks for these, each in its own way (fontconfig's character sets, or the file).
std::u32string needed_code_points(const std::vector<std::string_view>& texts);

// What a font file has of `needed`, asked of the file itself through SDL_ttf (which must be
// started): the check of the lookups with no fontconfig to ask (Windows, the browser).
enum class GlyphCoverage {
  unreadable, // the file does not open as a font
  lacking,    // some glyph is missing
  complete,
};
GlyphCoverage glyph_coverage(const std::string& path, const std::u32string& needed);

} // namespace tulmerok
