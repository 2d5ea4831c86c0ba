// Writes down what a pen draws, one line per operation ("sekil bb_but.png 120 356").
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "draw/pen.h"

namespace tulmerok {

class PenLog : public PenObserver {
public:
  // Grows in call order and is never emptied here; a test that looks at one frame at a time clears
  // it itself.
  std::vector<std::string> lines;

  void filled(Color r) override {
    lines.push_back("doldur " + std::to_string(r.r) + " " + std::to_string(r.g) + " " +
                    std::to_string(r.b));
  }
  void drew_image(Img img, Int x, Int y) override {
    lines.push_back("sekil " + std::string(file_name(img)) + " " + std::to_string(x) + " " +
                    std::to_string(y));
  }
  // The text goes in unquoted, blanks included, so read x and y from the end of the line.
  void drew_text(std::string_view s, Int x, Int y) override {
    lines.push_back("yazi " + std::string(s) + " " + std::to_string(x) + " " + std::to_string(y));
  }
  // Only the place arrives, so different messages at one spot give equal lines.
  void drew_message(Int x, Int y) override {
    lines.push_back("mesaj " + std::to_string(x) + " " + std::to_string(y));
  }
};

} // namespace tulmerok
