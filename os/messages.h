// The game's texts in the player's language: GNU gettext message catalogues (po/), read by
// the C library's gettext where it has one (glibc on Linux, musl in the browser) and by GNU
// libintl on Windows. Azerbaijani is the game's own language and the fallback. No SDL here.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "os/languages.h" // kLanguages, made from po/LINGUAS

namespace tulmerok::os {

// The catalogues' text domain: po/<language>.po becomes <language>/LC_MESSAGES/tulmerok.mo.
inline constexpr const char* kTextDomain = "tulmerok";

// kLanguages as a choice, "az, en, tr or ru": in the language in use, or in English (for
// settings.ini's comment).
std::string language_choice(bool in_english = false);

// The language of the game that a locale name or language tag asks for ("ru_RU.UTF-8",
// "ru-RU", "RU", "tr_TR@euro" give "ru", "ru", "ru", "tr"); empty when the game does not
// speak it.
std::string_view spoken_language(std::string_view name);

// The first of `names` that the game speaks, else Azerbaijani.
std::string_view first_spoken(const std::vector<std::string>& names);

// The languages a POSIX environment asks for, most wanted first, by gettext's rules: the
// list in LANGUAGE (':'-separated) unless the locale is "C" or "POSIX", then the locale: the
// first set of LC_ALL, LC_MESSAGES and LANG. Any argument may be null.
std::vector<std::string> posix_languages(const char* language, const char* lc_all,
                                         const char* lc_messages, const char* lang);

// The languages the system asks for, most wanted first: the environment on POSIX systems,
// the user's display languages on Windows, the browser's languages in the page. One
// implementation per platform (language_posix.cpp, language_windows.cpp, language_web.cpp).
std::vector<std::string> system_languages();

// Where the compiled catalogues lie: beside the program when it has them there (a build
// tree; on Windows its "data\locale" folder), else the installation's locale directory;
// "/locale" in the browser's data package.
std::string catalogue_directory();

// From now on translated() reads `language`'s catalogue in `directory` (one of kLanguages).
// Texts it has no translation for stay as they are.
void use_language(std::string_view language, const std::string& directory);

// Points the platform's gettext at `language`'s catalogue in `directory`; use_language's own
// step, one implementation per platform beside system_languages().
void read_catalogues(const std::string& language, const std::string& directory);

// Why the bytes of a compiled catalogue (a GNU .mo file) are not one gettext can read
// safely, translated: a table or a string that reaches past the file's end, a string without
// its end, an unknown form. Empty for a sound one. use_language asks it before gettext reads
// a catalogue; a damaged one is ignored (the source texts are used) with one line on stderr.
std::string damaged_catalogue(std::string_view bytes);

// Whether the printf format `translation` takes the same arguments as `format` (the same
// kinds, in the order the arguments come, numbered "%1$s" or not); formatted() uses only a
// translation that does.
bool same_arguments(std::string_view format, std::string_view translation);

// The language use_language() set; Azerbaijani before it is called.
std::string_view current_language();

// `text` in the language in use: the catalogue's translation, which lives as long as the
// program, else `text` itself.
const char* translated(const char* text);
std::string translated(std::string_view text);

// Marks a text for the catalogues (xgettext takes every literal inside it) and gives it as it
// is: the text is translated where it is drawn or printed.
constexpr const char* gettext_noop(const char* text) {
  return text;
}

// printf's check of a format against its arguments, in the compiler's own dialect (the C
// runtime of a mingw build keeps to GNU's directives, as glibc's and musl's do).
#if defined(__MINGW32__)
#define TULMEROK_PRINTF(format_at, first_argument)                                                 \
  __attribute__((format(gnu_printf, format_at, first_argument)))
#else
#define TULMEROK_PRINTF(format_at, first_argument)                                                 \
  __attribute__((format(printf, format_at, first_argument)))
#endif

// A message for the player with its values in it: `format`, a printf format in English, in
// the language in use, filled in with the arguments. xgettext marks each such format
// c-format, so msgfmt --check holds every translation to the same directives; the compiler
// checks the arguments against the English one.
TULMEROK_PRINTF(1, 2) std::string formatted(const char* format, ...);

// The same for a message about `count` things: `singular`'s or `plural`'s translation, as
// the language's plural rule picks for `count` (Russian has three forms).
TULMEROK_PRINTF(3, 4)
std::string formatted_count(unsigned long count, const char* singular, const char* plural, ...);

} // namespace tulmerok::os
