// Fonts on Windows: the family from the system's font list when it has every character the
// game draws in it, otherwise the free fonts shipped in "data\fonts" beside the program (the ones
// the Linux build resolves to), so a bare Windows and Wine show every glyph too.
#include "draw/font_lookup_windows.h"

#include <windows.h>

#include <algorithm>

#include "draw/fonts.h"
#include "os/files.h"
#include "os/windows_text.h"

namespace tulmerok {

namespace windows_fonts {

using os::utf8;

namespace {

std::string fonts_folder() {
  wchar_t dir[MAX_PATH];
  const UINT n = GetWindowsDirectoryW(dir, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return "C:\\Windows\\Fonts\\";
  return utf8(std::wstring_view(dir, n)) + "\\Fonts\\";
}

bool is_absolute(std::string_view path) {
  return (path.size() > 2 && path[1] == ':') || path.starts_with("\\\\");
}

void read_font_list(HKEY root, const std::string& folder, std::vector<InstalledFont>& out) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts", 0, KEY_READ,
                    &key) != ERROR_SUCCESS)
    return;
  for (DWORD i = 0;; ++i) {
    wchar_t name[512];
    wchar_t data[MAX_PATH + 1];
    DWORD name_len = 512;
    DWORD data_bytes = sizeof data - sizeof(wchar_t);
    DWORD type = 0;
    const LONG r = RegEnumValueW(key, i, name, &name_len, nullptr, &type,
                                 reinterpret_cast<BYTE*>(data), &data_bytes);
    if (r == ERROR_NO_MORE_ITEMS) break;
    if (r != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) continue;
    std::wstring_view file(data, data_bytes / sizeof(wchar_t));
    while (!file.empty() && file.back() == L'\0') file.remove_suffix(1);
    std::string path = utf8(file);
    if (path.empty()) continue;
    if (!is_absolute(path)) path = folder + path;
    for (std::string& k : registry_entry_keys(utf8(std::wstring_view(name, name_len))))
      out.push_back({std::move(k), path});
  }
  RegCloseKey(key);
}

} // namespace

std::vector<std::string> registry_entry_keys(std::string_view value_name) {
  // The kind of font stands in brackets at the end: " (TrueType)", " (OpenType)".
  if (const auto open_bracket = value_name.rfind(" ("); open_bracket != std::string_view::npos)
    value_name = value_name.substr(0, open_bracket);
  std::vector<std::string> keys;
  for (;;) {
    const auto amp = value_name.find('&');
    std::string k = family_key(value_name.substr(0, amp));
    if (!k.empty()) keys.push_back(std::move(k));
    if (amp == std::string_view::npos) break;
    value_name = value_name.substr(amp + 1);
  }
  return keys;
}

std::vector<InstalledFont> installed_fonts() {
  std::vector<InstalledFont> fonts;
  const std::string folder = fonts_folder();
  read_font_list(HKEY_LOCAL_MACHINE, folder, fonts);
  read_font_list(HKEY_CURRENT_USER, folder, fonts); // fonts installed for one user
  return fonts;
}

std::string choose_font(std::string_view family, const std::vector<std::string_view>& texts,
                        const std::vector<InstalledFont>& installed,
                        const std::vector<std::string>& stand_ins) {
  const std::string key = family_key(family);
  const std::u32string needed = needed_code_points(texts);
  std::string plain; // the closest font that opens, whether it covers or not
  auto covers = [&needed, &plain](const std::string& path) {
    const GlyphCoverage c = glyph_coverage(path, needed);
    if (c != GlyphCoverage::unreadable && plain.empty()) plain = path;
    return c == GlyphCoverage::complete;
  };
  for (const InstalledFont& f : installed)
    if (f.key == key && covers(f.path)) return f.path;
  for (const std::string& path : stand_ins)
    if (covers(path)) return path;
  return plain;
}

} // namespace windows_fonts

namespace {

// The fonts shipped in "data\\fonts" beside the program, wherever it is started from: `first`
// (when given) and then every other game font's stand-in.
std::vector<std::string> shipped_fonts(const char* first) {
  const std::string dir = os::assets_directory() + "\\fonts\\";
  std::vector<std::string> out;
  if (first != nullptr) out.push_back(dir + first);
  for (Font f : {Font::srift, Font::srift2, Font::title}) {
    const std::string path = dir + font_request(f).bundled;
    if (std::find(out.begin(), out.end(), path) == out.end()) out.push_back(path);
  }
  return out;
}

} // namespace

std::string font_path(const FontRequest& request) {
  return windows_fonts::choose_font(request.family, request.texts, windows_fonts::installed_fonts(),
                                    shipped_fonts(request.bundled));
}

std::string font_path(const char* family, const std::vector<std::string_view>& texts) {
  // A game font asked for by its family has its own stand-in first.
  const char* first = nullptr;
  for (Font f : {Font::srift, Font::srift2, Font::title})
    if (family_key(font_request(f).family) == family_key(family)) first = font_request(f).bundled;
  return windows_fonts::choose_font(family, texts, windows_fonts::installed_fonts(),
                                    shipped_fonts(first));
}

} // namespace tulmerok
