// Images and sounds a decoder would take without a word though they are cut short, and many
// large images that together would take gigabytes: all refused at start-up, each with a
// reason, on every platform (the checks are the game's own, not the decoders').
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "app/wav_check.h"
#include "draw/draw_cache.h"
#include "draw/pen.h"
#include "tests/temp_dir.h"

namespace tulmerok {
namespace {

namespace fs = std::filesystem;

std::string asset(const char* name) {
  std::ifstream in(std::string(TULMEROK_ASSETS) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Spoil {
  const char* name;
  std::function<std::string(const std::string&)> make;
  bool whole; // still a whole file afterwards
};

const Spoil kSpoils[] = {
    {"as_shipped", [](const std::string& b) { return b; }, true},
    {"cut_in_half", [](const std::string& b) { return b.substr(0, b.size() / 2); }, false},
    {"cut_to_200_bytes", [](const std::string& b) { return b.substr(0, 200); }, false},
    {"last_byte_gone", [](const std::string& b) { return b.substr(0, b.size() - 1); }, false},
    {"with_bytes_after_it", [](const std::string& b) { return b + std::string(7, '\0'); }, true},
};

TEST(DamagedJpeg, ACutPictureIsTold) {
  for (const char* file : {"fon.jpg", "meg.jpg"})
    for (const Spoil& s : kSpoils) {
      const std::string why = jpeg_damage(s.make(asset(file)));
      EXPECT_EQ(why.empty(), s.whole) << file << " " << s.name << ": " << why;
    }
  // Only its segments before the picture's data.
  const std::string fon = asset("fon.jpg");
  EXPECT_EQ(jpeg_damage(fon.substr(0, fon.find("\xff\xda") + 2)),
            "the file ends before its picture does");
}

TEST(DamagedWav, ACutOrWrongSoundIsTold) {
  for (const char* file : {"selvan.wav", "crash.wav"})
    for (const Spoil& s : kSpoils) {
      const std::string why = wav_damage(s.make(asset(file)));
      EXPECT_EQ(why.empty(), s.whole) << file << " " << s.name << ": " << why;
    }
  // The browser build's sounds: Ogg Vorbis under the WAV names (oggenc, as the web build).
  test::TempDir dir("tulmerok-ogg");
  const std::string command = "oggenc --quiet --quality=2 --serial=1 -o crash.ogg '" +
                              std::string(TULMEROK_ASSETS) + "/crash.wav'";
  if (std::system(command.c_str()) == 0) {
    std::ifstream in("crash.ogg", std::ios::binary);
    const std::string ogg{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    for (const Spoil& s : kSpoils) {
      if (std::string_view(s.name) == "with_bytes_after_it") continue; // not a page
      const std::string why = wav_damage(s.make(ogg));
      EXPECT_EQ(why.empty(), s.whole) << "crash.ogg " << s.name << ": " << why;
    }
  } else {
    ADD_FAILURE() << "oggenc (vorbis-tools) is needed, as for the browser build";
  }
  const std::string crash = asset("crash.wav");
  struct Case {
    const char* name;
    std::string bytes;
    const char* says;
  };
  std::string float_format = crash;
  float_format[20] = 3;
  std::string no_samples = crash.substr(0, 44);
  no_samples[40] = no_samples[41] = no_samples[42] = no_samples[43] = 0;
  no_samples[4] = 36;
  no_samples[5] = no_samples[6] = no_samples[7] = 0;
  const Case cases[] = {
      {"bare_header", crash.substr(0, 44), "the file ends before its sound does"},
      {"no_samples", no_samples, "the sound has no samples"},
      {"not_a_wav", "RIFX" + crash.substr(4), "not a WAV sound"},
      {"float_samples", float_format, "not a PCM sound of 1 or 2 channels of 8 or 16 bits"},
  };
  for (const Case& c : cases) EXPECT_EQ(wav_damage(c.bytes), c.says) << c.name;
}

// Play images of the largest side the game takes, each well within it: the fourth one
// past the budget is refused before it is decoded, naming it.
TEST(ImageBudget, ManyLargeImagesAreRefusedBeforeTheyAreDecoded) {
  test::TempDir dir("tulmerok-budget");
  for (const auto& e : fs::directory_iterator(TULMEROK_ASSETS))
    if (e.path().extension() == ".png" || e.path().extension() == ".jpg")
      fs::copy_file(e.path(), dir.path() / e.path().filename());
  SDL_Surface* big = SDL_CreateRGBSurfaceWithFormat(0, 4096, 4096, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(big, nullptr);
  SDL_FillRect(big, nullptr, SDL_MapRGBA(big->format, 10, 200, 30, 255));
  const char* large[] = {"virus.png", "virus2.png", "evil.png", "heart.png", "atm.png"};
  for (const char* name : large) ASSERT_EQ(IMG_SavePNG(big, (dir.path() / name).c_str()), 0);
  SDL_FreeSurface(big);
  SurfacePtr screen = screen_surface();
  Pen pen(screen.get(), dir.path().string());
  try {
    (void)pen.game_sizes();
    FAIL() << "five images of 4096 x 4096 were taken";
  } catch (const AssetError& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("the images would take more than 256 MB decoded"), std::string::npos)
        << what;
    EXPECT_EQ(what.rfind("cannot use '", 0), 0U) << what;
  }
}

} // namespace
} // namespace tulmerok
