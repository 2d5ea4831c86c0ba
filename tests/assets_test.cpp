// The asset set: every file the game reads is there, of its kind, and within the sizes
// that keep every random range of the rules non-empty and every sound inside its pause.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "play/sekiller.h"

namespace tulmerok {
namespace {

std::string yol(std::string_view name) {
  return std::string(TULMEROK_ASSETS) + "/" + std::string(name);
}

std::string bas(std::string_view name, std::size_t n) {
  std::ifstream f(yol(name), std::ios::binary);
  std::string s(n, '\0');
  f.read(s.data(), static_cast<std::streamsize>(n));
  s.resize(static_cast<std::size_t>(f.gcount()));
  return s;
}

Olcu olcu(Img img) {
  SDL_Surface* s = IMG_Load(yol(fayl_adi(img)).c_str());
  if (s == nullptr) return {};
  Olcu o{s->w, s->h};
  SDL_FreeSurface(s);
  return o;
}

TEST(Assets, EveryImageIsThereOfItsKind) {
  for (std::size_t n = 0; n < kImgCount; ++n) {
    const std::string_view name = fayl_adi(img_at(n));
    const std::string head = bas(name, 32);
    ASSERT_GE(head.size(), 26U) << name << " is missing or short";
    if (name.ends_with(".jpg")) {
      EXPECT_EQ(head.substr(0, 3), "\xFF\xD8\xFF") << name << " is not a JPEG";
    } else {
      EXPECT_EQ(head.substr(1, 3), "PNG") << name;
      // IHDR colour type 6: RGBA, so sprites blend by their alpha channel.
      EXPECT_EQ(static_cast<int>(head[25]), 6) << name << " has no alpha channel";
    }
    EXPECT_GT(olcu(img_at(n)).w, 0) << name << " does not decode";
  }
}

TEST(Assets, SizesKeepTheRulesRangesNonEmpty) {
  const Eded T = olcu(Img::bell).h;
  const Olcu heart = olcu(Img::heart);
  EXPECT_LE(heart.w, 200);
  EXPECT_LE(heart.h, 150);
  EXPECT_LE(2 * heart.h, 300 - T);
  EXPECT_LE(olcu(Img::evil).w + olcu(Img::virus).w + olcu(Img::mescid).w, 800);
  for (Img v : kMasinlar) EXPECT_LE(T + olcu(Img::mescid).h + olcu(v).h, 400) << fayl_adi(v);
  const Olcu but = olcu(Img::bb_but);
  for (Img b : {Img::b_but, Img::br_but, Img::r_but, Img::bg_but, Img::g_but})
    EXPECT_EQ(olcu(b), but) << fayl_adi(b);
  const Olcu fon = olcu(Img::fon);
  EXPECT_GE(fon.w, 1000);           // centred on the play screen, it covers the window's width
  EXPECT_GE(fon.h, 100 * 19 + 600); // and every level's rows down to level 19
  EXPECT_EQ(olcu(Img::meg), (Olcu{800, 600}));
}

class SoundTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_EQ(Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024), 0) << Mix_GetError();
  }
  static void TearDownTestSuite() {
    Mix_CloseAudio();
    SDL_Quit();
  }
  // Seconds of a decoded sound.
  static double uzunluq(const char* name) {
    Mix_Chunk* c = Mix_LoadWAV(yol(name).c_str());
    if (c == nullptr) return -1;
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    const double s =
        static_cast<double>(c->alen) / (freq * channels * (SDL_AUDIO_BITSIZE(format) / 8));
    Mix_FreeChunk(c);
    return s;
  }
};

TEST_F(SoundTest, EverySoundDecodesAndFitsItsPause) {
  // The game cuts each effect off when its pause ends.
  const std::map<const char*, std::pair<double, double>> limits = {
      {"crash.wav", {0.03, 0.15}}, {"punch.wav", {0.03, 0.15}}, {"bite.wav", {0.03, 0.15}},
      {"cry.wav", {0.1, 0.35}},    {"laugh.wav", {0.1, 0.35}},  {"horn.wav", {0.2, 0.55}},
      {"tada.wav", {0.6, 1.3}},    {"win.wav", {2.0, 6.0}},     {"fail.wav", {2.0, 7.0}},
      {"selvan.wav", {15.5, 20.0}}};
  for (const auto& [name, range] : limits) {
    const double s = uzunluq(name);
    EXPECT_GE(s, range.first) << name;
    EXPECT_LE(s, range.second) << name;
    const std::string head = bas(name, 16);
    EXPECT_EQ(head.substr(0, 4), "RIFF") << name;
  }
}

} // namespace
} // namespace tulmerok
