// Names are UTF-8 in the game and UTF-16 in Windows' own calls.
#pragma once

#include <string>
#include <string_view>

namespace tulmerok::os {

std::wstring wide(std::string_view s);
std::string utf8(std::wstring_view w);

} // namespace tulmerok::os
