// Every text the game shows must have every glyph in the font it is drawn in: the
// substitutes for the families the game asks for lack some of "ə", "ğ" and "♥".
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <string>
#include <vector>

#include "draw/fonts.h"
#include "play/cizim.h"

namespace tulmerok {
namespace {

class FontTest : public ::testing::TestWithParam<Font> {
protected:
  static void SetUpTestSuite() { ASSERT_EQ(TTF_Init(), 0) << TTF_GetError(); }
};

TEST_P(FontTest, EveryTextHasEveryGlyph) {
  const FontRequest& request = font_request(GetParam());
  const std::string path = font_path(request);
  ASSERT_FALSE(path.empty()) << "no font for " << request.family;
  std::printf("\"%s\" %d -> %s\n", request.family, request.size, path.c_str());
  TTF_Font* f = TTF_OpenFont(path.c_str(), request.size);
  ASSERT_NE(f, nullptr) << TTF_GetError();
  for (std::string_view text : request.texts)
    for (char32_t cp : utf8_code_points(text))
      EXPECT_TRUE(TTF_GlyphIsProvided32(f, static_cast<Uint32>(cp)))
          << "U+" << std::hex << static_cast<unsigned>(cp) << " of \"" << text << "\" in " << path;
  TTF_CloseFont(f);
}

// The builds without fontconfig (Windows) ship `bundled` as the stand-in; it must be the
// font the Linux build shows, or the platforms would draw the game in different fonts.
TEST_P(FontTest, StandInIsTheBundledFont) {
  const FontRequest& request = font_request(GetParam());
  const std::string path = font_path(request);
  ASSERT_FALSE(path.empty());
  TTF_Font* f = TTF_OpenFont(path.c_str(), request.size);
  ASSERT_NE(f, nullptr) << TTF_GetError();
  const char* family = TTF_FontFaceFamilyName(f);
  const std::string key = family_key(family != nullptr ? family : "");
  TTF_CloseFont(f);
  if (key == family_key(request.family)) GTEST_SKIP() << "the family itself is installed here";
  EXPECT_EQ(path.substr(path.rfind('/') + 1), request.bundled) << "\"" << request.family << "\"";
}

INSTANTIATE_TEST_SUITE_P(GameFonts, FontTest,
                         ::testing::Values(Font::srift, Font::srift2, Font::title));

// The texts the build wrote into `path`, each followed by a NUL byte; the empty ones (the
// template's header) left out.
std::vector<std::string> texts_in(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> texts;
  for (std::string text; std::getline(in, text, '\0');)
    if (!text.empty()) texts.push_back(text);
  return texts;
}

// The glyph checks, here and in every language (translation_test.cpp), walk the fonts'
// lists of texts: a text drawn but in no list would go unchecked. Every text the drawing,
// the screens and the rules mark for the catalogue is drawn (the build collects them into
// drawn.txt); the build makes the lists from the marks that name a font (play/cizim.h's
// in_srift, in_srift2), so a text marked with gettext_noop alone is in none.
TEST(FontLookup, EveryDrawnTextIsInAFontsList) {
  const std::vector<std::string> drawn = texts_in(TULMEROK_BINARY_DIR "/po/drawn.txt");
  ASSERT_GE(drawn.size(), 20U) << "drawn.txt is missing or cut short";
  for (const std::string& text : drawn) {
    bool listed = false;
    for (Font f : {Font::srift, Font::srift2, Font::title})
      for (std::string_view t : font_request(f).texts) listed = listed || t == text;
    EXPECT_TRUE(listed)
        << "\"" << text
        << "\" is drawn but in no font's texts: mark it with its font's in_srift or in_srift2";
  }
}

// Width of a text as the game renders it in one of its fonts.
int width(Font f, const std::string& text) {
  const FontRequest& request = font_request(f);
  TTF_Font* font = TTF_OpenFont(font_path(request).c_str(), request.size);
  int w = -1;
  if (font != nullptr) TTF_SizeUTF8(font, text.c_str(), &w, nullptr);
  TTF_CloseFont(font);
  return w;
}

TEST(FontLookup, StatusBarFitsTheWindowAtItsWidest) {
  // Money 99 999, 9 999 hits, 990 hearts bought (ten still to buy), speed 99, level 19:
  // the stand-in for "Tahoma" must be narrow enough for the last heart to stay inside.
  ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
  const char* numbers[] = {"99999", "9999", "990", "99", "19"}; // as in StatusBar::numbers
  std::string hearts;
  for (int n = 0; n < 10; ++n) hearts += kHeart;
  std::array<Int, kStatusItems.size()> widths{};
  for (std::size_t n = 0; n < kStatusItems.size(); ++n) {
    const StatusItem& item = kStatusItems[n];
    switch (item.kind) {
    case StatusItem::Kind::icon:
      widths[n] = 32; // every status-bar icon
      break;
    case StatusItem::Kind::number:
      widths[n] = width(item.font, numbers[item.number]);
      break;
    case StatusItem::Kind::hearts:
      widths[n] = width(item.font, hearts);
      break;
    }
    ASSERT_GT(widths[n], 0) << "item " << n;
  }
  const auto xs = status_bar_x(widths);
  EXPECT_LE(xs.back() + widths.back(), 800);
}

TEST(FontLookup, StandInsServeOnlyWhereTheFamilyIsMissing) {
  struct Case {
    FontRequest request;
    const char* want; // file name expected
  };
  const Case cases[] = {
      // an installed family is used itself, the stand-in is not needed
      {{"DejaVu Sans", 20, {"abc"}, {"Liberation Sans"}}, "DejaVuSans.ttf"},
      // a missing family takes its stand-in, written in any case and spacing
      {{"No Such Family", 20, {"abc"}, {"liberationsans"}}, "LiberationSans-Regular.ttf"},
      // a stand-in without every glyph gives way to the next one
      {{"No Such Family", 20, {"ə♥"}, {"Comic Neue", "Liberation Sans"}},
       "LiberationSans-Regular.ttf"},
  };
  for (const Case& c : cases) {
    const std::string path = font_path(c.request);
    EXPECT_TRUE(path.ends_with(std::string("/") + c.want)) << c.request.family << " -> " << path;
  }
}

TEST(FontLookup, FamilyNamesIgnoreCaseAndBlanks) {
  // The game asks for "comicsansms" in lower case without blanks: it must find the same
  // family as the written-out name.
  const std::vector<std::string_view> texts = {"abc"};
  EXPECT_EQ(font_path("comicsansms", texts), font_path("Comic Sans MS", texts));
  EXPECT_EQ(font_path("couriernew", texts), font_path("Courier New", texts));
}

TEST(FontLookup, NeededCharactersDecideOverAPlainMatch) {
  // An unknown family still gives a font that covers what is asked of it.
  const std::vector<std::string_view> texts = {"ə♥ğ"};
  const std::string path = font_path("No Such Family 12345", texts);
  ASSERT_FALSE(path.empty());
  ASSERT_EQ(TTF_Init(), 0);
  TTF_Font* f = TTF_OpenFont(path.c_str(), 20);
  ASSERT_NE(f, nullptr);
  for (char32_t cp : utf8_code_points(texts[0])) EXPECT_TRUE(TTF_GlyphIsProvided32(f, cp));
  TTF_CloseFont(f);
}

TEST(FontLookup, NeededCharactersAreEveryCodePointButTheBlankOnce) {
  EXPECT_EQ(needed_code_points({"a b", "ba♥", "", " "}), std::u32string(U"ab♥"));
  EXPECT_EQ(needed_code_points({}), std::u32string());
}

TEST(FontLookup, GlyphCoverageAsksTheFileItself) {
  // The check of the lookups without fontconfig, on the font they ship for srift2.
  ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
  const std::string dejavu = font_path("DejaVu Sans", {"a"});
  ASSERT_TRUE(dejavu.ends_with("/DejaVuSans.ttf")) << dejavu;
  struct Case {
    std::string path;
    std::u32string needed;
    GlyphCoverage want;
  };
  const Case cases[] = {
      {dejavu, U"əğş♥⚙", GlyphCoverage::complete},
      {dejavu, U"", GlyphCoverage::complete},
      {dejavu, U"a\uE000", GlyphCoverage::lacking}, // a private-use character: no font has it
      {dejavu + ".missing", U"a", GlyphCoverage::unreadable},
      {TULMEROK_ASSETS "/fon.jpg", U"a", GlyphCoverage::unreadable}, // a file, not a font
  };
  for (const Case& c : cases) EXPECT_EQ(glyph_coverage(c.path, c.needed), c.want) << c.path;
}

TEST(Utf8, DecodesAndReplacesBrokenBytes) {
  EXPECT_EQ(utf8_code_points("ə♥a"), std::u32string(U"ə♥a"));
  EXPECT_EQ(utf8_code_points("\xC3"), std::u32string(U"\uFFFD"));
  EXPECT_EQ(utf8_code_points("\xFFx"), std::u32string(U"\uFFFDx"));
}

} // namespace
} // namespace tulmerok
