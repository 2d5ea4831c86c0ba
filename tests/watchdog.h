// For calls that must never block: run in a gtest death-test child under a watchdog, a call
// that hangs fails its test (killed by SIGALRM) instead of hanging the whole run.
//
//   EXPECT_EXIT(finish_in_time([&] { return davam(path) == kDefaultRecord; }),
//               ::testing::ExitedWithCode(0), "");
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <functional>

namespace tulmerok::test {

// Only a call that hangs waits this long; a passing one returns at once.
inline constexpr unsigned kWatchdogSeconds = 30;

// Exits the child with 0 when `body` returns true, 1 when false.
[[noreturn]] inline void finish_in_time(const std::function<bool()>& body) {
  ::alarm(kWatchdogSeconds);
  const bool ok = body();
  std::_Exit(ok ? 0 : 1);
}

} // namespace tulmerok::test
