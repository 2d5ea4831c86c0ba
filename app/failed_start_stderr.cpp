// Linux and the browser: the line on standard error (or the browser's console) is seen.
#include "app/failed_start.h"

namespace tulmerok {

void show_failed_start(const std::string&) {}

} // namespace tulmerok
