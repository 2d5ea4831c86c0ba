// The message catalogues a player's system or a damaged installation can hold: a translation
// whose printf directives take other arguments than its source text is never used, and a
// catalogue that gettext could not read safely (a table past its end, a file cut short, a
// FIFO) is ignored with one line, the source texts in its place. Run under the sanitizers
// too, where reading a bad catalogue or a bad format shows at once.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "os/messages.h"
#include "tests/temp_dir.h"

namespace tulmerok {
namespace {

namespace fs = std::filesystem;

TEST(PrintfArguments, ATranslationMustTakeWhatItsSourceTakes) {
  struct Case {
    const char *format, *translation;
    bool same;
  };
  const Case cases[] = {
      {"cannot write '%s': %s", "'%s' yazıla bilmir: %s", true},
      {"%s: %s", "%2$s — %1$s", true},
      {"%d of %s", "%2$s: %1$i", true},
      {"%llu lines", "%llu строк", true},
      {"%.*s", "[%.*s]", true},
      {"100%% %s", "%s: 100%%", true},
      {"%s", "%d", false},
      {"%s", "%s %s", false},
      {"%s %s", "%s", false},
      {"%llu lines", "%lu lines", false},
      {"%llu lines", "%s lines", false},
      {"%s", "%n%s", false},
      {"%s", "%s %", false},
      {"%s %s", "%1$s %s", false},
      {"%s", "%2$s", false}, // the first argument left out
      {"%.*s", "%s", false},
      {"%d", "%0$d", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(os::same_arguments(c.format, c.translation), c.same)
        << c.format << " / " << c.translation;
}

// The game's own catalogues, which msgfmt --check has passed, lose no translation to the
// check: every format's translation (each plural form) takes what its source takes.
TEST(PrintfArguments, EveryFormatOfTheGamesCataloguesPasses) {
  for (const std::string_view language : os::kLanguages) {
    std::ifstream in(std::string(TULMEROK_BINARY_DIR "/locale/") + std::string(language) +
                         "/LC_MESSAGES/tulmerok.mo",
                     std::ios::binary);
    const std::string b{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_GE(b.size(), 28U) << language;
    ASSERT_EQ(os::damaged_catalogue(b), "") << language;
    const auto word = [&](std::size_t at) {
      std::uint32_t w = 0;
      std::memcpy(&w, b.data() + at, 4);
      return static_cast<std::size_t>(w);
    };
    const auto text = [&](std::size_t table, std::size_t n) {
      return b.substr(word(table + 8 * n + 4), word(table + 8 * n));
    };
    std::size_t formats = 0;
    for (std::size_t n = 0; n < word(8); ++n) {
      const std::string id = text(word(12), n), str = text(word(16), n);
      const std::string source =
          id.substr(id.find('\0') == std::string::npos ? 0 : id.find('\0') + 1);
      if (source.find('%') == std::string::npos || !os::same_arguments(source, source)) continue;
      ++formats;
      for (std::size_t at = 0; at <= str.size();) {
        const std::size_t end = std::min(str.find('\0', at), str.size());
        EXPECT_TRUE(os::same_arguments(source, str.substr(at, end - at)))
            << language << ": " << source << " / " << str.substr(at, end - at);
        at = end + 1;
      }
    }
    EXPECT_GT(formats, 20U) << language;
  }
}

// A GNU .mo catalogue of these (msgid, msgstr) pairs, as msgfmt writes it without a hash
// table (gettext then searches the sorted originals).
std::string mo_bytes(std::vector<std::pair<std::string, std::string>> entries) {
  std::sort(entries.begin(), entries.end());
  const auto n = static_cast<std::uint32_t>(entries.size());
  std::string out, strings;
  const auto word = [](std::string& s, std::uint32_t w) {
    s.append(reinterpret_cast<const char*>(&w), 4);
  };
  const std::uint32_t start = 28 + 16 * n;
  std::string originals, translations;
  for (const auto& [id, str] : entries) {
    word(originals, static_cast<std::uint32_t>(id.size()));
    word(originals, start + static_cast<std::uint32_t>(strings.size()));
    strings += id + '\0';
  }
  for (const auto& [id, str] : entries) {
    word(translations, static_cast<std::uint32_t>(str.size()));
    word(translations, start + static_cast<std::uint32_t>(strings.size()));
    strings += str + '\0';
  }
  for (const std::uint32_t w : {0x950412deU, 0U, n, 28U, 28 + 8 * n, 0U, start + 0U}) word(out, w);
  return out + originals + translations + strings;
}

const std::vector<std::pair<std::string, std::string>> kEntries = {
    {"", "Content-Type: text/plain; charset=UTF-8\n"},
    {"a symbolic link", "LINK"},
    // A bad format, as a catalogue compiled without msgfmt --check can hold.
    {"cannot write '%s': %s", "%d %s %s"},
    {"%llu event line not written: standard output was full", std::string("%s one\0%s many", 14)},
};

struct CatalogueCase {
  const char* name;
  std::function<void(const fs::path& mo)> make;
  bool usable; // its translations are used (else the source texts, after one line)
};

TEST(Catalogue, ADamagedOneFallsBackToTheSourceTextsWithOneLine) {
  const CatalogueCase cases[] = {
      {"sound_with_a_bad_format",
       [](const fs::path& mo) { std::ofstream(mo) << mo_bytes(kEntries); }, true},
      {"offset_table_past_the_end",
       [](const fs::path& mo) {
         std::string b = mo_bytes(kEntries);
         b[12] = '\xf0'; // the originals' table far beyond the file
         b[13] = '\xff';
         std::ofstream(mo) << b;
       },
       false},
      {"a_string_past_the_end",
       [](const fs::path& mo) {
         std::string b = mo_bytes(kEntries);
         b[28 + 8 * 4 + 4 + 8] = '\x7f'; // the second translation's offset
         b[28 + 8 * 4 + 4 + 9] = '\x7f';
         std::ofstream(mo) << b;
       },
       false},
      {"cut_in_half",
       [](const fs::path& mo) {
         const std::string b = mo_bytes(kEntries);
         std::ofstream(mo) << b.substr(0, b.size() / 2);
       },
       false},
      {"fifo", [](const fs::path& mo) { ASSERT_EQ(::mkfifo(mo.c_str(), 0644), 0); }, false},
  };
  for (const CatalogueCase& c : cases) {
    test::TempDir dir("tulmerok-catalogue");
    const fs::path mo = dir.path() / "en/LC_MESSAGES/tulmerok.mo";
    fs::create_directories(mo.parent_path());
    c.make(mo);
    testing::internal::CaptureStderr();
    os::use_language("en", dir.path().string());
    EXPECT_EQ(os::translated(std::string("a symbolic link")), c.usable ? "LINK" : "a symbolic link")
        << c.name;
    EXPECT_EQ(os::formatted("cannot write '%s': %s", "x.png", "full"), "cannot write 'x.png': full")
        << c.name;
    EXPECT_EQ(os::formatted_count(2, "%llu event line not written: standard output was full",
                                  "%llu event lines not written: standard output was full", 2ULL),
              "2 event lines not written: standard output was full")
        << c.name;
    const std::string err = testing::internal::GetCapturedStderr();
    if (c.usable) {
      EXPECT_EQ(err, "") << c.name;
    } else {
      EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.name << ": " << err;
      EXPECT_EQ(err.rfind("tulmerok: ignoring the damaged catalogue " + mo.string() + " (", 0), 0U)
          << c.name << ": " << err;
    }
  }
  // The unit tests' own state: no catalogue, the source texts.
  os::use_language("en", "/nonexistent");
  EXPECT_EQ(os::translated(std::string("a symbolic link")), "a symbolic link");
}

} // namespace
} // namespace tulmerok
