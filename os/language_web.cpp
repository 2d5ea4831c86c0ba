// The browser: the language from the browser's languages, the catalogues in the data
// package's /locale, read by the C library's gettext (emscripten's musl).
#include <emscripten.h>
#include <fcntl.h>
#include <libintl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <string>
#include <vector>

#include "os/messages.h"

namespace {

// navigator.languages, most wanted first, joined by ':' into `out` (`size` bytes with the
// final NUL); gives the bytes written.
// NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg,hicpp-vararg)
EM_JS(int, browser_languages, (char* out, int size), {
  var list = navigator.languages && navigator.languages.length ? navigator.languages
                                                               : [navigator.language || ""];
  return stringToUTF8(list.join(":"), out, size);
});

// The page shows its own texts in the game's language (web/page.js).
// NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg,hicpp-vararg)
EM_JS(void, tell_page_language, (const char* language), {
  if (Module.onLanguage) Module.onLanguage(UTF8ToString(language));
});

} // namespace

// musl maps a catalogue into memory with this; emscripten's copy of it asks the file's size of
// the generic syscall(), which emscripten does not carry, and maps a size of nothing it knows,
// which gettext then reads past. This one asks fstat(), as musl means it to; gettext itself is
// musl's.
// NOLINTNEXTLINE(bugprone-reserved-identifier,readability-identifier-naming)
extern "C" const unsigned char* __map_file(const char* pathname, std::size_t* size) {
  const int fd = open(pathname, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return nullptr;
  void* map = MAP_FAILED;
  struct stat st = {};
  if (fstat(fd, &st) == 0) {
    map = mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_SHARED, fd, 0);
    *size = static_cast<std::size_t>(st.st_size);
  }
  close(fd);
  return map == MAP_FAILED ? nullptr : static_cast<const unsigned char*>(map);
}

namespace tulmerok::os {

std::vector<std::string> system_languages() {
  std::string list(1024, '\0');
  list.resize(
      static_cast<std::size_t>(browser_languages(list.data(), static_cast<int>(list.size()))));
  std::vector<std::string> out;
  std::size_t at = 0;
  while (at <= list.size()) {
    const std::size_t end = std::min(list.find(':', at), list.size());
    if (end > at) out.push_back(list.substr(at, end - at));
    at = end + 1;
  }
  return out;
}

std::string catalogue_directory() {
  return "/locale";
}

void read_catalogues(const std::string& language, const std::string& directory) {
  // musl's gettext reads the catalogue of the messages' locale by its name, which it takes
  // as it is: no locale needs to be installed.
  std::setlocale(LC_MESSAGES, language.c_str());
  bindtextdomain(kTextDomain, directory.c_str());
  bind_textdomain_codeset(kTextDomain, "UTF-8");
  tell_page_language(language.c_str());
}

} // namespace tulmerok::os
