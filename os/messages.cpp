#include "os/messages.h"

#include <libintl.h>

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>

#include "os/files.h"

namespace tulmerok::os {

namespace {

// The lowercase letters before the first '_', '-', '.' or '@'.
std::string language_part(std::string_view name) {
  std::string out;
  for (const char c : name) {
    if (c == '_' || c == '-' || c == '.' || c == '@') break;
    // std::tolower() is undefined for a negative char, hence the unsigned cast.
    out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  return out;
}

bool set(const char* v) {
  return v != nullptr && *v != '\0';
}

std::string chosen = std::string(kLanguages[0]);

// False while the language in use has a damaged catalogue: the source texts are used.
bool catalogue_usable = true;

// No catalogue of the game's comes near this (the largest is 17 KB).
constexpr std::size_t kMaxCatalogueBytes = std::size_t{4} << 20;

// The word at `at`, which the caller has found inside `bytes`.
std::uint32_t word_at(std::string_view bytes, std::uint64_t at, bool swap) {
  std::uint32_t w = 0;
  std::memcpy(&w, bytes.data() + static_cast<std::size_t>(at), 4);
  return swap ? __builtin_bswap32(w) : w;
}

} // namespace

std::string damaged_catalogue(std::string_view bytes) {
  const char* damaged = translated("damaged");
  if (bytes.size() < 28) return damaged;
  const std::uint32_t magic = word_at(bytes, 0, false);
  if (magic != 0x950412deU && magic != 0xde120495U) return translated("not a message catalogue");
  const bool swap = magic != 0x950412deU;
  const std::uint64_t size = bytes.size();
  // Revision 0: the form msgfmt writes without system-dependent strings, which the game has
  // none of.
  if (word_at(bytes, 4, swap) != 0) return damaged;
  const std::uint64_t count = word_at(bytes, 8, swap);
  const std::uint64_t originals = word_at(bytes, 12, swap);
  const std::uint64_t translations = word_at(bytes, 16, swap);
  const std::uint64_t hash_size = word_at(bytes, 20, swap);
  const std::uint64_t hash_at = word_at(bytes, 24, swap);
  for (const std::uint64_t table : {originals, translations}) {
    if (table + count * 8 > size) return damaged;
    for (std::uint64_t n = 0; n < count; ++n) {
      const std::uint64_t length = word_at(bytes, table + n * 8, swap);
      const std::uint64_t at = word_at(bytes, table + n * 8 + 4, swap);
      // Every string ends in a NUL inside the file.
      if (at + length >= size || bytes[static_cast<std::size_t>(at + length)] != '\0')
        return damaged;
    }
  }
  if (hash_size > 0) {
    if (hash_at + hash_size * 4 > size) return damaged;
    for (std::uint64_t n = 0; n < hash_size; ++n)
      if (word_at(bytes, hash_at + n * 4, swap) > count) return damaged;
  }
  return "";
}

namespace {

// What a printf format's conversion takes, per argument in argument order ("%2$s" too):
// the length modifier and the kind of value ('i' whole number, 'u' unsigned, 'f' floating,
// 'c', 's', 'p'). Nothing for a format that is malformed, mixes numbered arguments with
// others, or writes through a pointer (%n).
std::optional<std::vector<std::string>> arguments_of(std::string_view f) {
  std::vector<std::string> args;
  std::vector<bool> given;
  std::size_t next = 0;
  bool numbered = false, unnumbered = false;
  const auto take = [&](std::size_t at, std::string kind) {
    if (at >= 64) return false;
    if (args.size() <= at) {
      args.resize(at + 1);
      given.resize(at + 1, false);
    }
    if (given[at] && args[at] != kind) return false;
    args[at] = std::move(kind);
    given[at] = true;
    return true;
  };
  const auto digits = [&](std::size_t& i) {
    std::size_t v = 0, n = 0;
    while (i < f.size() && f[i] >= '0' && f[i] <= '9' && n < 4) {
      v = v * 10 + static_cast<std::size_t>(f[i++] - '0');
      ++n;
    }
    return n == 0 ? std::string_view::npos : v;
  };
  // An argument's place: "N$" after the '%' or a '*', else the next one.
  const auto place = [&](std::size_t& i) -> std::optional<std::size_t> {
    std::size_t j = i;
    const std::size_t v = digits(j);
    if (v != std::string_view::npos && j < f.size() && f[j] == '$') {
      if (v == 0) return std::nullopt;
      i = j + 1;
      numbered = true;
      return v - 1;
    }
    unnumbered = true;
    return next++;
  };
  for (std::size_t i = 0; i < f.size(); ++i) {
    if (f[i] != '%') continue;
    if (++i >= f.size()) return std::nullopt;
    if (f[i] == '%') continue;
    const auto at = place(i);
    if (!at) return std::nullopt;
    while (i < f.size() && std::string_view("-+ #0'I").find(f[i]) != std::string_view::npos) ++i;
    for (int part = 0; part < 2; ++part) { // the width, then the precision
      if (part == 1) {
        if (i >= f.size() || f[i] != '.') break;
        ++i;
      }
      if (i < f.size() && f[i] == '*') {
        ++i;
        const auto star = place(i);
        if (!star || !take(*star, "i")) return std::nullopt;
      } else {
        (void)digits(i);
      }
    }
    std::string length;
    while (i < f.size() && std::string_view("hlLqjzZt").find(f[i]) != std::string_view::npos &&
           length.size() < 2)
      length += f[i++];
    if (i >= f.size()) return std::nullopt;
    const char c = f[i];
    std::string kind;
    if (c == 'd' || c == 'i')
      kind = "i";
    else if (c == 'o' || c == 'u' || c == 'x' || c == 'X')
      kind = "u";
    else if (std::string_view("eEfFgGaA").find(c) != std::string_view::npos)
      kind = "f";
    else if (c == 'c' || c == 's' || c == 'p')
      kind = std::string(1, c);
    else
      return std::nullopt;
    if (!take(*at, length + kind)) return std::nullopt;
  }
  if (numbered && unnumbered) return std::nullopt;
  for (const bool g : given)
    if (!g) return std::nullopt;
  return args;
}

} // namespace

bool same_arguments(std::string_view format, std::string_view translation) {
  const auto a = arguments_of(format);
  return a && a == arguments_of(translation);
}

std::string_view spoken_language(std::string_view name) {
  const std::string l = language_part(name);
  // Gives the view held in kLanguages, since l dies on return.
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
  // An empty variable counts as unset: LC_ALL="" with LC_MESSAGES="ru_RU" gives "ru_RU".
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
      // Clamped so the last entry leaves the list empty; "tr::en" gives "tr" and "en".
      list.remove_prefix(std::min(colon + 1, list.size()));
    }
  }
  out.emplace_back(l);
  return out;
}

void use_language(std::string_view language, const std::string& directory) {
  chosen = std::string(language);
  // Looked at before gettext reads it: a FIFO, a huge file or a damaged table would hang or
  // crash the C library's reader. A missing one just translates nothing.
  catalogue_usable = true;
  const std::string path = directory + "/" + chosen + "/LC_MESSAGES/" + kTextDomain + ".mo";
  std::string why;
  bool refused = false;
  const auto bytes = read_regular_file(path, kMaxCatalogueBytes, &why, &refused);
  if (!refused) why = bytes ? damaged_catalogue(*bytes) : "";
  if (!why.empty()) {
    catalogue_usable = false;
    static std::string told; // once for a catalogue, though the language is set twice
    if (told != path) {
      told = path;
      // fputs: libintl.h on Windows puts a macro in fprintf's place.
      const std::string line =
          "tulmerok: " +
          formatted("ignoring the damaged catalogue %s (%s)", path.c_str(), why.c_str()) + "\n";
      std::fputs(line.c_str(), stderr);
    }
  }
  read_catalogues(chosen, directory);
}

std::string_view current_language() {
  return chosen;
}

const char* translated(const char* text) {
  // An empty text would give the catalogue's header.
  if (text == nullptr || *text == '\0' || !catalogue_usable) return text;
  return dgettext(kTextDomain, text);
}

std::string translated(std::string_view text) {
  // The temporary adds the final NUL and outlives the copy into the result, which may be its own
  // text.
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
  // A translation that takes other arguments than the source (a catalogue made without
  // msgfmt's check) would read what was never passed: the source text is used instead.
  const char* translation = translated(format);
  if (translation != format && !same_arguments(format, translation)) translation = format;
  std::va_list args;
  va_start(args, format);
  std::string out = vformatted(translation, args);
  va_end(args);
  return out;
}

std::string formatted_count(unsigned long count, const char* singular, const char* plural, ...) {
  const char* english = count == 1 ? singular : plural;
  const char* translation =
      catalogue_usable ? dngettext(kTextDomain, singular, plural, count) : english;
  if (translation != singular && translation != plural && !same_arguments(plural, translation))
    translation = english;
  std::va_list args;
  va_start(args, plural);
  std::string out = vformatted(translation, args);
  va_end(args);
  return out;
}

std::string language_choice(bool in_english) {
  std::string all_but_last;
  for (std::size_t n = 0; n + 1 < kLanguages.size(); ++n)
    all_but_last += (n == 0 ? "" : ", ") + std::string(kLanguages[n]);
  std::string last(kLanguages.back());
  if (all_but_last.empty()) return last;
  if (in_english) return all_but_last + " or " + last;
  // TRANSLATORS: the end of a choice of languages, "az, en, tr or ru": the first %s holds
  // "az, en, tr", the second "ru".
  return formatted("%s or %s", all_but_last.c_str(), last.c_str());
}

} // namespace tulmerok::os
