#include "ui/fontlar.h"

#include <fontconfig/fontconfig.h>

#include <memory>

namespace tulmerok {

const FontIstek& font_istek(Font f) {
  static const FontIstek srift{"Tahoma",
                               28,
                               {"0123456789-", "Səviyyə  ", " müvəffəqiyyətlə tamamlandı!",
                                "Siz qalib gəldiniz!", "Siz məhv oldunuz!"}};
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
    i += ok ? n + 1 : 1;
  }
  return out;
}

std::string font_yolu(const char* family, const std::vector<std::string_view>& texts) {
  if (FcInit() == FcFalse) return {};
  using PatternPtr = std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)>;
  using CharSetPtr = std::unique_ptr<FcCharSet, decltype(&FcCharSetDestroy)>;
  using FontSetPtr = std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)>;

  CharSetPtr lazim(FcCharSetCreate(), FcCharSetDestroy);
  for (std::string_view t : texts)
    for (char32_t cp : utf8_kodlar(t))
      if (cp != U' ') FcCharSetAddChar(lazim.get(), static_cast<FcChar32>(cp));

  PatternPtr pat(FcPatternCreate(), FcPatternDestroy);
  FcPatternAddString(pat.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcPatternAddInteger(pat.get(), FC_SLANT, FC_SLANT_ROMAN);
  FcPatternAddInteger(pat.get(), FC_WEIGHT, FC_WEIGHT_REGULAR);
  FcPatternAddBool(pat.get(), FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pat.get(), FcMatchPattern);
  FcDefaultSubstitute(pat.get());

  // Fonts in order of closeness to the family asked for; take the first that has every
  // glyph, so a substitute that lacks "ə" or "♥" gives way to one that has them.
  FcResult res = FcResultNoMatch;
  FontSetPtr set(FcFontSort(nullptr, pat.get(), FcFalse, nullptr, &res), FcFontSetDestroy);
  if (!set) return {};
  std::string first;
  for (int n = 0; n < set->nfont; ++n) {
    FcPattern* font = set->fonts[n];
    FcChar8* file = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) continue;
    int slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(font, FC_SLANT, 0, &slant);
    if (slant != FC_SLANT_ROMAN) continue;
    if (first.empty()) first = reinterpret_cast<const char*>(file);
    FcCharSet* cs = nullptr;
    if (FcPatternGetCharSet(font, FC_CHARSET, 0, &cs) != FcResultMatch) continue;
    if (FcCharSetIsSubset(lazim.get(), cs) == FcTrue) return reinterpret_cast<const char*>(file);
  }
  return first;
}

} // namespace tulmerok
