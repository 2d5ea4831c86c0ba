#include "save/progress.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace tulmerok {

namespace {

constexpr std::size_t kFieldCount = 9;

// A real save is about 30 bytes; anything this large is damaged, and capping the
// read keeps a stray huge file from stalling "Davam".
constexpr std::size_t kMaxFileBytes = std::size_t{1} << 20;

// A plain run of ASCII digits up to kSaveValueBound; anything else is damage.
std::optional<Eded> oxu_eded(std::string_view field) {
  if (field.empty()) return std::nullopt;
  Eded value = 0;
  for (char c : field) {
    if (c < '0' || c > '9') return std::nullopt;
    // value <= kSaveValueBound here, so this cannot overflow; leading zeros pass.
    value = value * 10 + (c - '0');
    if (value > kSaveValueBound) return std::nullopt;
  }
  return value;
}

bool yaz_hamisini(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

std::string qovluq(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Makes the rename itself survive a power cut. Best effort: the new file is
// already complete, so a failure here is not a failed save.
void qovlugu_sinxronla(const std::string& path) {
  const int dir = ::open(qovluq(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return;
  ::fsync(dir);
  ::close(dir);
}

} // namespace

std::string fayl_formasi(const Veri& veri) {
  std::string out;
  for (Eded value : veri.fields()) {
    out += std::to_string(value);
    out += '-';
  }
  return out;
}

Veri oxu_metn(std::string_view text) {
  std::size_t fields = 1;
  for (char c : text) fields += c == '-' ? 1 : 0;
  if (fields <= kFieldCount) return kDefaultVeri;

  // Drop the first `extra` empty fields, keep the rest; a tenth kept field means
  // there were too few empty ones to drop.
  std::size_t extra = fields - kFieldCount;
  std::array<std::string_view, kFieldCount> kept;
  std::size_t kept_count = 0;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = std::min(text.find('-', start), text.size());
    const std::string_view field = text.substr(start, end - start);
    if (field.empty() && extra > 0) {
      --extra;
    } else {
      if (kept_count == kFieldCount) return kDefaultVeri;
      kept[kept_count++] = field;
    }
    if (end == text.size()) break;
    start = end + 1;
  }

  std::array<Eded, kFieldCount> values{};
  for (std::size_t i = 0; i < kFieldCount; ++i) {
    const auto value = oxu_eded(kept[i]);
    if (!value) return kDefaultVeri;
    values[i] = *value;
  }
  return Veri::from(values);
}

bool saxla(const Veri& veri, const std::string& path) {
  // A negative or oversized value would read back as the default record, so
  // keep the old save rather than replace it with one that cannot be continued.
  for (Eded value : veri.fields()) {
    if (value < 0 || value > kSaveValueBound) return false;
  }

  // Written beside the target and renamed over it, so save.txt never holds a
  // partial record, even when the game dies mid-save.
  const std::string tmp = path + ".tmp" + std::to_string(::getpid());
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool written = yaz_hamisini(fd, fayl_formasi(veri)) && ::fsync(fd) == 0;
  const bool closed = ::close(fd) == 0;
  if (!written || !closed || ::rename(tmp.c_str(), path.c_str()) != 0) {
    ::unlink(tmp.c_str());
    return false;
  }
  qovlugu_sinxronla(path);
  return true;
}

Veri davam(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return kDefaultVeri;
  std::string text;
  std::array<char, 4096> buf;
  bool ok = true;
  while (true) {
    const std::size_t n = std::fread(buf.data(), 1, buf.size(), file);
    text.append(buf.data(), n);
    if (text.size() > kMaxFileBytes) {
      ok = false;
      break;
    }
    if (n < buf.size()) {
      ok = std::ferror(file) == 0;
      break;
    }
  }
  std::fclose(file);
  return ok ? oxu_metn(text) : kDefaultVeri;
}

} // namespace tulmerok
