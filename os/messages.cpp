#include "os/messages.h"

#include <libintl.h>

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>

namespace tulmerok::os {

namespace {

// The lowercase letters before the first '_', '-', '.' or '@'.
std::string language_part(std::string_view name) {
  std::string out;
  for (const char c : name) {
    if (c == '_' || c == '-' || c == '.' || c == '@') break;
    out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  return out;
}

bool set(const char* v) {
  return v != nullptr && *v != '\0';
}

std::string chosen = std::string(kLanguages[0]);

} // namespace

std::string_view spoken_language(std::string_view name) {
  const std::string l = language_part(name);
  for (const std::string_view spoken : kLanguages)
    if (l == spoken) return spoken;
  return {};
}

std::string_view first_spoken(const std::vector<std::string>& names) {
  for (const std::string& n : names)
    if (const std::string_view l = spoken_language(n); !l.empty()) return l;
  return kLanguages[0];
}

std::vector<std::string> posix_languages(const char* language, const char* lc_all,
                                         const char* lc_messages, const char* lang) {
  const char* locale = set(lc_all) ? lc_all : set(lc_messages) ? lc_messages : lang;
  std::vector<std::string> out;
  if (!set(locale)) return out; // the "C" locale: gettext translates nothing
  const std::string_view l = locale;
  if (l == "C" || l == "POSIX") return out;
  if (set(language)) {
    std::string_view list = language;
    while (!list.empty()) {
      const std::size_t colon = std::min(list.find(':'), list.size());
      if (colon > 0) out.emplace_back(list.substr(0, colon));
      list.remove_prefix(std::min(colon + 1, list.size()));
    }
  }
  out.emplace_back(l);
  return out;
}

void use_language(std::string_view language, const std::string& directory) {
  chosen = std::string(language);
  read_catalogues(chosen, directory);
}

std::string_view current_language() {
  return chosen;
}

const char* translated(const char* text) {
  // An empty text would give the catalogue's header.
  if (text == nullptr || *text == '\0') return text;
  return dgettext(kTextDomain, text);
}

std::string translated(std::string_view text) {
  return translated(std::string(text).c_str());
}

namespace {

// Unqualified: on Windows libintl.h puts its own vsnprintf in its place, which keeps to the
// directives of glibc's (%llu, %1$s) as the Microsoft runtime's does not.
std::string vformatted(const char* format, std::va_list args) {
  std::va_list again;
  va_copy(again, args);
  const int size = vsnprintf(nullptr, 0, format, args);
  std::string out;
  if (size > 0) {
    out.resize(static_cast<std::size_t>(size) + 1);
    vsnprintf(out.data(), out.size(), format, again);
    out.resize(static_cast<std::size_t>(size));
  }
  va_end(again);
  return out;
}

} // namespace

std::string formatted(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::string out = vformatted(translated(format), args);
  va_end(args);
  return out;
}

std::string formatted_count(unsigned long count, const char* singular, const char* plural, ...) {
  std::va_list args;
  va_start(args, plural);
  std::string out = vformatted(dngettext(kTextDomain, singular, plural, count), args);
  va_end(args);
  return out;
}

} // namespace tulmerok::os
