// Desktops: the file written is already kept by the file system.
#include "os/saved_file.h"

namespace tulmerok::os {

void keep_saved_file(const std::string&) {}

} // namespace tulmerok::os
