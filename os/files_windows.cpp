#include "os/files.h"
#include "os/windows_text.h"

#include <windows.h>
// After windows.h, which they need.
#include <knownfolders.h>
#include <shlobj.h>

#include <io.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <random>
#include <utility>
#include <vector>

namespace tulmerok::os {

namespace {

// Closes a handle when it goes out of scope.
class Handle {
public:
  explicit Handle(HANDLE h) : h_(h) {}
  ~Handle() {
    if (ok()) CloseHandle(h_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE get() const { return h_; }
  // The handle, no longer closed here.
  HANDLE release() { return std::exchange(h_, INVALID_HANDLE_VALUE); }
  bool ok() const { return h_ != INVALID_HANDLE_VALUE && h_ != nullptr; }
  // Closes now; false when the close reports an error.
  bool close() {
    const HANDLE h = h_;
    h_ = INVALID_HANDLE_VALUE;
    return CloseHandle(h) != 0;
  }

private:
  HANDLE h_;
};

// The reasons in the words the POSIX build uses for the common cases.
std::string error_text(DWORD e) {
  switch (e) {
  case ERROR_FILE_NOT_FOUND:
  case ERROR_PATH_NOT_FOUND:
    return translated("No such file or directory");
  case ERROR_ACCESS_DENIED:
  case ERROR_SHARING_VIOLATION:
    return translated("Permission denied");
  default:
    return formatted("Windows error %lu", static_cast<unsigned long>(e));
  }
}

std::optional<std::string> fail(std::string* why, const std::string& reason) {
  if (why != nullptr) *why = reason;
  return std::nullopt;
}

// One of read_regular_file's refusals: kNotARegularFile or kTooLarge.
std::optional<std::string> refuse(std::string* why, bool* refused, const char* reason) {
  if (refused != nullptr) *refused = true;
  return fail(why, translated(reason));
}

bool write_all(HANDLE h, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 20));
    DWORD n = 0;
    if (WriteFile(h, bytes.data() + done, chunk, &n, nullptr) == 0 || n == 0) return false;
    done += n;
  }
  return true;
}

// "dir\" of "dir\name" (either slash), "" of a bare name.
std::wstring prefix_of(const std::wstring& path) {
  const auto slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

// Where a symbolic link at `path` ends (the file itself when it is none). Nothing when the
// link leads nowhere.
std::optional<std::wstring> final_target(const std::wstring& path, DWORD attributes) {
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return path;
  Handle h(CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!h.ok()) return std::nullopt;
  std::vector<wchar_t> buf(MAX_PATH + 1);
  for (;;) {
    const DWORD n = GetFinalPathNameByHandleW(h.get(), buf.data(), static_cast<DWORD>(buf.size()),
                                              FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (n == 0) return std::nullopt;
    if (n < buf.size()) return std::wstring(buf.data(), n);
    buf.resize(n + 1);
  }
}

// Temporary files are ".NAME.tmp.PID.RANDOM" beside NAME: their writer's process id tells
// whether one is a leftover of a crash.
std::wstring temporary_stem(const std::wstring& base) {
  return L"." + base + L".tmp.";
}

bool process_is_gone(DWORD pid) {
  Handle p(OpenProcess(SYNCHRONIZE, FALSE, pid));
  if (!p.ok()) return GetLastError() == ERROR_INVALID_PARAMETER; // no such process
  return WaitForSingleObject(p.get(), 0) == WAIT_OBJECT_0;
}

// Removes the temporary files of `base` in the directory `prefix` whose process is gone.
void remove_stale_temporaries(const std::wstring& prefix, const std::wstring& base) {
  const std::wstring stem = temporary_stem(base);
  WIN32_FIND_DATAW found;
  const HANDLE find = FindFirstFileW((prefix + stem + L"*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    const std::wstring_view rest = std::wstring_view(found.cFileName).substr(stem.size());
    std::uint64_t pid = 0;
    std::size_t digits = 0;
    while (digits < rest.size() && digits < 10 && rest[digits] >= L'0' && rest[digits] <= L'9')
      pid = pid * 10 + static_cast<std::uint64_t>(rest[digits++] - L'0');
    if (digits == 0 || digits >= rest.size() || rest[digits] != L'.' || pid > 0xFFFFFFFFu) continue;
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) continue;
    if (process_is_gone(static_cast<DWORD>(pid))) DeleteFileW((prefix + found.cFileName).c_str());
  } while (FindNextFileW(find, &found) != 0);
  FindClose(find);
}

// Creates a new temporary file for `target` beside it, under a name nobody can guess and
// never over anything that is there. Gives the handle and the name.
HANDLE create_temporary(const std::wstring& target, std::wstring& name) {
  static const wchar_t kLetters[] = L"abcdefghijklmnopqrstuvwxyz0123456789";
  const std::wstring prefix = prefix_of(target);
  const std::wstring stem = prefix + temporary_stem(target.substr(prefix.size())) +
                            std::to_wstring(GetCurrentProcessId()) + L".";
  std::random_device random; // the system's cryptographic generator
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = stem;
    for (int i = 0; i < 10; ++i)
      name += kLetters[random() % (sizeof kLetters / sizeof(wchar_t) - 1)];
    const HANDLE h = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return h;
  }
  SetLastError(ERROR_FILE_EXISTS);
  return INVALID_HANDLE_VALUE;
}

// The directory takes no new file, so there is nothing to rename: the file is written where
// it stands, over the old contents, and only then cut to the new length (see replace_file).
bool failed(std::string* why, const std::string& reason) {
  if (why != nullptr) *why = reason;
  return false;
}

bool rewrite_in_place(const std::wstring& target, std::string_view bytes, char lead_fill,
                      std::size_t max_length, std::string* why) {
  Handle h(CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!h.ok()) return failed(why, error_text(GetLastError()));
  LARGE_INTEGER size;
  if (GetFileSizeEx(h.get(), &size) == 0) return failed(why, error_text(GetLastError()));
  const std::string all = lead_filled(bytes, static_cast<std::size_t>(size.QuadPart), lead_fill);
  // Its reader would refuse it, and the old contents are as good as lost already.
  if (all.size() > max_length) return failed(why, translated(kTooLarge));
  const bool ok =
      write_all(h.get(), all) && SetEndOfFile(h.get()) != 0 && FlushFileBuffers(h.get()) != 0;
  if (!ok) return failed(why, error_text(GetLastError()));
  if (!h.close()) return failed(why, error_text(GetLastError()));
  return true;
}

} // namespace

// Names are UTF-8 in the game and UTF-16 in Windows.
std::wstring wide(std::string_view s) {
  if (s.empty()) return {};
  const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), out.data(), n);
  return out;
}

std::string utf8(std::wstring_view w) {
  if (w.empty()) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0,
                                    nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), out.data(), n, nullptr,
                      nullptr);
  return out;
}

namespace {

// `path` opened for reading when it is a file on a disk of up to `max_bytes`, with its size
// in `size`; INVALID_HANDLE_VALUE, with `why` and `refused` set as read_regular_file's,
// when not.
HANDLE open_checked(const std::string& path, std::size_t max_bytes, std::uint64_t& size,
                    std::string* why, bool* refused) {
  const std::wstring name = wide(path);
  const DWORD attributes = GetFileAttributesW(name.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    fail(why, error_text(GetLastError()));
    return INVALID_HANDLE_VALUE;
  }
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    refuse(why, refused, kNotARegularFile);
    return INVALID_HANDLE_VALUE;
  }
  Handle h(CreateFileW(name.c_str(), GENERIC_READ,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!h.ok()) {
    fail(why, error_text(GetLastError()));
    return INVALID_HANDLE_VALUE;
  }
  // A pipe or a device ("CON", "COM1") could keep a read waiting: only files on a disk.
  if (GetFileType(h.get()) != FILE_TYPE_DISK) {
    refuse(why, refused, kNotARegularFile);
    return INVALID_HANDLE_VALUE;
  }
  LARGE_INTEGER length;
  if (GetFileSizeEx(h.get(), &length) == 0) {
    fail(why, error_text(GetLastError()));
    return INVALID_HANDLE_VALUE;
  }
  size = static_cast<std::uint64_t>(length.QuadPart);
  if (size > max_bytes) {
    refuse(why, refused, kTooLarge);
    return INVALID_HANDLE_VALUE;
  }
  return h.release();
}

} // namespace

std::optional<std::string> read_regular_file(const std::string& path, std::size_t max_bytes,
                                             std::string* why, bool* refused) {
  if (refused != nullptr) *refused = false;
  std::uint64_t size = 0;
  Handle h(open_checked(path, max_bytes, size, why, refused));
  if (!h.ok()) return std::nullopt;
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(size));
  char buf[65536];
  for (;;) {
    DWORD n = 0;
    if (ReadFile(h.get(), buf, sizeof buf, &n, nullptr) == 0)
      return fail(why, error_text(GetLastError()));
    if (n == 0) break;
    bytes.append(buf, n);
    if (bytes.size() > max_bytes) return refuse(why, refused, kTooLarge); // grew while being read
  }
  return bytes;
}

RegularFile::~RegularFile() {
  CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

std::size_t RegularFile::read_at(std::uint64_t offset, void* to, std::size_t n) const {
  std::size_t done = 0;
  while (done < n) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>((offset + done) & 0xFFFFFFFFu);
    at.OffsetHigh = static_cast<DWORD>((offset + done) >> 32);
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(n - done, 1u << 20));
    DWORD got = 0;
    if (ReadFile(reinterpret_cast<HANDLE>(handle_), static_cast<char*>(to) + done, chunk, &got,
                 &at) == 0 ||
        got == 0)
      break;
    done += got;
  }
  return done;
}

std::unique_ptr<RegularFile> open_regular_file(const std::string& path, std::size_t max_bytes,
                                               std::string* why) {
  std::uint64_t size = 0;
  const HANDLE h = open_checked(path, max_bytes, size, why, nullptr);
  if (h == INVALID_HANDLE_VALUE) return nullptr;
  return std::unique_ptr<RegularFile>(new RegularFile(reinterpret_cast<std::intptr_t>(h), size));
}

bool replace_file(const std::string& path, std::string_view bytes, char lead_fill, std::string* why,
                  std::size_t max_length) {
  const std::wstring name = wide(path);
  const DWORD attributes = GetFileAttributesW(name.c_str());
  const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
  if (!exists) {
    const DWORD e = GetLastError();
    if (e != ERROR_FILE_NOT_FOUND) return failed(why, error_text(e));
  }
  // Never replace a directory; a read-only file is the player's word that it stays as it is.
  if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    return failed(why, translated(kNotARegularFile));
  if (exists && (attributes & FILE_ATTRIBUTE_READONLY) != 0)
    return failed(why, error_text(ERROR_ACCESS_DENIED));
  // A player may keep the file elsewhere behind a link: write there, keep the link.
  const auto target = exists ? final_target(name, attributes) : std::optional(name);
  if (!target) return failed(why, error_text(GetLastError()));
  const std::wstring prefix = prefix_of(*target);
  remove_stale_temporaries(prefix, target->substr(prefix.size()));

  std::wstring tmp;
  Handle h(create_temporary(*target, tmp));
  if (!h.ok()) {
    const DWORD e = GetLastError();
    if (exists && e == ERROR_ACCESS_DENIED)
      return rewrite_in_place(*target, bytes, lead_fill, max_length, why);
    return failed(why, error_text(e));
  }
  const bool written = write_all(h.get(), bytes) && FlushFileBuffers(h.get()) != 0;
  const bool closed = h.close();
  // ReplaceFileW keeps the old file's access rights and attributes. Where it cannot (some
  // network drives), or it gave up halfway with the old file already gone, the plain move
  // puts the new contents in place. Either leaves the old or the new contents, never a mix.
  bool moved = false;
  if (written && closed) {
    if (exists)
      moved = ReplaceFileW(target->c_str(), tmp.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                           nullptr, nullptr) != 0;
    if (!moved)
      moved = MoveFileExW(tmp.c_str(), target->c_str(),
                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
  }
  if (!moved) {
    const DWORD e = GetLastError();
    DeleteFileW(tmp.c_str());
    return failed(why, error_text(e));
  }
  return true;
}

std::string unfit_output(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(wide(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return "";
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return translated(kLinkInTheWay);
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return translated(kNotARegularFile);
  return "";
}

namespace {

// The volume and index that tell a file apart, or nothing.
std::optional<std::pair<DWORD, std::uint64_t>> file_identity(const std::string& path) {
  Handle h(CreateFileW(wide(path).c_str(), 0,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  BY_HANDLE_FILE_INFORMATION info;
  if (!h.ok() || GetFileInformationByHandle(h.get(), &info) == 0) return std::nullopt;
  return std::pair(info.dwVolumeSerialNumber,
                   (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow);
}

// A C stream over a new handle; closes the handle when it cannot make one.
std::FILE* stream_of(HANDLE h) {
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), 0);
  if (fd < 0) {
    CloseHandle(h);
    return nullptr;
  }
  std::FILE* f = _fdopen(fd, "wb");
  if (f == nullptr) _close(fd);
  return f;
}

// The folder `dir` itself, never a link in its place.
bool plain_folder(const std::wstring& dir) {
  const DWORD attributes = GetFileAttributesW(dir.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
         (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
}

} // namespace

bool same_file(const std::string& a, const std::string& b) {
  const auto ia = file_identity(a);
  return ia && ia == file_identity(b);
}

std::FILE* open_replacing_file(const std::string& path) {
  const std::wstring name = wide(path);
  std::wstring tmp;
  const HANDLE h = create_temporary(name, tmp);
  if (h == INVALID_HANDLE_VALUE) return nullptr;
  // The handle was opened without sharing deletion, so the new name is taken while open: the
  // move comes first, through a second handle's right to be renamed, by name here.
  CloseHandle(h);
  if (MoveFileExW(tmp.c_str(), name.c_str(), MOVEFILE_REPLACE_EXISTING) == 0) {
    DeleteFileW(tmp.c_str());
    return nullptr;
  }
  const HANDLE again = CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                   TRUNCATE_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  return again == INVALID_HANDLE_VALUE ? nullptr : stream_of(again);
}

std::FILE* create_file_in(const std::string& dir, const std::string& name) {
  const std::wstring folder = wide(dir);
  if (!plain_folder(folder)) return nullptr;
  const HANDLE h =
      CreateFileW((folder + L"\\" + wide(name)).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                  CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD e = GetLastError();
    errno = e == ERROR_FILE_EXISTS || e == ERROR_ALREADY_EXISTS ? EEXIST : EACCES;
    return nullptr;
  }
  return stream_of(h);
}

std::vector<FileEntry> regular_files_in(const std::string& dir) {
  std::vector<FileEntry> out;
  const std::wstring folder = wide(dir);
  if (!plain_folder(folder)) return out;
  WIN32_FIND_DATAW found;
  const HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return out;
  do {
    if ((found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0)
      continue;
    out.push_back(
        {utf8(found.cFileName), (std::uintmax_t{found.nFileSizeHigh} << 32) | found.nFileSizeLow});
  } while (FindNextFileW(find, &found) != 0);
  FindClose(find);
  return out;
}

bool remove_file_in(const std::string& dir, const std::string& name) {
  const std::wstring folder = wide(dir);
  if (!plain_folder(folder)) return false;
  const std::wstring file = folder + L"\\" + wide(name);
  const DWORD attributes = GetFileAttributesW(file.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES ||
      (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0)
    return false;
  return DeleteFileW(file.c_str()) != 0;
}

bool make_directories(const std::string& path) {
  const std::wstring name = wide(path);
  const DWORD attributes = GetFileAttributesW(name.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  const auto end = name.find_last_not_of(L"\\/");
  const auto slash =
      end == std::wstring::npos ? std::wstring::npos : name.find_last_of(L"\\/", end);
  // "C:\" and "\\server\share" need no making.
  if (slash != std::wstring::npos && slash > 0 && name[slash - 1] != L':' &&
      !make_directories(utf8(std::wstring_view(name).substr(0, slash))))
    return false;
  if (CreateDirectoryW(name.c_str(), nullptr) == 0 && GetLastError() != ERROR_ALREADY_EXISTS)
    return false;
  const DWORD made = GetFileAttributesW(name.c_str());
  return made != INVALID_FILE_ATTRIBUTES && (made & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Windows raises no signal when the reader of a pipe goes away: a write just fails.
void ignore_broken_pipes() {}

std::string working_directory() {
  const DWORD n = GetCurrentDirectoryW(0, nullptr);
  if (n == 0) return ".";
  std::wstring buf(n, L'\0');
  const DWORD got = GetCurrentDirectoryW(n, buf.data());
  if (got == 0 || got >= n) return ".";
  buf.resize(got);
  return utf8(buf);
}

namespace {

// The program's own folder with its final backslash; "" when Windows does not say.
std::wstring program_folder() {
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (n == 0) return L"";
    if (n < name.size()) {
      name.resize(n);
      return prefix_of(name);
    }
    name.resize(name.size() * 2);
  }
}

// Portable mode: a portable.txt beside the program keeps the player's files beside it too
// (a game on a USB stick).
bool portable() {
  const std::wstring folder = program_folder();
  if (folder.empty()) return false;
  const DWORD a = GetFileAttributesW((folder + L"portable.txt").c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The program's folder without its final backslash, for portable mode's files.
std::string portable_directory() {
  const std::wstring folder = program_folder();
  return utf8(std::wstring_view(folder).substr(0, folder.size() - 1));
}

} // namespace

// A double-click starts the game in its own folder, a shortcut or a command prompt maybe
// elsewhere: the files are found from the program's own name.
std::string assets_directory() {
  return utf8(program_folder()) + "data";
}

namespace {

// The game's folder in a known folder, through the known-folder API rather than the APPDATA
// or LOCALAPPDATA variables: they hold whatever a parent process left there, or nothing.
std::string known_folder_directory(REFKNOWNFOLDERID id) {
  PWSTR folder = nullptr;
  std::string dir;
  if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &folder)) && folder != nullptr &&
      folder[0] != L'\0')
    dir = utf8(folder) + "\\Tulmerok";
  CoTaskMemFree(folder);
  return dir;
}

} // namespace

std::string config_directory() {
  return portable() ? portable_directory() : known_folder_directory(FOLDERID_RoamingAppData);
}

std::string state_directory() {
  return portable() ? portable_directory() : known_folder_directory(FOLDERID_LocalAppData);
}

std::string enter_save_directory() {
  const std::wstring started_in = wide(working_directory()) + L"\\";
  if (portable()) {
    const std::wstring folder = program_folder();
    if (!folder.empty() && SetCurrentDirectoryW(folder.c_str()) == 0)
      return formatted("cannot save in %s", utf8(folder).c_str());
    return "";
  }
  const std::string dir = known_folder_directory(FOLDERID_SavedGames);
  if (dir.empty()) return "";
  const std::wstring wdir = wide(dir);
  if (!make_directories(dir) || SetCurrentDirectoryW(wdir.c_str()) == 0)
    return formatted("cannot save in %s", dir.c_str());
  // An earlier zip kept save.txt where the game was started or beside the program: moved
  // here once, never over a save that is here already (moving fails then); copied when the
  // old folder keeps it (Program Files).
  const std::wstring save = wdir + L"\\save.txt";
  for (const std::wstring& folder : {started_in, program_folder()}) {
    if (GetFileAttributesW(save.c_str()) != INVALID_FILE_ATTRIBUTES) break;
    if (folder.empty()) continue;
    const std::wstring old = folder + L"save.txt";
    const DWORD a = GetFileAttributesW(old.c_str());
    if (a == INVALID_FILE_ATTRIBUTES || (a & FILE_ATTRIBUTE_DIRECTORY) != 0) continue;
    if (MoveFileExW(old.c_str(), save.c_str(), MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH) == 0)
      CopyFileW(old.c_str(), save.c_str(), TRUE);
  }
  return "";
}

// Standard output of a program of the window subsystem is a file or a pipe only when its
// starter made it one; written as it comes.
LineWritten write_line_at_once(std::string_view line) {
  if (std::fwrite(line.data(), 1, line.size(), stdout) != line.size() ||
      std::fputc('\n', stdout) == EOF || std::fflush(stdout) != 0)
    return LineWritten::gone;
  return LineWritten::yes;
}

// A program of the window subsystem has nowhere its libraries would print to.
QuietStandardError::QuietStandardError() = default;
QuietStandardError::~QuietStandardError() = default;

// Windows' access rights are asked of the folder by making a file in it, which is what a
// save does.
WriteProblem write_problem(const std::string& path) {
  const std::wstring name = wide(path);
  const DWORD attributes = GetFileAttributesW(name.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return WriteProblem::not_a_file;
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) return WriteProblem::write_protected;
    Handle h(CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!h.ok() && GetLastError() == ERROR_ACCESS_DENIED) return WriteProblem::write_protected;
  }
  std::wstring probe;
  Handle h(create_temporary(name, probe));
  if (!h.ok()) return WriteProblem::folder_not_writable;
  h.close();
  DeleteFileW(probe.c_str());
  return WriteProblem::unknown;
}

const std::string_view kLineEnd = "\r\n";

} // namespace tulmerok::os
