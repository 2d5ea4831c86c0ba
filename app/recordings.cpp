#include "app/recordings.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <vector>

#include "os/files.h"

namespace tulmerok {

std::string recordings_directory() {
  const std::string base = os::state_directory();
  return base.empty() ? "" : base + "/recordings";
}

bool is_recording_name(std::string_view name) {
  // 2026-12-17_09-05-00: digits, with these separators where they stand.
  constexpr std::string_view kStamp = "0000-00-00_00-00-00";
  if (name.size() < kStamp.size() || !name.ends_with(".demo")) return false;
  for (std::size_t i = 0; i < kStamp.size(); ++i) {
    const bool digit = name[i] >= '0' && name[i] <= '9';
    if (kStamp[i] == '0' ? !digit : name[i] != kStamp[i]) return false;
  }
  std::string_view rest = name.substr(kStamp.size(), name.size() - kStamp.size() - 5);
  if (rest.empty()) return true;
  // _2 to _99, as new_recording numbers a second one in the same second.
  if (rest.size() < 2 || rest.size() > 3 || rest[0] != '_' || rest[1] == '0') return false;
  return std::all_of(rest.begin() + 1, rest.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::FILE* new_recording(const std::string& dir, std::string* path) {
  if (dir.empty() || !os::make_directories(dir)) return nullptr;
  const std::time_t now = std::time(nullptr);
  // The game has one thread, so localtime's shared result is safe here.
  const std::tm* local = std::localtime(&now);
  char stamp[32] = "recording";
  if (local != nullptr) std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", local);
  // Made only where nothing stands, not even a link: no name is looked at, then opened.
  std::FILE* f = nullptr;
  std::string file;
  for (int n = 1; n < 100 && f == nullptr; ++n) {
    file = stamp;
    if (n > 1) file.append("_").append(std::to_string(n));
    file.append(".demo");
    f = os::create_file_in(dir, file);
    if (f == nullptr && errno != EEXIST) return nullptr;
  }
  if (f == nullptr) return nullptr;
  if (path != nullptr) *path = dir + "/" + file;
  // Only the game's own dated names, which sort oldest first; an empty one (a disk that was
  // full) holds no game and takes no place.
  std::vector<std::string> older;
  for (const os::FileEntry& e : os::regular_files_in(dir))
    if (e.size > 0 && e.name != file && is_recording_name(e.name)) older.push_back(e.name);
  std::sort(older.begin(), older.end());
  const std::size_t keep = kKeptRecordings - 1; // and the new one
  for (std::size_t n = 0; n + keep < older.size(); ++n) os::remove_file_in(dir, older[n]);
  return f;
}

} // namespace tulmerok
