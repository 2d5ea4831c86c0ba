#include "draw/fonts.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <span>

#include "os/messages.h"

// kSriftTexts, kSrift2Texts, kTitleTexts: made at build time from the marks where the texts
// are drawn (cmake/font_texts.sh).
#include "font_texts.h"

namespace tulmerok {

namespace {

// A font's texts: the characters of those composed as they are drawn (numbers, times,
// percentages, page numbers), which no mark can list, then every text marked as drawn in it.
std::vector<std::string_view> texts_of(std::vector<std::string_view> composed,
                                       std::span<const std::string_view> marked) {
  composed.insert(composed.end(), marked.begin(), marked.end());
  return composed;
}

} // namespace

const FontRequest& font_request(Font f) {
  // Liberation Sans: 10 digits at 28 px take 156 px, against Tahoma's 153 (DejaVu Sans
  // 178, DejaVu Sans Condensed 160), and it has every letter of the texts.
  static const FontRequest srift{"Tahoma",
                                 28,
                                 texts_of({"0123456789-"}, kSriftTexts),
                                 {"Liberation Sans"},
                                 "LiberationSans-Regular.ttf"};
  static const FontRequest srift2{
      "comicsansms",
      20,
      texts_of({"0123456789-", "+ %", "/ 0123456789", ":."}, kSrift2Texts),
      {},
      "DejaVuSans.ttf"};
  static const FontRequest title{
      "Courier New", 60, texts_of({}, kTitleTexts), {}, "LiberationMono-Regular.ttf"};
  switch (f) {
  case Font::srift:
    return srift;
  case Font::srift2:
    return srift2;
  case Font::title:
    return title;
  }
  return srift;
}

FontRequest in_language(const FontRequest& request) {
  FontRequest out = request;
  for (const std::string_view t : request.texts) {
    const std::string source(t);
    // A translation lives as long as the program; an untranslated text is there already.
    const char* shown = os::translated(source.c_str());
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
    for (std::size_t k = 1; k <= n; ++k) {
      const auto d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (d & 0x3F);
    }
    out.push_back(ok ? cp : U'\uFFFD');
    i += ok ? n + 1 : 1;
  }
  return out;
}

std::string family_key(std::string_view name) {
  std::string key;
  for (char c : name)
    if (c != ' ') key.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  return key;
}

std::u32string needed_code_points(const std::vector<std::string_view>& texts) {
  std::u32string needed;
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
  const bool all = std::all_of(needed.begin(), needed.end(), [&font](char32_t cp) {
    return TTF_GlyphIsProvided32(font.get(), static_cast<Uint32>(cp)) != 0;
  });
  return all ? GlyphCoverage::complete : GlyphCoverage::lacking;
}

} // namespace tulmerok
