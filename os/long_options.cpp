#include "os/long_options.h"

#include <getopt.h>

#include <cstring>
#include <string_view>

namespace tulmerok::os {

std::vector<OptionRead> read_long_options(const std::vector<std::string>& args,
                                          std::span<const LongOption> options) {
  // getopt_long's values are the options' places, past every character a short option has.
  constexpr int kFirst = 256;
  std::vector<option> table;
  table.reserve(options.size() + 1);
  for (std::size_t n = 0; n < options.size(); ++n)
    table.push_back({options[n].name, options[n].takes_value ? required_argument : no_argument,
                     nullptr, kFirst + static_cast<int>(n)});
  table.push_back({nullptr, 0, nullptr, 0});
  // Copies it may reorder; "+": in order, stopping at an operand; ":": a missing value is
  // told apart.
  std::vector<std::string> copies{"tulmerok"};
  copies.insert(copies.end(), args.begin(), args.end());
  std::vector<char*> argv;
  argv.reserve(copies.size() + 1);
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(copies.size());

  std::vector<OptionRead> out;
  opterr = 0;
  optind = 0; // begin anew (glibc, mingw-w64 and musl alike)
  while (true) {
    const int at = optind == 0 ? 1 : optind;
    const int code = getopt_long(argc, argv.data(), "+:", table.data(), nullptr);
    const std::string given = at < argc ? copies[static_cast<std::size_t>(at)] : std::string();
    if (code == -1) {
      if (at >= argc) break;
      if (given == "--") {
        out.push_back({OptionRead::Kind::unknown, 0, given, {}});
        break;
      }
      out.push_back({OptionRead::Kind::operand, 0, given, {}});
      optind = at + 1;
      continue;
    }
    const std::size_t n = static_cast<std::size_t>(code - kFirst);
    const bool listed = code >= kFirst && n < options.size();
    // getopt_long takes an abbreviation; only the whole name is the option.
    const std::string_view name = std::string_view(given).substr(0, given.find('='));
    if (code == ':' && optopt >= kFirst) {
      const auto m = static_cast<std::size_t>(optopt - kFirst);
      // mingw-w64 says a value given to an option that takes none so too.
      out.push_back(options[m].takes_value && name == std::string("--") + options[m].name
                        ? OptionRead{OptionRead::Kind::missing_value, m, given, {}}
                        : OptionRead{OptionRead::Kind::unknown, 0, given, {}});
      break;
    }
    if (!listed || name != std::string("--") + options[n].name) {
      out.push_back({OptionRead::Kind::unknown, 0, given, {}});
      break;
    }
    out.push_back({OptionRead::Kind::option, n, given, optarg != nullptr ? optarg : ""});
  }
  return out;
}

} // namespace tulmerok::os
