// Linux and other POSIX systems with glibc: the language from the environment, the catalogues
// read by the C library's gettext.
#include <libintl.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "os/messages.h"

// glibc's count of catalogue changes: raised, it makes gettext forget what it found before.
extern "C" int
    _nl_msg_cat_cntr; // NOLINT(bugprone-reserved-identifier,readability-identifier-naming)

namespace tulmerok::os {

std::vector<std::string> system_languages() {
  return posix_languages(std::getenv("LANGUAGE"), std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                         std::getenv("LANG"));
}

std::string catalogue_directory() {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path program = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const fs::path beside = program.parent_path() / "locale";
    if (fs::is_directory(beside, ec)) return beside.string();
    // Installed: the locale directory as seen from the programs' directory.
    return (program.parent_path() / TULMEROK_LOCALE_FROM_PROGRAM).lexically_normal().string();
  }
  return TULMEROK_LOCALE_DIRECTORY;
}

void read_catalogues(const std::string& language, const std::string& directory) {
  // gettext reads the catalogues LANGUAGE names unless the messages' locale is "C": C.UTF-8
  // is there in every glibc since 2.35 and asks for nothing installed; the rest of the locale
  // (numbers, letter case) stays "C".
  ::setenv("LANGUAGE", language.c_str(), 1);
  if (std::setlocale(LC_MESSAGES, "C.UTF-8") == nullptr) std::setlocale(LC_MESSAGES, "");
  ::bindtextdomain(kTextDomain, directory.c_str());
  ::bind_textdomain_codeset(kTextDomain, "UTF-8");
  ++_nl_msg_cat_cntr;
}

} // namespace tulmerok::os
