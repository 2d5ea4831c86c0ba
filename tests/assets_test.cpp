// The asset set: every file the game reads is there, of its kind, and within the sizes
// that keep every random range of the rules non-empty and every sound inside its pause.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "play/sekiller.h"

namespace tulmerok {
namespace {

std::string asset_path(std::string_view name) {
  return std::string(TULMEROK_ASSETS) + "/" + std::string(name);
}

std::string first_bytes(std::string_view name, std::size_t n) {
  std::ifstream f(asset_path(name), std::ios::binary);
  std::string s(n, '\0');
  f.read(s.data(), static_cast<std::streamsize>(n));
  s.resize(static_cast<std::size_t>(f.gcount()));
  return s;
}

Size olcu(Img img) {
  SDL_Surface* s = IMG_Load(asset_path(file_name(img)).c_str());
  if (s == nullptr) return {};
  Size o{s->w, s->h};
  SDL_FreeSurface(s);
  return o;
}

TEST(Assets, EveryImageIsThereOfItsKind) {
  for (std::size_t n = 0; n < kImgCount; ++n) {
    const std::string_view name = file_name(img_at(n));
    const std::string head = first_bytes(name, 32);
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
  const Int T = olcu(Img::bell).h;
  const Size heart = olcu(Img::heart);
  EXPECT_LE(heart.w, 200);
  EXPECT_LE(heart.h, 150);
  EXPECT_LE(2 * heart.h, 300 - T);
  EXPECT_LE(olcu(Img::evil).w + olcu(Img::virus).w + olcu(Img::mescid).w, 800);
  for (Img v : kMasinlar) EXPECT_LE(T + olcu(Img::mescid).h + olcu(v).h, 400) << file_name(v);
  const Size but = olcu(Img::bb_but);
  for (Img b : {Img::b_but, Img::br_but, Img::r_but, Img::bg_but, Img::g_but})
    EXPECT_EQ(olcu(b), but) << file_name(b);
  const Size fon = olcu(Img::fon);
  EXPECT_GE(fon.w, 1000);           // centred on the play screen, it covers the window's width
  EXPECT_GE(fon.h, 100 * 19 + 600); // and every level's rows down to level 19
  EXPECT_EQ(olcu(Img::meg), (Size{800, 600}));
}

// An image decoded to 8-bit RGBA, whatever its file's layout.
struct Rgba {
  int w = 0, h = 0;
  std::vector<Uint8> px; // r, g, b, a per pixel, rows top to bottom
  const Uint8* at(int x, int y) const { return &px[(static_cast<std::size_t>(y) * w + x) * 4]; }
};

Rgba rgba(Img img) {
  Rgba out;
  SDL_Surface* s = IMG_Load(asset_path(file_name(img)).c_str());
  if (s == nullptr) return out;
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(s);
  if (c == nullptr) return out;
  out.w = c->w;
  out.h = c->h;
  out.px.resize(static_cast<std::size_t>(c->w) * c->h * 4);
  for (int y = 0; y < c->h; ++y)
    std::memcpy(&out.px[static_cast<std::size_t>(y) * c->w * 4],
                static_cast<const Uint8*>(c->pixels) + static_cast<std::ptrdiff_t>(y) * c->pitch,
                static_cast<std::size_t>(c->w) * 4);
  SDL_FreeSurface(c);
  return out;
}

// Fully transparent rows or columns along one side of a sprite.
int clear_edge(const Rgba& im, int side) { // 0 left, 1 top, 2 right, 3 bottom
  const bool across = side == 0 || side == 2;
  const int lines = across ? im.w : im.h, length = across ? im.h : im.w;
  for (int n = 0; n < lines; ++n) {
    const int line = side < 2 ? n : lines - 1 - n;
    for (int i = 0; i < length; ++i)
      if ((across ? im.at(line, i) : im.at(i, line))[3] != 0) return n;
  }
  return lines;
}

TEST(Sprites, NothingReadsAsCutByItsCanvas) {
  // Free-floating sprites keep two transparent pixels on every side; what stands on the
  // ground (buildings, vehicles, walkers) may stand on the bottom edge, not touch the others.
  std::vector<Img> floating = {Img::virus,     Img::virus2, Img::evil, Img::blu,
                               Img::heart,     Img::atm,    Img::bell, Img::virus_ico,
                               Img::heart_ico, Img::speed,  Img::lev};
  floating.insert(floating.end(), kSekiller.begin(), kSekiller.end());
  std::vector<Img> standing(kBinalar.begin(), kBinalar.end());
  standing.insert(standing.end(), kMasinlar.begin(), kMasinlar.end());
  for (Img q : kQiz)
    for (Int n = 0; n < 8; ++n) standing.push_back(q + n);
  for (const auto& [images, sides] : {std::pair{floating, 4}, std::pair{standing, 3}})
    for (Img img : images) {
      const Rgba im = rgba(img);
      ASSERT_GT(im.w, 0) << file_name(img);
      for (int side = 0; side < sides; ++side)
        EXPECT_GE(clear_edge(im, side), 2)
            << file_name(img) << " touches its canvas, side " << side;
    }
}

double luminance(const Uint8* p) {
  double l = 0;
  const double weight[3] = {0.2126, 0.7152, 0.0722};
  for (int i = 0; i < 3; ++i) {
    const double c = p[i] / 255.0;
    l += weight[i] * (c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
  }
  return l;
}

TEST(Sprites, WhiteButtonLabelsReadOnEveryButtonState) {
  // The white label (20 px, centred) lies within the middle band of the button; the
  // lightest pixel there must still leave it 4.5 : 1.
  for (Img b : {Img::bb_but, Img::b_but, Img::br_but, Img::r_but, Img::bg_but, Img::g_but}) {
    const Rgba im = rgba(b);
    ASSERT_GT(im.w, 0);
    double lightest = 0;
    for (int y = im.h / 2 - 10; y < im.h / 2 + 10; ++y)
      for (int x = im.w / 2 - 50; x < im.w / 2 + 50; ++x)
        lightest = std::max(lightest, luminance(im.at(x, y)));
    EXPECT_GE(1.05 / (lightest + 0.05), 4.5) << file_name(b);
  }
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
  static double seconds_long(const char* name) {
    Mix_Chunk* c = Mix_LoadWAV(asset_path(name).c_str());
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
    const double s = seconds_long(name);
    EXPECT_GE(s, range.first) << name;
    EXPECT_LE(s, range.second) << name;
    const std::string head = first_bytes(name, 16);
    EXPECT_EQ(head.substr(0, 4), "RIFF") << name;
  }
}

// The samples of a WAV file as written (16-bit PCM), interleaved, scaled to -1..1.
struct Pcm {
  std::vector<double> samples;
  int channels = 0;
  int rate = 0;
};

Pcm read_pcm(const std::string& path) {
  SDL_AudioSpec wav_format{};
  Uint8* buf = nullptr;
  Uint32 len = 0;
  Pcm pcm;
  if (SDL_LoadWAV(path.c_str(), &wav_format, &buf, &len) == nullptr) return pcm;
  if (wav_format.format == AUDIO_S16LSB) {
    pcm.channels = wav_format.channels;
    pcm.rate = wav_format.freq;
    const auto* s = reinterpret_cast<const Sint16*>(buf);
    pcm.samples.reserve(len / 2);
    for (Uint32 i = 0; i < len / 2; ++i) pcm.samples.push_back(s[i] / 32768.0);
  }
  SDL_FreeWAV(buf);
  return pcm;
}

double to_db(double v) {
  return 20.0 * std::log10(std::max(v, 1e-12));
}

// RMS over the 10 ms blocks whose own RMS is above -40 dBFS: how loud the part that sounds
// is, so a short effect and a long jingle compare fairly.
double loudness_db(const Pcm& p) {
  const std::size_t block = static_cast<std::size_t>(p.rate / 100) * p.channels;
  double sum = 0;
  std::size_t n = 0;
  for (std::size_t at = 0; at + block <= p.samples.size(); at += block) {
    double ms = 0;
    for (std::size_t i = at; i < at + block; ++i) ms += p.samples[i] * p.samples[i];
    ms /= static_cast<double>(block);
    if (ms > std::pow(10.0, -40.0 / 10.0)) {
      sum += ms;
      ++n;
    }
  }
  return n == 0 ? -1e9 : to_db(std::sqrt(sum / static_cast<double>(n)));
}

// Seconds after which every 5 ms block stays below -50 dBFS.
double silent_from(const Pcm& p) {
  const std::size_t frames = p.samples.size() / static_cast<std::size_t>(p.channels);
  const std::size_t block = static_cast<std::size_t>(p.rate / 200);
  const double quiet = std::pow(10.0, -50.0 / 20.0);
  std::size_t last_loud = 0;
  for (std::size_t f = 0; f < frames; ++f)
    for (int c = 0; c < p.channels; ++c)
      if (std::abs(
              p.samples[f * static_cast<std::size_t>(p.channels) + static_cast<std::size_t>(c)]) >=
          quiet)
        last_loud = (f / block + 1) * block;
  return static_cast<double>(std::min(last_loud, frames)) / p.rate;
}

TEST(SoundLevels, EveryWavIsSilentBeforeItIsStoppedAndAtOneLoudness) {
  // When the game stops each sound: an effect at the end of its pause, a message screen's
  // sound when its time is up, the title music at the end of its pause. An effect that is
  // still sounding then ends in an audible chop.
  const std::map<std::string, double> stopped_at = {
      {"crash.wav", 0.1}, {"punch.wav", 0.1},  {"bite.wav", 0.1}, {"cry.wav", 0.3},
      {"laugh.wav", 0.3}, {"horn.wav", 0.5},   {"tada.wav", 1.0}, {"win.wav", 6.0},
      {"fail.wav", 7.0},  {"selvan.wav", 15.5}};
  const std::vector<std::string> effects = {"crash.wav", "punch.wav", "bite.wav",
                                            "cry.wav",   "laugh.wav", "horn.wav"};
  std::map<std::string, double> loud;
  for (const auto& entry : std::filesystem::directory_iterator(TULMEROK_ASSETS)) {
    const std::string name = entry.path().filename().string();
    if (entry.path().extension() != ".wav") continue;
    const Pcm p = read_pcm(entry.path().string());
    ASSERT_GT(p.channels, 0) << name << " is not 16-bit PCM";
    const auto cut = stopped_at.find(name);
    ASSERT_NE(cut, stopped_at.end()) << name << ": a sound the game never plays";
    EXPECT_LE(silent_from(p), cut->second - 0.01) << name << " is still sounding when stopped";
    double peak = 0;
    for (double v : p.samples) peak = std::max(peak, std::abs(v));
    EXPECT_LE(to_db(peak), -0.5) << name << " clips or nearly";
    loud[name] = loudness_db(p);
  }
  ASSERT_EQ(loud.size(), stopped_at.size()) << "a sound is missing";
  double mean = 0;
  for (const auto& e : effects) mean += loud[e] / static_cast<double>(effects.size());
  double loudest_other = -1e9;
  for (const auto& e : effects) {
    EXPECT_NEAR(loud[e], mean, 1.5) << e << " stands out from the other effects";
    if (e != "horn.wav") loudest_other = std::max(loudest_other, loud[e]);
  }
  // The horn repeats on every frame of contact.
  EXPECT_LE(loud["horn.wav"], loudest_other + 1e-6);
  for (const char* music : {"tada.wav", "win.wav", "fail.wav", "selvan.wav"})
    EXPECT_NEAR(loud[music], mean, 3.0) << music;
}

} // namespace
} // namespace tulmerok
