// Font lookup on Windows, where there is no fontconfig: the pieces that
// font_lookup_windows.cpp puts together, here so that tests can reach them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tulmerok::windows_fonts {

// The keys of the families a registry entry of the system's font list names:
// "Comic Sans MS (TrueType)" names "comicsansms"; "Cambria & Cambria Math (TrueType)" both.
std::vector<std::string> registry_entry_keys(std::string_view value_name);

struct InstalledFont {
  std::string key;  // family_key (draw/fonts.h) of the family
  std::string path; // UTF-8 file name
};

// The installed fonts as the system lists them (the machine's and the user's).
std::vector<InstalledFont> installed_fonts();

// The rule of every platform: the family itself when one of its files has every character
// of `texts`; otherwise the first covering font of `stand_ins` (in order); otherwise the
// family's own file, else the first stand-in that opens. Empty when nothing opens.
// Needs SDL_ttf started.
std::string choose_font(std::string_view family, const std::vector<std::string_view>& texts,
                        const std::vector<InstalledFont>& installed,
                        const std::vector<std::string>& stand_ins);

} // namespace tulmerok::windows_fonts
