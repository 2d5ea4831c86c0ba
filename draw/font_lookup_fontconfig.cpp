// Fonts on Linux: fontconfig knows every installed font, its family names and its characters.
#include <fontconfig/fontconfig.h>

#include <memory>

#include "draw/fonts.h"

namespace tulmerok {

namespace {

using PatternPtr = std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)>;
using CharSetPtr = std::unique_ptr<FcCharSet, decltype(&FcCharSetDestroy)>;
using FontSetPtr = std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)>;

CharSetPtr needed_chars(const std::vector<std::string_view>& texts) {
  CharSetPtr needed(FcCharSetCreate(), FcCharSetDestroy);
  for (const char32_t cp : needed_code_points(texts))
    FcCharSetAddChar(needed.get(), static_cast<FcChar32>(cp));
  return needed;
}

FontSetPtr sorted_fonts(const char* family) {
  PatternPtr pat(FcPatternCreate(), FcPatternDestroy);
  FcPatternAddString(pat.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcPatternAddInteger(pat.get(), FC_SLANT, FC_SLANT_ROMAN);
  FcPatternAddInteger(pat.get(), FC_WEIGHT, FC_WEIGHT_REGULAR);
  FcPatternAddBool(pat.get(), FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pat.get(), FcMatchPattern);
  FcDefaultSubstitute(pat.get());
  FcResult res = FcResultNoMatch;
  return FontSetPtr(FcFontSort(nullptr, pat.get(), FcFalse, nullptr, &res), FcFontSetDestroy);
}

bool upright(FcPattern* font) {
  int slant = FC_SLANT_ROMAN;
  FcPatternGetInteger(font, FC_SLANT, 0, &slant);
  return slant == FC_SLANT_ROMAN;
}

bool covers(FcPattern* font, FcCharSet* needed) {
  FcCharSet* cs = nullptr;
  return FcPatternGetCharSet(font, FC_CHARSET, 0, &cs) == FcResultMatch &&
         FcCharSetIsSubset(needed, cs) == FcTrue;
}

// The file of the closest upright font of exactly this family with every glyph; empty
// when the family is not installed or lacks some.
std::string exact_family(const char* family, FcCharSet* needed) {
  const FontSetPtr set = sorted_fonts(family);
  if (!set) return {};
  const std::string want = family_key(family);
  for (int n = 0; n < set->nfont; ++n) {
    FcPattern* font = set->fonts[n];
    bool same = false;
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i)
      same = same || family_key(reinterpret_cast<const char*>(name)) == want;
    FcChar8* file = nullptr;
    if (same && upright(font) && covers(font, needed) &&
        FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch)
      return reinterpret_cast<const char*>(file);
  }
  return {};
}

} // namespace

std::string font_path(const FontRequest& request) {
  if (FcInit() == FcFalse) return {};
  const CharSetPtr needed = needed_chars(request.texts);
  for (const char* family : request.stand_ins) {
    // The family itself comes first wherever it is installed.
    std::string file = exact_family(request.family, needed.get());
    if (file.empty()) file = exact_family(family, needed.get());
    if (!file.empty()) return file;
  }
  return font_path(request.family, request.texts);
}

std::string font_path(const char* family, const std::vector<std::string_view>& texts) {
  if (FcInit() == FcFalse) return {};
  CharSetPtr needed = needed_chars(texts);

  // Fonts in order of closeness to the family asked for; take the first that has every
  // glyph, so a substitute that lacks "ə" or "♥" gives way to one that has them.
  const FontSetPtr set = sorted_fonts(family);
  if (!set) return {};
  std::string first;
  for (int n = 0; n < set->nfont; ++n) {
    FcPattern* font = set->fonts[n];
    FcChar8* file = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) continue;
    if (!upright(font)) continue;
    if (first.empty()) first = reinterpret_cast<const char*>(file);
    if (covers(font, needed.get())) return reinterpret_cast<const char*>(file);
  }
  return first;
}

} // namespace tulmerok
