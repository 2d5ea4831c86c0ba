// `button` called the way the screens call it: once per frame, against a scripted pointer,
// with what it drew read back from the pen's journal. What its action does is the screens'
// (ekran_test.cpp): the button gives the action and knows nothing of save.txt.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/pen_log.h"
#include "tests/scripted_host.h"
#include "tests/temp_dir.h"

namespace tulmerok::test {
namespace {

namespace fs = std::filesystem;

bool save_exists() {
  return fs::exists("save.txt");
}

class buttonTest : public ::testing::Test {
protected:
  void SetUp() override { h.pen().watch(&log); }

  ButtonSpec spec_for(int action, Int w = 128, Int hh = 50) const {
    return {"Başla", 136, 350, w, hh, Img::b_but, Img::bb_but, static_cast<Action>(action)};
  }
  std::optional<Action> press(const ButtonSpec& d, Mouse f) {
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
      EXPECT_EQ(*next, Action::start_play);
    } else {
      EXPECT_EQ(pen_log.size(), 2U);
    }
  }
}

TEST_F(buttonTest, OnlyTheLeftButtonActs) {
  const Mouse others[] = {{200, 375, false, true, false}, {200, 375, false, false, true}};
  for (int action : {0, 1, 2, 3}) {
    for (const Mouse& f : others) {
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

// Each of the four codes is given back as its action, and no other code acts; the codes that
// hand over end the frame before the label. Only the pointer and the mouse buttons count:
// save.txt is neither written nor read, whatever the action.
TEST_F(buttonTest, ActionCodes) {
  struct Case {
    int action;
    std::optional<Action> fired;
    bool labelled;
  };
  const Case cases[] = {
      {0, Action::end_program, false}, {1, Action::start_play, false},
      {2, Action::save_record, true},  {3, Action::resume_saved, false},
      {4, std::nullopt, true},         {-1, std::nullopt, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("code " + std::to_string(c.action));
    EXPECT_EQ(press(spec_for(c.action), {200, 375, true}), c.fired);
    EXPECT_FALSE(save_exists());
    ASSERT_FALSE(pen_log.empty());
    EXPECT_EQ(pen_log[0], "sekil bb_but.png 136 350");
    EXPECT_EQ(pen_log.size(), c.labelled ? 2U : 1U);
  }
}

// Holding "Saxla" is not a click: its action fires again in every frame it is held (the
// level screen writes save.txt each time), and not once the pointer leaves it.
TEST_F(buttonTest, ActsInEveryFrameItIsHeld) {
  for (int frame_count = 0; frame_count < 3; ++frame_count)
    EXPECT_EQ(press(spec_for(2), {200, 375, true}), Action::save_record) << "frame " << frame_count;
  EXPECT_FALSE(press(spec_for(2), {136, 375, true}).has_value());
}

} // namespace
} // namespace tulmerok::test
