// Windows: a program of the window subsystem has no console, so the reason for a failed
// start is shown in a message box as well, and so is an answer to its command line when
// no console is there to take it.
#include "app/failed_start.h"

#include <SDL.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "os/windows_text.h"

namespace tulmerok {

namespace {

// The tests read a box's text here.
void log_box(const std::string& text) {
  if (const char* log = std::getenv("TULMEROK_ERROR_BOX_LOG"); log != nullptr && log[0] != '\0') {
    if (std::FILE* f = std::fopen(log, "ab")) {
      std::fputs(text.c_str(), f);
      std::fclose(f);
    }
  }
}

// Whether the starter gave the process somewhere to write (a file, a pipe, a console).
bool has_output(DWORD which) {
  const HANDLE h = GetStdHandle(which);
  return h != nullptr && h != INVALID_HANDLE_VALUE && GetFileType(h) != FILE_TYPE_UNKNOWN;
}

// Writes `text` to the console of the process that started this one, when there is one.
bool write_to_parent_console(const std::string& text) {
  if (AttachConsole(ATTACH_PARENT_PROCESS) == 0) return false;
  const HANDLE con = CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 nullptr, OPEN_EXISTING, 0, nullptr);
  bool written = false;
  if (con != INVALID_HANDLE_VALUE) {
    std::string crlf;
    for (const char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    // The prompt was printed before the game's text: a line end first keeps them apart.
    const std::wstring w = os::wide("\r\n" + crlf);
    DWORD n = 0;
    written = WriteConsoleW(con, w.data(), static_cast<DWORD>(w.size()), &n, nullptr) != 0;
    CloseHandle(con);
  }
  FreeConsole();
  return written;
}

} // namespace

void show_failed_start(const std::string& line) {
  log_box(line + "\n");
  // Shown also when SDL could not start: the box needs no video subsystem.
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Tulmerok", line.c_str(), nullptr);
}

void show_answer(const std::string& text, bool error) {
  if (has_output(error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE)) {
    std::fputs(text.c_str(), error ? stderr : stdout);
    std::fflush(error ? stderr : stdout);
    return;
  }
  if (write_to_parent_console(text)) return;
  log_box(text);
  MessageBoxW(nullptr, os::wide(text).c_str(), L"Tulmerok",
              MB_OK | (error ? MB_ICONERROR : MB_ICONINFORMATION));
}

} // namespace tulmerok
