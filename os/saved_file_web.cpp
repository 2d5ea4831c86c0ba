// The browser: the files live in memory, and Module.persistSavedFile of the page (web/pre.js)
// copies save.txt into the browser's storage (IndexedDB). The game waits for the copy, so a
// save held by "Saxla" is kept before the level screen goes on, as on a desktop.
#include <emscripten.h>

#include "os/saved_file.h"

namespace tulmerok::os {

namespace {

EM_ASYNC_JS(void, persist_saved_file, (const char* path), {
  await new Promise(function(resolve) { Module.persistSavedFile(UTF8ToString(path), resolve); });
});

} // namespace

void keep_saved_file(const std::string& path) {
  persist_saved_file(path.c_str());
}

} // namespace tulmerok::os
