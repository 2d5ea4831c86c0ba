// Windows: the language from the user's display languages, the catalogues in the "data\locale"
// folder beside the program, read by GNU libintl (built from Debian's gettext source).
#include <libintl.h>
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "os/files.h"
#include "os/messages.h"
#include "os/windows_text.h"

namespace tulmerok::os {

std::vector<std::string> system_languages() {
  std::vector<std::string> out;
  // gettext's own variable, where someone has set it, comes first as it does everywhere.
  if (const char* v = std::getenv("LANGUAGE"); v != nullptr && *v != '\0')
    out = posix_languages(v, nullptr, nullptr, v);
  // The display languages the user chose, most wanted first: "ru-RU", "en-US".
  ULONG count = 0, size = 0;
  if (GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, &size) && size > 0) {
    std::wstring names(size, L'\0');
    if (GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, names.data(), &size)) {
      for (std::size_t at = 0; at < names.size() && names[at] != L'\0';) {
        const std::size_t end = names.find(L'\0', at);
        out.push_back(utf8(std::wstring_view(names).substr(at, end - at)));
        at = end + 1;
      }
    }
  }
  return out;
}

std::string catalogue_directory() {
  return assets_directory() + "\\locale";
}

void read_catalogues(const std::string& language, const std::string& directory) {
  // libintl takes the language from these as gettext does on POSIX systems; the C runtime
  // reads neither.
  _putenv_s("LANGUAGE", language.c_str());
  _putenv_s("LC_ALL", language.c_str());
  bindtextdomain(kTextDomain, directory.c_str());
  bind_textdomain_codeset(kTextDomain, "UTF-8");
}

} // namespace tulmerok::os
