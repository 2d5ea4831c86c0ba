// Font lookup in the browser, which has no list of installed fonts: the data package carries,
// in /fonts, the free fonts that the Linux build settles on for the game's families, and the
// same rule chooses among them: the family itself, its stand-ins, then the font closest to it,
// the first one that has every character drawn in it.
#include <SDL_ttf.h>

#include <string>

#include "draw/fonts.h"

namespace tulmerok {

namespace {

struct Bundled {
  const char* family;
  const char* file;
};

// In the order a family without a closer match falls back through: DejaVu Sans first, the
// font Debian gives for any sans-serif family it does not know.
constexpr Bundled kBundled[] = {
    {"DejaVu Sans", "/fonts/DejaVuSans.ttf"},
    {"Liberation Sans", "/fonts/LiberationSans-Regular.ttf"},
    {"Liberation Mono", "/fonts/LiberationMono-Regular.ttf"},
};

// Families with a bundled font of the same letter widths, as fontconfig pairs them.
struct Twin {
  const char* family;
  const char* twin;
};
constexpr Twin kTwins[] = {
    {"couriernew", "Liberation Mono"},
    {"arial", "Liberation Sans"},
};

// The bundled fonts in order of closeness to `family`, `stand_ins` right after the family.
std::vector<const char*> closest_first(const char* family,
                                       const std::vector<const char*>& stand_ins) {
  std::vector<std::string> names{family};
  for (const char* s : stand_ins) names.emplace_back(s);
  for (const Twin& t : kTwins)
    if (t.family == family_key(family)) names.emplace_back(t.twin);
  std::vector<const char*> files;
  auto add = [&files](const char* file) {
    for (const char* f : files)
      if (std::string_view(f) == file) return;
    files.push_back(file);
  };
  for (const std::string& name : names)
    for (const Bundled& b : kBundled)
      if (family_key(b.family) == family_key(name)) add(b.file);
  for (const Bundled& b : kBundled) add(b.file);
  return files;
}

std::string choose(const char* family, const std::vector<const char*>& stand_ins,
                   const std::vector<std::string_view>& texts) {
  if (TTF_WasInit() == 0 && TTF_Init() != 0) return {};
  const std::vector<const char*> files = closest_first(family, stand_ins);
  const std::u32string needed = needed_code_points(texts);
  for (const char* file : files)
    if (glyph_coverage(file, needed) == GlyphCoverage::complete) return file;
  return files.front();
}

} // namespace

std::string font_path(const FontRequest& request) {
  return choose(request.family, request.stand_ins, request.texts);
}

std::string font_path(const char* family, const std::vector<std::string_view>& texts) {
  return choose(family, {}, texts);
}

} // namespace tulmerok
