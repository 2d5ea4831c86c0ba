/*
 * Passes the arguments after the program's name to replay_main, with the standard streams.
 */
#include <iostream>

#include "tools/replay/replay.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  return tulmerok::replay_main(std::vector<std::string>(argv + 1, argv + argc), std::cout,
                               std::cerr);
}
