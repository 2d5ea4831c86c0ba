/*
 * Opens a fresh dated demo file for a session and then prunes the old ones, in that order, so a
 * failed open deletes nothing.
 */
#include "app/recordings.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>

#include "os/files.h"

namespace tulmerok {

namespace fs = std::filesystem;

std::string recordings_directory() {
  const std::string base = os::state_directory();
  return base.empty() ? "" : base + "/recordings";
}

std::FILE* new_recording(const std::string& dir, std::string* path) {
  if (dir.empty() || !os::make_directories(dir)) return nullptr;
  const std::time_t now = std::time(nullptr);
  // The game has one thread, so localtime's shared result is safe here.
  const std::tm* local = std::localtime(&now);
  char stamp[32] = "recording";
  if (local != nullptr) std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", local);
  std::error_code ec;
  fs::path name;
  for (int n = 1; n < 100; ++n) {
    std::string file = stamp;
    if (n > 1) file.append("_").append(std::to_string(n));
    name = fs::path(dir) / file.append(".demo");
    // An error from exists also counts as a free name and leaves fopen to decide.
    if (!fs::exists(name, ec)) break;
  }
  std::FILE* f = std::fopen(name.string().c_str(), "wb");
  if (f == nullptr) return nullptr;
  if (path != nullptr) *path = name.string();
  // Dated names sort oldest first.
  std::vector<fs::path> demos;
  for (const auto& e : fs::directory_iterator(dir, ec))
    if (e.path().extension() == ".demo" && e.is_regular_file(ec)) demos.push_back(e.path());
  std::sort(demos.begin(), demos.end());
  const std::size_t keep = kKeptRecordings;
  // The new file is already listed, so with 21 demos only n = 0 passes (0 + 20 < 21) and one is
  // removed. Adding keep, instead of subtracting it from the unsigned size, avoids a wrap when
  // there are fewer than 20.
  for (std::size_t n = 0; n + keep < demos.size(); ++n)
    if (demos[n] != name) fs::remove(demos[n], ec);
  return f;
}

} // namespace tulmerok
