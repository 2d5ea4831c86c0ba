// Every text of every language, measured in the real fonts the game finds for that language:
// no missing glyph, and no text wider than its place (button labels inside their buttons,
// captions on their buildings, messages inside the window, the options panel's rows inside
// the panel). The catalogues are the build's own (locale/ in the build tree).
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "draw/fonts.h"
#include "os/messages.h"
#include "play/oyun.h"
#include "screens/ekran.h"
#include "screens/help_page.h"
#include "screens/options_panel.h"
#include "screens/records_panel.h"

namespace tulmerok {
namespace {

const std::string kCatalogues = TULMEROK_BINARY_DIR "/locale";

int image_width(const char* name) {
  SDL_Surface* s = IMG_Load((std::string(TULMEROK_ASSETS) + "/" + name).c_str());
  if (s == nullptr) return -1;
  const int w = s->w;
  SDL_FreeSurface(s);
  return w;
}

// The game's fonts as the game opens them in the language in use.
class Fonts {
public:
  Fonts() {
    for (Font f : {Font::srift, Font::srift2, Font::title}) {
      const FontRequest request = in_language(font_request(f));
      paths_[f] = font_path(request);
      fonts_[f] = TTF_OpenFont(paths_[f].c_str(), request.size);
    }
  }
  ~Fonts() {
    for (auto& [f, font] : fonts_)
      if (font != nullptr) TTF_CloseFont(font);
  }
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;

  TTF_Font* font(Font f) { return fonts_[f]; }
  const std::string& path(Font f) { return paths_[f]; }
  // The width of `text` as drawn: translated, in font `f`.
  int width(Font f, const std::string& text) {
    int w = -1;
    TTF_SizeUTF8(fonts_[f], os::translated(text).c_str(), &w, nullptr);
    return w;
  }

private:
  std::map<Font, TTF_Font*> fonts_;
  std::map<Font, std::string> paths_;
};

class TranslationTest : public ::testing::TestWithParam<std::string_view> {
protected:
  static void SetUpTestSuite() { ASSERT_EQ(TTF_Init(), 0) << TTF_GetError(); }
  void SetUp() override { os::use_language(GetParam(), kCatalogues); }
  static void TearDownTestSuite() { os::use_language(os::kLanguages[0], kCatalogues); }
};

TEST_P(TranslationTest, EveryTextIsTranslatedAndHasEveryGlyph) {
  Fonts fonts;
  for (Font f : {Font::srift, Font::srift2, Font::title}) {
    ASSERT_NE(fonts.font(f), nullptr) << font_request(f).family << ": " << fonts.path(f);
    for (std::string_view source : font_request(f).texts) {
      const std::string shown = os::translated(source);
      for (char32_t cp : utf8_code_points(shown)) {
        EXPECT_TRUE(TTF_GlyphIsProvided32(fonts.font(f), static_cast<Uint32>(cp)))
            << "U+" << std::hex << static_cast<unsigned>(cp) << " of \"" << shown << "\" in "
            << fonts.path(f);
      }
    }
  }
  // A language of its own: the catalogue is there and read ("Bitir" differs in every one).
  if (GetParam() != os::kLanguages[0]) {
    EXPECT_NE(os::translated(std::string("Bitir")), "Bitir");
  }
}

TEST_P(TranslationTest, EveryTextFitsItsPlace) {
  Fonts fonts;
  struct Place {
    const char* text;
    Font font;
    int room; // pixels
  };
  // A label keeps 10 pixels of its button free on either side; the button images are as wide
  // as "bb_but.png". The captions stand on the smaller of the images they are drawn on.
  const int button = image_width("bb_but.png") - 20;
  const int home = std::min(image_width("ev.png"), image_width("villa.png"));
  const Place places[] = {
      {"Başla", Font::srift2, button},
      {"Davam", Font::srift2, button},
      {"Bitir", Font::srift2, button},
      {"Davam et", Font::srift2, button},
      {"Saxla", Font::srift2, button},
      {"Doğma ofisim", Font::srift2, image_width("office.png")},
      {"Evim", Font::srift2, home},
      {"ZEK Bank", Font::srift2, image_width("bank.png")},
      {"Siz qalib gəldiniz!", Font::srift, 780},
      {"Siz məhv oldunuz!", Font::srift, 780},
      {"Saxlanmadı: save.txt fayl deyil", Font::srift2, 780},
      {"Saxlanmadı: fayl yazılmağa bağlıdır", Font::srift2, 780},
      {"Saxlanmadı: qovluq yazıla bilmir", Font::srift2, 780},
      {"Saxlanmadı: yazmaq alınmadı", Font::srift2, 780},
  };
  for (const Place& p : places) {
    ASSERT_GT(p.room, 0) << p.text;
    EXPECT_LE(fonts.width(p.font, p.text), p.room)
        << "\"" << os::translated(std::string(p.text)) << "\" (" << p.text << ")";
  }
  // The widest level message: after level 19.
  int w = -1;
  TTF_SizeUTF8(fonts.font(Font::srift), level_message(20).c_str(), &w, nullptr);
  EXPECT_LE(w, 780) << level_message(20);
}

TEST_P(TranslationTest, TheOptionsPanelKeepsItsRowsApartAndInside) {
  Fonts fonts;
  const auto width = [&](const std::string& s) { return fonts.width(Font::srift2, s); };
  // Another language chosen than the one in use: the language row says when it shows.
  Settings other;
  other.language = GetParam() == "ru" ? "az" : "ru";
  for (PanelKind kind : {PanelKind::pause, PanelKind::title, PanelKind::assists}) {
    const PanelLayout l = lay_out_panel(kind, other, width);
    const int right = l.panel.x + l.panel.w;
    for (const PanelButton& b : l.buttons)
      EXPECT_LE(b.box.x + b.box.w, right - 10) << "button \"" << os::translated(b.text) << "\"";
    for (const PanelText& t : l.texts) {
      const int tw = fonts.width(t.font, t.text);
      if (t.x == 0) { // the panel's title, centred
        EXPECT_LE(tw, l.panel.w - 40) << os::translated(t.text);
        continue;
      }
      EXPECT_LE(t.x + tw, right - 10) << "text \"" << os::translated(t.text) << "\"";
      // A row's label ends before the row's first button.
      for (const PanelButton& b : l.buttons) {
        if (b.box.y + 8 == t.y && b.box.x > t.x) {
          EXPECT_LE(t.x + tw + 8, b.box.x) << "label \"" << os::translated(t.text) << "\"";
        }
      }
    }
  }
}

TEST_P(TranslationTest, TheRecordsPanelKeepsItsTextsApartAndInside) {
  Fonts fonts;
  const auto width = [&](const std::string& s) { return fonts.width(Font::srift2, s); };
  const int right = kRecordsPanel.x + kRecordsPanel.w - 10;
  // Full records, every one the last game's: the widest figures the panel shows.
  Tally t;
  t.played = t.won = t.lost = 99999;
  t.time = 99 * 6000 + 5999;
  const Record big{99 * 6000 + 5999, {"a.demo", 1}, true};
  t.best_level = t.most_money = t.fastest_win = big;
  for (Int level = 1; level <= 19; ++level) t.fastest_levels[level] = big;
  for (const RecordsRow& row : records_rows(t)) {
    EXPECT_LE(kRecordsLabelX + width(row.label) + 8, kRecordsValueX) << os::translated(row.label);
    EXPECT_LE(kRecordsValueX + width(row.value + " *"), right) << row.value;
  }
  // Four levels a line, 160 pixels apart; the heading and the mark's meaning on one line.
  for (const auto& [text, fresh] : level_times(t)) EXPECT_LE(width(text), 150) << text;
  EXPECT_LE(kRecordsLabelX + width("Ən sürətli səviyyələr") + 16 + width("* son oyunun rekordu"),
            right);
  for (bool on : {false, true}) {
    Settings s;
    s.show_game_time = on;
    const auto buttons = lay_out_records_buttons(s, on, width);
    ASSERT_EQ(buttons.size(), 4U);
    // The tabs side by side inside the panel; the switch, then "Bağla", below.
    EXPECT_LE(buttons[0].box.x + buttons[0].box.w, buttons[1].box.x);
    EXPECT_LE(buttons[1].box.x + buttons[1].box.w, right) << os::translated(buttons[1].text);
    EXPECT_LE(buttons[2].box.x + buttons[2].box.w + 10, buttons[3].box.x)
        << os::translated(kShowTimeLabel);
    EXPECT_LE(buttons[3].box.x + buttons[3].box.w, right);
  }
  // The level screen's time and mark, and the title's button left of the gear's corner.
  EXPECT_LE(width("Səviyyənin oyun vaxtı") + 10 + width("99:59.99"), 780);
  EXPECT_LE(width("Rekordlar") + 20, 400);
}

// Every help page in every language: its texts inside the panel and clear of the buttons
// under them, its pictures inside.
TEST_P(TranslationTest, TheHelpPagesFitTheirPanel) {
  Fonts fonts;
  const auto width = [&](const std::string& s) { return fonts.width(Font::srift2, s); };
  for (std::size_t page = 0; page < help_pages().size(); ++page) {
    const HelpLayout l = lay_out_help(page, width);
    const int right = l.panel.x + l.panel.w, buttons = l.buttons.front().box.y;
    for (const PanelText& t : l.texts) {
      const int tw = fonts.width(t.font, t.text);
      if (t.x == 0) {
        EXPECT_LE(tw, l.panel.w - 40) << os::translated(t.text);
        continue;
      }
      EXPECT_LE(t.x + tw, right - 10)
          << "page " << page << ": \"" << os::translated(t.text) << "\"";
      if (t.y < buttons) {
        EXPECT_LE(t.y + 24, buttons - 8) << "page " << page << ": \"" << t.text << "\"";
      }
    }
    for (const auto& [img, b] : l.pictures) EXPECT_TRUE(b.y + b.h <= buttons) << page;
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, TranslationTest, ::testing::ValuesIn(os::kLanguages),
                         [](const auto& info) { return std::string(info.param); });

TEST(Translation, AzerbaijaniIsTheRulesOwnTextAndTheFallback) {
  for (const std::string_view language : {"az", "xx"}) {
    os::use_language(language, kCatalogues);
    // The level just completed, after a raised `sev`: level 1 at 2, 19 at 20.
    for (Int sev = 2; sev <= 20; ++sev)
      EXPECT_EQ(level_message(sev),
                "Səviyyə  " + std::to_string(sev - 1) + " müvəffəqiyyətlə tamamlandı!");
    EXPECT_EQ(os::translated(std::string("Siz məhv oldunuz!")), "Siz məhv oldunuz!");
  }
  os::use_language("az", kCatalogues);
}

// A message about a count takes the form its language's plural rule gives the count (Russian
// has three), its value in it; a language with one form for all (Azerbaijani) keeps to it.
TEST(Translation, ACountTakesItsLanguagesPluralForm) {
  struct Case {
    const char* language;
    unsigned long count;
    std::string want;
  };
  const std::string ru1 = " строка событий не записана: стандартный вывод был переполнен";
  const std::string ru2 = " строки событий не записаны: стандартный вывод был переполнен";
  const std::string ru5 = " строк событий не записано: стандартный вывод был переполнен";
  const Case cases[] = {
      {"en", 1, "1 event line not written: standard output was full"},
      {"en", 2, "2 event lines not written: standard output was full"},
      {"ru", 1, "1" + ru1},
      {"ru", 21, "21" + ru1},
      {"ru", 3, "3" + ru2},
      {"ru", 5, "5" + ru5},
      {"ru", 11, "11" + ru5},
      {"ru", 112, "112" + ru5},
      {"az", 1, "1 hadisə sətri yazılmadı: standart çıxış dolu idi"},
      {"az", 7, "7 hadisə sətri yazılmadı: standart çıxış dolu idi"},
  };
  for (const Case& c : cases) {
    os::use_language(c.language, kCatalogues);
    EXPECT_EQ(os::formatted_count(c.count, "%llu event line not written: standard output was full",
                                  "%llu event lines not written: standard output was full",
                                  static_cast<unsigned long long>(c.count)),
              c.want)
        << c.language << " " << c.count;
  }
  os::use_language("az", kCatalogues);
}

TEST(Translation, TheSystemsLanguageIsTheFirstTheGameSpeaks) {
  struct Case {
    const char *language, *lc_all, *lc_messages, *lang;
    std::string_view want;
  };
  const Case cases[] = {
      {nullptr, nullptr, nullptr, "ru_RU.UTF-8", "ru"},
      {nullptr, nullptr, nullptr, "xx", "az"},
      {nullptr, nullptr, nullptr, nullptr, "az"},
      // LANGUAGE's list comes first, its unknown languages skipped
      {"fr:tr_TR:en", nullptr, nullptr, "ru_RU.UTF-8", "tr"},
      {"fr", nullptr, nullptr, "en_GB.UTF-8", "en"},
      // ... but not where the locale is "C"
      {"ru", nullptr, nullptr, "C", "az"},
      {"ru", nullptr, nullptr, nullptr, "az"},
      // LC_ALL over LC_MESSAGES over LANG
      {nullptr, "tr_TR.UTF-8", "ru_RU.UTF-8", "en_US.UTF-8", "tr"},
      {nullptr, "", "ru_RU.UTF-8@latin", "en_US.UTF-8", "ru"},
      {"", nullptr, nullptr, "AZ_az", "az"},
      {nullptr, nullptr, nullptr, "en", "en"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(os::first_spoken(os::posix_languages(c.language, c.lc_all, c.lc_messages, c.lang)),
              c.want)
        << (c.language ? c.language : "-") << " " << (c.lc_all ? c.lc_all : "-") << " "
        << (c.lc_messages ? c.lc_messages : "-") << " " << (c.lang ? c.lang : "-");
  // Browser and Windows tags.
  EXPECT_EQ(os::first_spoken({"de-DE", "ru-RU", "en-US"}), "ru");
  EXPECT_EQ(os::first_spoken({"EN-us"}), "en");
  EXPECT_EQ(os::first_spoken({}), "az");
}

} // namespace
} // namespace tulmerok
