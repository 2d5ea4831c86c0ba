// save.txt lives in the working directory: a test that saves or continues runs in an empty
// temporary one of its own, removed afterwards.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <system_error>

namespace tulmerok::test {

class TempDir {
public:
  explicit TempDir(const std::string& prefix = "tulmerok")
      : previous_(std::filesystem::current_path()) {
    std::string tmpl = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp");
    dir_ = tmpl;
    std::filesystem::current_path(dir_);
  }
  ~TempDir() {
    std::filesystem::current_path(previous_);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  [[nodiscard]] const std::filesystem::path& path() const { return dir_; }

private:
  std::filesystem::path previous_;
  std::filesystem::path dir_;
};

// The whole of save.txt in the working directory ("" when there is none).
inline std::string save_text() {
  std::ifstream f("save.txt", std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

} // namespace tulmerok::test
