// `button` called the way the screens call it: once per frame, against a scripted pointer,
// with what it drew read back from the pen's journal.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "save/progress.h"
#include "tests/pen_log.h"
#include "tests/scripted_host.h"
#include "tests/temp_dir.h"

namespace tulmerok::test {
namespace {

namespace fs = std::filesystem;

bool save_exists() {
  return fs::exists("save.txt");
}

void write_save(const std::string& s) {
  std::ofstream("save.txt", std::ios::binary) << s;
}

class buttonTest : public ::testing::Test {
protected:
  void SetUp() override { h.pen().watch(&log); }

  ButtonSpec spec_for(int action, Int w = 128, Int hh = 50) const {
    return {"Başla", 136, 350, w, hh, Img::b_but, Img::bb_but, static_cast<Action>(action), &veri};
  }
  std::optional<Ekran> press(const ButtonSpec& d, Mouse f) {
    pen_log.clear();
    h.mouse = f;
    return button(h, d);
  }
  std::string label_line(Int x, Int y) {
    return "yazi Başla " + std::to_string(x) + " " + std::to_string(y);
  }

  ScriptedHost h;
  PenLog log;
  std::vector<std::string>& pen_log = log.lines;
  Veri veri{9, 10, 4, 10, 3, 17, 2, 35, 0};
  TempDir temp_dir;
};

// The area is open on all four sides: (136, 350) itself and column 264 / row 400 are out.
TEST_F(buttonTest, PointerAreaIsStrictOnEverySide) {
  struct Case {
    int x, y;
    bool hovered;
  };
  const Case cases[] = {
      {136, 375, false}, {137, 375, true}, {263, 375, true},  {264, 375, false},
      {200, 350, false}, {200, 351, true}, {200, 399, true},  {200, 400, false},
      {137, 351, true},  {263, 399, true}, {136, 350, false}, {264, 400, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    const auto next = press(spec_for(1), {c.x, c.y, true});
    ASSERT_FALSE(pen_log.empty());
    EXPECT_EQ(pen_log[0], c.hovered ? "sekil bb_but.png 136 350" : "sekil b_but.png 136 350");
    ASSERT_EQ(next.has_value(), c.hovered);
    if (c.hovered) {
      // A hand-over ends the frame at once: the label is never drawn.
      EXPECT_EQ(pen_log.size(), 1U);
      ASSERT_TRUE(std::holds_alternative<OyunEkrani>(*next));
      EXPECT_EQ(std::get<OyunEkrani>(*next).veri, veri);
    } else {
      EXPECT_EQ(pen_log.size(), 2U);
    }
  }
}

TEST_F(buttonTest, OnlyTheLeftButtonActs) {
  const Mouse diger[] = {{200, 375, false, true, false}, {200, 375, false, false, true}};
  for (int action : {0, 1, 2, 3}) {
    for (const Mouse& f : diger) {
      SCOPED_TRACE("code " + std::to_string(action) + (f.middle ? " middle" : " right"));
      EXPECT_FALSE(press(spec_for(action), f).has_value());
      ASSERT_EQ(pen_log.size(), 2U);
      EXPECT_EQ(pen_log[0], "sekil bb_but.png 136 350");
      EXPECT_FALSE(save_exists());
    }
  }
}

// The label's box is centred on (x + w/2, y + h/2) with the fractions dropped, then moved
// up and left by half its size, remainders dropped. A 60 x 28 label on the 136, 350,
// 128 x 50 button lands at (170, 361); the real font gives its own size, so the centre is
// what is pinned down here.
TEST_F(buttonTest, LabelIsCentredWithFractionsDropped) {
  const Size t = h.pen().text_size(Font::srift2, "Başla", kWhite);
  ASSERT_GT(t.w, 0);
  struct Case {
    Int w, hh, cx, cy;
  };
  const Case cases[] = {
      {128, 50, 200, 375},
      {129, 50, 200, 375}, // 200.5
      {128, 51, 200, 375}, // 375.5
      {130, 52, 201, 376},
      {20, 10, 146, 355}, // narrower than the label: it reaches past both sides
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.hh));
    for (const bool hovered : {false, true}) {
      press(spec_for(1, c.w, c.hh), {hovered ? 140 : 0, hovered ? 355 : 0, false});
      ASSERT_EQ(pen_log.size(), 2U);
      EXPECT_EQ(pen_log[1], label_line(c.cx - t.w / 2, c.cy - t.h / 2));
    }
  }
}

TEST_F(buttonTest, ActionCodes) {
  const Veri oxunan{7, 8, 1, 20, 4, 3, 12, 900, 600};
  struct Case {
    int action;
    const char* evvelki_save; // nullptr: no save.txt
    enum { yox, cixis, oyun } netice;
    Veri oyun_verisi;
    const char* sonraki_save;
    bool etiket;
  };
  const Case cases[] = {
      {0, nullptr, Case::cixis, {}, nullptr, false},
      {0, "1-2-3-4-5-6-7-8-9-", Case::cixis, {}, "1-2-3-4-5-6-7-8-9-", false},
      {1, nullptr, Case::oyun, veri, nullptr, false},
      {2, nullptr, Case::yox, {}, "9-10-4-10-3-17-2-35-0-", true},
      {2, "1-2-3-4-5-6-7-8-9-", Case::yox, {}, "9-10-4-10-3-17-2-35-0-", true},
      {3, "7-8-1-20-4-3-12-900-600-", Case::oyun, oxunan, "7-8-1-20-4-3-12-900-600-", false},
      {3, nullptr, Case::oyun, kDefaultRecord, nullptr, false},
      {4, nullptr, Case::yox, {}, nullptr, true},
      {-1, "1-2-3-4-5-6-7-8-9-", Case::yox, {}, "1-2-3-4-5-6-7-8-9-", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("code " + std::to_string(c.action) + (c.evvelki_save ? " with save" : ""));
    fs::remove("save.txt");
    if (c.evvelki_save != nullptr) write_save(c.evvelki_save);
    const auto next = press(spec_for(c.action), {200, 375, true});
    switch (c.netice) {
    case Case::yox:
      EXPECT_FALSE(next.has_value());
      break;
    case Case::cixis:
      ASSERT_TRUE(next.has_value());
      EXPECT_TRUE(std::holds_alternative<ProgramEnd>(*next));
      break;
    case Case::oyun:
      ASSERT_TRUE(next.has_value());
      ASSERT_TRUE(std::holds_alternative<OyunEkrani>(*next));
      EXPECT_EQ(std::get<OyunEkrani>(*next).veri, c.oyun_verisi);
      break;
    }
    if (c.sonraki_save == nullptr) {
      EXPECT_FALSE(save_exists());
    } else {
      EXPECT_EQ(save_text(), c.sonraki_save);
    }
    ASSERT_FALSE(pen_log.empty());
    EXPECT_EQ(pen_log[0], "sekil bb_but.png 136 350");
    EXPECT_EQ(pen_log.size(), c.etiket ? 2U : 1U);
  }
}

// Holding "Saxla" is not a click: the file is written again in every frame it is held.
TEST_F(buttonTest, SaveIsWrittenInEveryFrameItIsHeld) {
  for (int kadr = 0; kadr < 3; ++kadr) {
    fs::remove("save.txt");
    EXPECT_FALSE(press(spec_for(2), {200, 375, true}).has_value());
    EXPECT_EQ(save_text(), "9-10-4-10-3-17-2-35-0-") << "frame " << kadr;
  }
  fs::remove("save.txt");
  press(spec_for(2), {136, 375, true});
  EXPECT_FALSE(save_exists());
}

} // namespace
} // namespace tulmerok::test
