/*
 * Describes what each font must be able to draw and measures candidate font files against that. A
 * FontRequest starts in font_request, may gain translated texts in in_language, and its texts are
 * then boiled down by needed_code_points, through utf8_code_points, to a set of distinct
 * characters. A platform's font lookup compares families by family_key and tests that set against
 * the fonts it finds; the lookups that have no fontconfig do so through glyph_coverage. The
 * requests are built once and shared, while the other functions keep no state between calls.
 */
#include "draw/fontlar.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace tulmerok {

// The requests are function-local statics: each is built on the first call and lives until the
// program ends, so callers may hold the reference. A text drawn but not listed here is not checked
// for glyphs when a font is chosen.
const FontRequest& font_request(Font f) {
  // Liberation Sans: 10 digits at 28 px take 156 px, against Tahoma's 153 (DejaVu Sans
  // 178, DejaVu Sans Condensed 160), and it has every letter of the texts.
  static const FontRequest srift{"Tahoma",
                                 28,
                                 {"0123456789-", kLevelMessage, "Siz qalib gəldiniz!",
                                  "Siz məhv oldunuz!", "Fasilə", "Seçimlər", "Kömək",
                                  // the help pages' titles
                                  "Siz və təhlükələr", "Binalar və pul", "Bonuslar və səviyyələr",
                                  // the records panel
                                  "Rekordlar"},
                                 {"Liberation Sans"},
                                 "LiberationSans-Regular.ttf"};
  static const FontRequest srift2{
      "comicsansms",
      20,
      {"0123456789-", "Doğma ofisim", "Evim", "ZEK Bank", kHeart, "Başla", "Davam", "Bitir",
       "Davam et", "Saxla",
       // the pause and the options
       "Tam ekran", "Pəncərə", "1,5×", "Sığdır", "Musiqi", "Effektlər", "Səs",
       "Effektlər oyunu saxlayır", "Açıq", "Bağlı", "Bağla", "−", "+ %", "⚙", "Dil",
       "Növbəti açılışda", "Oyundan çıx", "Bəli, çıx",
       // the browser's row of the player's files
       "Oyunun faylları", "Çıxart", "Gətir",
       // under the level screen's buttons
       "Saxlanmadı: save.txt fayl deyil", "Saxlanmadı: fayl yazılmağa bağlıdır",
       "Saxlanmadı: qovluq yazıla bilmir", "Saxlanmadı: yazmaq alınmadı",
       // the assists
       "Kömək", "kömək", "Geri", "Oyunun sürəti", "Göstəricinin sürəti",
       "Başlıq musiqisini gözləmə",
       "Oyun olduğu kimi oynanmaq üçündür; bu seçimlər hər kəs oynaya bilsin deyə var.",
       // the help pages (the "?" on the title, their arrows and number); each long text is one
       // literal split over lines
       // NOLINTBEGIN(bugprone-suspicious-missing-comma)
       "?", "‹", "›", "/ 0123456789",
       "Üz göstəricinin ardınca gedir: onu siçanla, barmaqla, klaviaturayla və ya geympadla "
       "aparın.",
       "Viruslar kənarlardan, sizdən və evinizdən sıçrayır. Hər toxunuş zərbədir: on zərbə bir "
       "can aparır.",
       "Düşmən ekranın kənarı boyunca gəzir; hər toxunuşu bir can aparır və virusları "
       "sürətləndirir.",
       "3-cü səviyyədən, 7-dən çox canınız və 300-dən çox pulunuz olanda maşınlar keçir: hər "
       "toxunuş bir can və 100 pul aparır.",
       "Ofisdə qaldıqca pul qazanırsınız.",
       "Evdə qalmaq pul aparır, amma viruslar evə girə bilmir.",
       "7-ci səviyyədən məscid var: orada qalmaq da pul aparır.",
       "Pulunuz 20-dən az olanda bank kredit verir. Kredit müddətində eviniz olmur; pulunuz "
       "600-ü keçəndə 600 geri alınır.",
       "Ürək 20 + səviyyə qədər pula bir can verir. Hər onuncu ürək səviyyəni tamamlayır.",
       "Maska 20 + 2 × səviyyə qədər pula virusları başlanğıc sürətinə qaytarır.",
       "Bankomat bankın kreditini ödəyir: 500 pul.",
       "19-cu səviyyəni tamamlayan qalib gəlir. Canınız qalmayanda can itirsəniz, oyun bitir.",
       // NOLINTEND(bugprone-suspicious-missing-comma)
       // the records and the game time
       "Rekordlar", "Başdan, köməksiz", "Köməkli və ya davam", "Oyunlar", "Qələbələr",
       "Məğlubiyyətlər", "Ən yüksək səviyyə", "Ən çox pul", "Ən sürətli qələbə", "Ümumi oyun vaxtı",
       "Ən sürətli səviyyələr", "* son oyunun rekordu", "Oyun vaxtını göstər", ":.",
       "Səviyyənin oyun vaxtı", "Yeni rekord!"},
      {},
      "DejaVuSans.ttf"};
  static const FontRequest basliq{
      "Courier New", 60, {"Tulmerok"}, {}, "LiberationMono-Regular.ttf"};
  switch (f) {
  case Font::srift:
    return srift;
  case Font::srift2:
    return srift2;
  case Font::basliq:
    return basliq;
  }
  // Reached only if f holds a value outside the enumerators; the switch has no default, so
  // compilers can warn when a new one is not handled.
  return srift;
}

FontRequest in_language(const FontRequest& request) {
  FontRequest out = request;
  for (const std::string_view t : request.texts) {
    const std::string source(t);
    // A translation lives as long as the program; an untranslated text is there already.
    const char* shown = os::translated(source.c_str());
    // Comparing pointers, not characters, also keeps out a view into source, which is destroyed at
    // the end of this iteration. Appending to out.texts is harmless to the loop, which walks
    // request.texts.
    if (shown != source.c_str()) out.texts.emplace_back(shown);
  }
  return out;
}

std::u32string utf8_code_points(std::string_view s) {
  std::u32string out;
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t n = 0; // continuation bytes
    char32_t cp = 0;
    if (c < 0x80) {
      cp = c;
    } else if ((c & 0xE0) == 0xC0) {
      // The lead byte tells the length and gives the top bits. "ə" is C9 99: C9 leaves 09, and the
      // loop below makes (09 << 6) | 19 = 0x259.
      n = 1;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      n = 2;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      n = 3;
      cp = c & 0x07;
    } else {
      // A continuation byte with no lead, or a byte from F8 up, costs one replacement character
      // and one byte.
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    // Without this check the loop below would read past the end of s.
    if (i + n >= s.size()) { // truncated sequence at the end
      out.push_back(U'\uFFFD');
      break;
    }
    bool ok = true;
    for (std::size_t k = 1; k <= n; ++k) {
      const auto d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (d & 0x3F);
    }
    out.push_back(ok ? cp : U'\uFFFD');
    // After a broken sequence only the lead byte is skipped, so a good character behind it
    // survives: C9 followed by "A" gives U+FFFD, then "A".
    i += ok ? n + 1 : 1;
  }
  return out;
}

std::string family_key(std::string_view name) {
  std::string key;
  // The cast to unsigned char matters: std::tolower is undefined for negative values, which bytes
  // of non-ASCII names can be where char is signed.
  for (char c : name)
    if (c != ' ') key.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  return key;
}

std::u32string needed_code_points(const std::vector<std::string_view>& texts) {
  std::u32string needed;
  // A malformed byte adds U+FFFD to the set, so a font then needs that glyph too.
  for (const std::string_view t : texts)
    for (const char32_t cp : utf8_code_points(t))
      if (cp != U' ' && needed.find(cp) == std::u32string::npos) needed.push_back(cp);
  return needed;
}

GlyphCoverage glyph_coverage(const std::string& path, const std::u32string& needed) {
  // The size is any: a font has the same glyphs at every size.
  const std::unique_ptr<TTF_Font, decltype(&TTF_CloseFont)> font(TTF_OpenFont(path.c_str(), 12),
                                                                 TTF_CloseFont);
  if (!font) return GlyphCoverage::unreadable;
  // Stops at the first missing glyph. With nothing needed the answer is true, so every font that
  // opens counts as complete.
  const bool all = std::all_of(needed.begin(), needed.end(), [&font](char32_t cp) {
    return TTF_GlyphIsProvided32(font.get(), static_cast<Uint32>(cp)) != 0;
  });
  return all ? GlyphCoverage::complete : GlyphCoverage::lacking;
}

} // namespace tulmerok
