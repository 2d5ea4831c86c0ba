// tulmerok-replay: runs the play screen's rules headless from a scenario file and writes
// the state after every frame as JSON Lines.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace tulmerok {

// Exit status 0 when the scenario ran, 2 for a bad scenario or argument (one line on `err`).
int replay_main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace tulmerok
