// Linux and the browser: the line on standard error (or the browser's console) is seen.
#include "app/failed_start.h"

#include <cstdio>

namespace tulmerok {

void show_failed_start(const std::string&) {}

void show_answer(const std::string& text, bool error) {
  std::fputs(text.c_str(), error ? stderr : stdout);
}

} // namespace tulmerok
