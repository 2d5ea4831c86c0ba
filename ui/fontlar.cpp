#include "ui/fontlar.h"

#include <fontconfig/fontconfig.h>

#include <cctype>
#include <memory>

namespace tulmerok {

// The requests are built on first use and live until exit, so the returned reference stays valid.
// A character missing from `texts` takes no part in the choice of file, so a new text drawn in a
// font belongs in its list.
const FontIstek& font_istek(Font f) {
  // Liberation Sans: 10 digits at 28 px take 156 px, against Tahoma's 153 (DejaVu Sans
  // 178, DejaVu Sans Condensed 160), and it has every letter of the texts.
  static const FontIstek srift{"Tahoma",
                               28,
                               {"0123456789-", "Səviyyə  ", " müvəffəqiyyətlə tamamlandı!",
                                "Siz qalib gəldiniz!", "Siz məhv oldunuz!"},
                               {"Liberation Sans"}};
  static const FontIstek srift2{"comicsansms",
                                20,
                                {"0123456789-", "Doğma ofisim", "Evim", "ZEK Bank", "♥", "Başla",
                                 "Davam", "Bitir", "Davam et", "Saxla"}};
  static const FontIstek basliq{"Courier New", 60, {"Tulmerok"}};
  switch (f) {
  case Font::srift:
    return srift;
  case Font::srift2:
    return srift2;
  case Font::basliq:
    return basliq;
  }
  // Reached only by a value outside the three enumerators.
  return srift;
}

std::u32string utf8_kodlar(std::string_view s) {
  std::u32string out;
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    int n = 0;
    char32_t cp = 0;
    if (c < 0x80) {
      cp = c;
    } else if ((c & 0xE0) == 0xC0) {
      // `n` counts the continuation bytes still to come, and the mask keeps the lead byte's
      // payload. "ə" is C9 99: C9 leaves 09, shifted by 6 that is 240, and 19 from the second byte
      // gives U+0259.
      n = 1;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      n = 2;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      n = 3;
      cp = c & 0x07;
    } else {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    if (i + n >= s.size()) { // truncated sequence at the end
      // The whole remaining tail becomes one U+FFFD; stopping here keeps the loop below from
      // reading past the end.
      out.push_back(U'\uFFFD');
      break;
    }
    bool ok = true;
    for (int k = 1; k <= n; ++k) {
      const auto d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (d & 0x3F);
    }
    out.push_back(ok ? cp : U'\uFFFD');
    // After a bad sequence only the lead byte is skipped, so C9 41 gives U+FFFD and then "A".
    i += ok ? n + 1 : 1;
  }
  return out;
}

namespace {

using PatternPtr = std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)>;
using CharSetPtr = std::unique_ptr<FcCharSet, decltype(&FcCharSetDestroy)>;
using FontSetPtr = std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)>;

// Family names compare with letter case and blanks ignored.
std::string family_key(std::string_view name) {
  // "Comic Sans MS" and "comicsansms" both give "comicsansms". The cast to unsigned char is needed
  // because `tolower` is undefined for negative values.
  std::string key;
  for (char c : name)
    if (c != ' ') key.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  return key;
}

// Blanks are left out, so a font is not turned down for lacking a glyph that draws nothing.
CharSetPtr needed_chars(const std::vector<std::string_view>& texts) {
  CharSetPtr lazim(FcCharSetCreate(), FcCharSetDestroy);
  for (std::string_view t : texts)
    for (char32_t cp : utf8_kodlar(t))
      if (cp != U' ') FcCharSetAddChar(lazim.get(), static_cast<FcChar32>(cp));
  return lazim;
}

FontSetPtr sorted_fonts(const char* family) {
  PatternPtr pat(FcPatternCreate(), FcPatternDestroy);
  FcPatternAddString(pat.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcPatternAddInteger(pat.get(), FC_SLANT, FC_SLANT_ROMAN);
  FcPatternAddInteger(pat.get(), FC_WEIGHT, FC_WEIGHT_REGULAR);
  FcPatternAddBool(pat.get(), FC_SCALABLE, FcTrue);
  // Fontconfig expects both substitutions before a sort: the configuration's rules first, then
  // defaults for whatever is still unset.
  FcConfigSubstitute(nullptr, pat.get(), FcMatchPattern);
  FcDefaultSubstitute(pat.get());
  FcResult res = FcResultNoMatch;
  // FcFalse turns trimming off; otherwise fonts adding no new characters to those before them
  // would be dropped, even one that covers the texts alone.
  return FontSetPtr(FcFontSort(nullptr, pat.get(), FcFalse, nullptr, &res), FcFontSetDestroy);
}

bool upright(FcPattern* font) {
  // A font that states no slant counts as upright, since a failed lookup leaves this value alone.
  int slant = FC_SLANT_ROMAN;
  FcPatternGetInteger(font, FC_SLANT, 0, &slant);
  return slant == FC_SLANT_ROMAN;
}

bool covers(FcPattern* font, FcCharSet* lazim) {
  // The set still belongs to the font's pattern and must not be freed here.
  FcCharSet* cs = nullptr;
  return FcPatternGetCharSet(font, FC_CHARSET, 0, &cs) == FcResultMatch &&
         FcCharSetIsSubset(lazim, cs) == FcTrue;
}

// The file of the closest upright font of exactly this family with every glyph; empty
// when the family is not installed or lacks some.
std::string exact_family(const char* family, FcCharSet* lazim) {
  const FontSetPtr set = sorted_fonts(family);
  if (!set) return {};
  const std::string want = family_key(family);
  for (int n = 0; n < set->nfont; ++n) {
    FcPattern* font = set->fonts[n];
    bool same = false;
    FcChar8* name = nullptr;
    // A font can carry several family names, for instance in different languages, so all are
    // compared until the index runs out.
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i)
      same = same || family_key(reinterpret_cast<const char*>(name)) == want;
    FcChar8* file = nullptr;
    if (same && upright(font) && covers(font, lazim) &&
        FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch)
      return reinterpret_cast<const char*>(file);
  }
  return {};
}

} // namespace

std::string font_yolu(const FontIstek& ist) {
  if (FcInit() == FcFalse) return {};
  const CharSetPtr lazim = needed_chars(ist.texts);
  for (const char* family : ist.stand_ins) {
    // The family itself comes first wherever it is installed.
    std::string file = exact_family(ist.family, lazim.get());
    if (file.empty()) file = exact_family(family, lazim.get());
    if (!file.empty()) return file;
  }
  return font_yolu(ist.family, ist.texts);
}

std::string font_yolu(const char* family, const std::vector<std::string_view>& texts) {
  if (FcInit() == FcFalse) return {};
  CharSetPtr lazim = needed_chars(texts);

  // Fonts in order of closeness to the family asked for; take the first that has every
  // glyph, so a substitute that lacks "ə" or "♥" gives way to one that has them.
  const FontSetPtr set = sorted_fonts(family);
  if (!set) return {};
  // Remembers the closest upright font with a file, the answer when the scan finds no full cover.
  std::string first;
  for (int n = 0; n < set->nfont; ++n) {
    FcPattern* font = set->fonts[n];
    FcChar8* file = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) continue;
    if (!upright(font)) continue;
    if (first.empty()) first = reinterpret_cast<const char*>(file);
    if (covers(font, lazim.get())) return reinterpret_cast<const char*>(file);
  }
  return first;
}

} // namespace tulmerok
