// A command line of long options ("--name", "--name VALUE", "--name=VALUE") read by the C
// library's getopt_long (glibc, mingw-w64's CRT, musl in the browser), which prints nothing:
// each program says what went wrong in its own words.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace tulmerok::os {

struct LongOption {
  const char* name; // without its "--"
  bool takes_value;
};

// One argument read: an option of the list with its value, an operand (what is not an
// option: a file name, "-", ""), or what ends the reading: an option that is not on the list
// (also an abbreviation, which getopt_long would take, a value given to an option that takes
// none, "--" and every short option) or an option missing its value.
struct OptionRead {
  enum class Kind { option, operand, unknown, missing_value } kind;
  std::size_t option = 0; // its place in the list: for option and missing_value
  std::string text;       // the argument as given: the operand, the unknown option
  std::string value;      // the option's value
};

// `args` without the program's name, in their order; the last one read is the first unknown
// option or option missing its value, if any.
std::vector<OptionRead> read_long_options(const std::vector<std::string>& args,
                                          std::span<const LongOption> options);

} // namespace tulmerok::os
