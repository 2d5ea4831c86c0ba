// Every text the game shows must have every glyph in the font it is drawn in: the
// substitutes for the families the game asks for lack some of "ə", "ğ" and "♥".
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include "ui/fontlar.h"

namespace tulmerok {
namespace {

class FontTest : public ::testing::TestWithParam<Font> {
protected:
  static void SetUpTestSuite() { ASSERT_EQ(TTF_Init(), 0) << TTF_GetError(); }
};

TEST_P(FontTest, EveryTextHasEveryGlyph) {
  const FontIstek& ist = font_istek(GetParam());
  const std::string path = font_yolu(ist.family, ist.texts);
  ASSERT_FALSE(path.empty()) << "no font for " << ist.family;
  std::printf("\"%s\" %d -> %s\n", ist.family, ist.size, path.c_str());
  TTF_Font* f = TTF_OpenFont(path.c_str(), ist.size);
  ASSERT_NE(f, nullptr) << TTF_GetError();
  for (std::string_view text : ist.texts)
    for (char32_t cp : utf8_kodlar(text))
      EXPECT_TRUE(TTF_GlyphIsProvided32(f, static_cast<Uint32>(cp)))
          << "U+" << std::hex << static_cast<unsigned>(cp) << " of \"" << text << "\" in " << path;
  TTF_CloseFont(f);
}

INSTANTIATE_TEST_SUITE_P(GameFonts, FontTest,
                         ::testing::Values(Font::srift, Font::srift2, Font::basliq));

TEST(FontLookup, FamilyNamesIgnoreCaseAndBlanks) {
  // The game asks for "comicsansms" in lower case without blanks: it must find the same
  // family as the written-out name.
  const std::vector<std::string_view> texts = {"abc"};
  EXPECT_EQ(font_yolu("comicsansms", texts), font_yolu("Comic Sans MS", texts));
  EXPECT_EQ(font_yolu("couriernew", texts), font_yolu("Courier New", texts));
}

TEST(FontLookup, NeededCharactersDecideOverAPlainMatch) {
  // An unknown family still gives a font that covers what is asked of it.
  const std::vector<std::string_view> texts = {"ə♥ğ"};
  const std::string path = font_yolu("No Such Family 12345", texts);
  ASSERT_FALSE(path.empty());
  ASSERT_EQ(TTF_Init(), 0);
  TTF_Font* f = TTF_OpenFont(path.c_str(), 20);
  ASSERT_NE(f, nullptr);
  for (char32_t cp : utf8_kodlar(texts[0])) EXPECT_TRUE(TTF_GlyphIsProvided32(f, cp));
  TTF_CloseFont(f);
}

TEST(Utf8, DecodesAndReplacesBrokenBytes) {
  EXPECT_EQ(utf8_kodlar("ə♥a"), std::u32string(U"ə♥a"));
  EXPECT_EQ(utf8_kodlar("\xC3"), std::u32string(U"\uFFFD"));
  EXPECT_EQ(utf8_kodlar("\xFFx"), std::u32string(U"\uFFFDx"));
}

} // namespace
} // namespace tulmerok
