// The browser: what the page asks before it puts back the player's files from a file the
// player opened (web/page.js). Every part waits under kImportDirectory, named as the page's
// export names it: save.txt, config/NAME for the configuration directory, state/NAME for the
// state directory. Each is read by the game's own reader for that name; a name the game keeps
// no file under is refused with the rest.
#include <emscripten.h>

#include <exception>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/settings_file.h"
#include "os/files.h"
#include "save/demo.h"
#include "save/progress.h"

namespace tulmerok {

namespace {

constexpr const char* kImportDirectory = "/tmp/tulmerok-import";
// Far above any save or settings file; a recording may be as large as the game writes one.
constexpr std::size_t kMaxSmallFile = std::size_t{1} << 20;

bool readable(const std::string& name, const std::string& path) {
  const bool demo = name.starts_with("state/recordings/") && name.ends_with(".demo") &&
                    name.find('/', 17) == std::string::npos;
  const auto text = os::read_regular_file(path, demo ? kMaxDemoBytes : kMaxSmallFile);
  if (!text) return false;
  if (name == "save.txt") return read_record(*text).has_value();
  if (name == "config/settings.ini") {
    std::string why;
    return parse_settings(*text, why).has_value();
  }
  if (demo) {
    try {
      read_demo(*text);
      return true;
    } catch (const std::exception&) { // DemoError, or a recording too large to hold
      return false;
    }
  }
  return false;
}

} // namespace

} // namespace tulmerok

// 1 when every part under kImportDirectory is a file the game would read back, else 0.
extern "C" EMSCRIPTEN_KEEPALIVE int tulmerok_check_import() {
  namespace fs = std::filesystem;
  std::error_code ec;
  int parts = 0;
  for (fs::recursive_directory_iterator it(tulmerok::kImportDirectory, ec), end; !ec && it != end;
       it.increment(ec)) {
    if (it->is_directory(ec)) continue;
    const std::string name =
        fs::relative(it->path(), tulmerok::kImportDirectory, ec).generic_string();
    if (ec || !tulmerok::readable(name, it->path().string())) return 0;
    ++parts;
  }
  return !ec && parts > 0 ? 1 : 0;
}
