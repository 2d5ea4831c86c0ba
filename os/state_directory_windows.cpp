#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

#include "os/state_directory.h"
#include "os/windows_text.h"

namespace tulmerok::os {

// The known-folder API, not the LOCALAPPDATA variable: it holds whatever a parent process
// left there, or nothing at all.
std::string state_directory() {
  PWSTR folder = nullptr;
  std::string dir;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_DEFAULT, nullptr, &folder)) &&
      folder != nullptr && folder[0] != L'\0')
    dir = utf8(folder) + "\\Tulmerok";
  CoTaskMemFree(folder);
  return dir;
}

} // namespace tulmerok::os
