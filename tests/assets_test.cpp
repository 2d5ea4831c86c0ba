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
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "play/sekiller.h"
#include "play/sounds.h"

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

TEST(Sprites, WalkersWalkAcrossTheirCanvasAndTheStepLandsWhereTheNextCycleBegins) {
  // The game moves a walker by half its image's width on the first of its eight frames and
  // not at all on the others. Seen frame by frame the figure must move on evenly, the step
  // included: measured at its head (the top rows of the figure), which does not swing.
  for (Img first : kQiz) {
    std::vector<double> head_x;
    int step = 0;
    for (Int n = 0; n < 8; ++n) {
      const Rgba im = rgba(first + n);
      ASSERT_GT(im.w, 0);
      step = im.w / 2;
      const int top = clear_edge(im, 1);
      double sum = 0;
      int count = 0;
      for (int y = top; y < std::min(top + 16, im.h); ++y)
        for (int x = 0; x < im.w; ++x)
          if (im.at(x, y)[3] >= 128) {
            sum += x;
            ++count;
          }
      ASSERT_GT(count, 0);
      head_x.push_back(sum / count);
    }
    for (std::size_t n = 0; n < 8; ++n) {
      const double next = n + 1 < 8 ? head_x[n + 1] : head_x[0] + step;
      const double advance = next - head_x[n];
      EXPECT_GE(advance, 2.0) << file_name(first + static_cast<Int>(n)) << " stands still";
      EXPECT_LE(advance, 10.0) << file_name(first + static_cast<Int>(n)) << " jumps";
    }
  }
}

TEST(Sprites, TheLivesBadgeHoldsTwoDigitsOnEveryFace) {
  // The game writes the lives in yellow at the face's top-left corner: 20 px digits whose ink
  // runs from x 1.5 to 24.5 for two of them, rows 4.5 to 19. Under all of it, on every
  // face, the badge: opaque and dark.
  for (Img face : kSekiller) {
    const Rgba im = rgba(face);
    ASSERT_GT(im.w, 0);
    for (int y = 5; y < 19; ++y)
      for (int x = 5; x < 25; ++x) {
        ASSERT_EQ(im.at(x, y)[3], 255) << file_name(face) << " at " << x << ", " << y;
        ASSERT_LT(luminance(im.at(x, y)), 0.1) << file_name(face) << " at " << x << ", " << y;
      }
  }
}

TEST(Sprites, StatusBarIconsCarryTheirOwnBacking) {
  // The bar has no strip behind it: each icon stands on a tag of its own, so the middle of
  // every icon is opaque and looks the same over any level's sky, city or park.
  for (Img icon : {Img::bell, Img::virus_ico, Img::heart_ico, Img::speed, Img::lev}) {
    const Rgba im = rgba(icon);
    ASSERT_GT(im.w, 0);
    int see_through = 0;
    for (int y = im.h / 4; y < im.h * 3 / 4; ++y)
      for (int x = im.w / 4 + 2; x < im.w * 3 / 4; ++x) see_through += im.at(x, y)[3] < 255 ? 1 : 0;
    EXPECT_EQ(see_through, 0) << file_name(icon) << " shows what lies behind it";
  }
}

// Mean luminance of a button's rim: the two outermost opaque pixels, looking in from the
// top edge across the middle and from the left edge down the middle.
double rim_luminance(const Rgba& im) {
  double sum = 0;
  int n = 0;
  const auto add_first_two = [&](auto pixel, int length) {
    int taken = 0;
    for (int i = 0; i < length && taken < 2; ++i)
      if (const Uint8* p = pixel(i); p[3] >= 200) {
        sum += luminance(p);
        ++n;
        ++taken;
      }
  };
  for (int x = im.w / 2 - 30; x < im.w / 2 + 30; ++x)
    add_first_two([&](int y) { return im.at(x, y); }, im.h);
  for (int y = im.h / 2 - 8; y < im.h / 2 + 8; ++y)
    add_first_two([&](int x) { return im.at(x, y); }, im.w);
  return n == 0 ? 0 : sum / n;
}

TEST(Sprites, HoveredButtonsStandOutFromIdleOnes) {
  // The pointer over a button must show at a glance: its rim changes by 3 : 1 or more.
  for (const auto& [idle, hovered] :
       {std::pair{Img::b_but, Img::bb_but}, {Img::r_but, Img::br_but}, {Img::g_but, Img::bg_but}}) {
    const double a = rim_luminance(rgba(idle)), b = rim_luminance(rgba(hovered));
    EXPECT_GE((std::max(a, b) + 0.05) / (std::min(a, b) + 0.05), 3.0)
        << file_name(idle) << " and " << file_name(hovered) << " look alike";
  }
}

// The background under the play screen's places. Each level shows the background's rows
// from 100 x level down, centred across; vehicles (from level 3), walkers and buildings stand
// at the same screen places on every level, so one painted row serves several levels.
struct Ground {
  static int spread(const Uint8* p) {
    return std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]});
  }
  // Road paint: worn white or yellow.
  static bool paint(const Uint8* p) {
    const bool white = std::min({p[0], p[1], p[2]}) >= 175 && spread(p) <= 40;
    const bool yellow = p[0] >= 150 && p[1] >= 120 && p[2] + 50 <= p[0];
    return white || yellow;
  }
  // The streets' asphalt, stone, brick and concrete (muted tones), and the paint on them.
  static bool road(const Uint8* p) { return spread(p) <= 56 || paint(p); }
  static bool grass(const Uint8* p) { return p[1] > p[0] + 8 && p[1] > p[2]; }
  static bool ground(const Uint8* p) { return road(p) || grass(p); }
};

class Background : public ::testing::Test {
protected:
  void SetUp() override {
    fon_ = rgba(Img::fon);
    ASSERT_GT(fon_.w, 0);
    left_ = (fon_.w - 800) / 2;
  }
  // Share of the background's pixels under screen columns [x0, x1) of screen row y at a
  // level that pass the test.
  double share(Int level, Int y, Int x0, Int x1, bool (*test)(const Uint8*)) const {
    int hits = 0;
    for (Int x = x0; x < x1; ++x)
      hits += test(fon_.at(static_cast<int>(left_ + x), static_cast<int>(100 * level + y))) ? 1 : 0;
    return static_cast<double>(hits) / (x1 - x0);
  }
  Rgba fon_;
  int left_ = 0;
};

TEST_F(Background, EveryVehicleLaneRunsOnARoad) {
  // A vehicle's top stands between the status bar plus the mosque's height and 200 above
  // the bottom edge less its own height (the first one at 300): its bottom row, where the
  // wheels are, must run on road across the whole width, and its body must cross no sky
  // and no building fronts.
  const int top = olcu(Img::bell).h + olcu(Img::mescid).h;
  for (int level = 3; level <= 19; ++level)
    for (Img v : kMasinlar) {
      const int h = olcu(v).h;
      // The worst row of each kind per level, so a bad slice reads as one line.
      std::pair<double, Int> wheels{2, 0}, body{2, 0};
      for (int y = top; y <= 600 - h - 200; ++y) {
        wheels = std::min(wheels, {share(level, y + h - 1, 0, 800, Ground::road), y});
        body = std::min(body, {share(level, y, 0, 800, Ground::ground), y});
      }
      EXPECT_GE(wheels.first, 0.9) << "level " << level << ": " << file_name(v) << " at row "
                                   << wheels.second << " drives off the road";
      EXPECT_GE(body.first, 0.9) << "level " << level << ": " << file_name(v) << " at row "
                                 << body.second << " crosses sky or building fronts";
    }
}

TEST_F(Background, WalkersAndBuildingsStandOnGround) {
  const Size walker = olcu(Img::k1);
  struct Place {
    const char* what;
    Int x0, x1, y; // screen columns [x0, x1) of the row y something stands on
    Int from_level;
  };
  std::vector<Place> places;
  // Kinds 1 and 2 step from (0, 180) by half their width across and an eighth of their
  // height down; kind 0 walks along the bottom edge.
  for (int x = 0, y = 180; x + walker.w <= 800; x += walker.w / 2, y += walker.h / 8)
    places.push_back({"walker", x + walker.w / 4, x + 3 * walker.w / 4, y + walker.h - 1, 1});
  places.push_back({"walker of kind 0", 0, 800, 599, 1});
  const auto building = [&](const char* what, Img img, Int x, Int y, Int from_level) {
    const Size s = olcu(img);
    for (int d = 0; d < 8; ++d) places.push_back({what, x, x + s.w, y + s.h - 1 - d, from_level});
  };
  building("office", Img::office, 0, 32, 1);
  building("mosque", Img::mescid, 800 - olcu(Img::mescid).w, 32, 7);
  building("house", Img::ev, (800 - olcu(Img::ev).w) / 2, 600 - olcu(Img::ev).h, 1);
  building("villa", Img::villa, (800 - olcu(Img::villa).w) / 2, 600 - olcu(Img::villa).h, 1);
  building("bank", Img::bank, 800 - olcu(Img::bank).w, 600 - olcu(Img::bank).h, 1);
  for (int level = 1; level <= 19; ++level) {
    std::pair<double, const Place*> worst{2, nullptr};
    for (const Place& p : places)
      if (level >= p.from_level)
        worst = std::min(worst, {share(level, p.y, p.x0, p.x1, Ground::ground), &p});
    ASSERT_NE(worst.second, nullptr);
    const Place& p = *worst.second;
    EXPECT_GE(worst.first, 0.9) << "level " << level << ": the " << p.what << " at row " << p.y
                                << ", columns " << p.x0 << ".." << p.x1
                                << " stands on sky or walls";
  }
}

TEST_F(Background, NoPaintRunsAlongABuildingsFoot) {
  // A lane line, a crossing or a bay beside a building's foot, or just under it, reads as the
  // building standing in the road: at every level the rows of each foot and the columns
  // either side of it (and under the office and the mosque) carry next to no paint.
  struct Foot {
    const char* what;
    Img img;
    Int x, y, from_level;
  };
  const auto right = [](Img img) { return 800 - olcu(img).w; };
  const auto centre = [](Img img) { return (800 - olcu(img).w) / 2; };
  const auto bottom = [](Img img) { return 600 - olcu(img).h; };
  const Foot feet[] = {{"office", Img::office, 0, 32, 1},
                       {"mosque", Img::mescid, right(Img::mescid), 32, 7},
                       {"house", Img::ev, centre(Img::ev), bottom(Img::ev), 1},
                       {"villa", Img::villa, centre(Img::villa), bottom(Img::villa), 1},
                       {"bank", Img::bank, right(Img::bank), bottom(Img::bank), 1}};
  const Int side = 16;
  for (int level = 4; level <= 19; ++level)
    for (const Foot& f : feet) {
      if (level < f.from_level) continue;
      const Size s = olcu(f.img);
      const Int base = f.y + s.h - 1;
      std::pair<double, Int> worst{0, 0};
      for (Int y = base - 10; y <= std::min<Int>(base + 3, 599); ++y) {
        for (const auto& [x0, x1] : {std::pair{f.x - side, f.x}, {f.x + s.w, f.x + s.w + side}})
          if (x0 >= 0 && x1 <= 800)
            worst = std::max(worst, {share(level, y, x0, x1, Ground::paint), y});
        if (y > base) worst = std::max(worst, {share(level, y, f.x, f.x + s.w, Ground::paint), y});
      }
      EXPECT_LE(worst.first, 0.1) << "level " << level << ": paint beside the " << f.what
                                  << "'s foot at row " << worst.second;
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

TEST(Sounds, TheAssetsHoldEverySoundOfTheTableAndNoOther) {
  std::set<std::string> table, folder;
  for (const SoundFile& s : kSoundFiles) table.emplace(s.file);
  EXPECT_EQ(table.size(), kSoundFiles.size()) << "a sound listed twice";
  for (const auto& entry : std::filesystem::directory_iterator(TULMEROK_ASSETS))
    if (entry.path().extension() == ".wav") folder.insert(entry.path().filename().string());
  EXPECT_EQ(folder, table);
}

// Every sound played in the code, by its id (`Sound::crash` is "crash.wav"): the rules'
// effects, the screens' music, and nothing named in the drawing or the host, which learn the
// sounds from the table. A file name written as a string would bypass the table.
TEST(Sounds, EverySoundPlayedIsInTheTableAsWhatItIs) {
  struct Folder {
    const char* name;
    enum { effects, music, none } plays;
  };
  const Folder folders[] = {{"play", Folder::effects},
                            {"screens", Folder::music},
                            {"draw", Folder::none},
                            {"app", Folder::none}};
  const std::regex id(R"re(\bSound::([a-z0-9_]+))re");
  const std::regex wav(R"re("([A-Za-z0-9_]+\.wav)")re");
  std::set<std::string_view> played;
  for (const Folder& f : folders)
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(TULMEROK_SOURCE_DIR) + "/" + f.name)) {
      if (entry.path().filename() == "sounds.h") continue; // the table itself
      std::ifstream in(entry.path());
      std::stringstream text;
      text << in.rdbuf();
      const std::string source = text.str();
      const std::string name = entry.path().filename().string();
      for (std::sregex_iterator m(source.begin(), source.end(), wav), end; m != end; ++m)
        ADD_FAILURE() << name << ": " << (*m)[1] << " is named by its Sound id";
      for (std::sregex_iterator m(source.begin(), source.end(), id), end; m != end; ++m) {
        if ((*m)[1] == "count") continue;
        const std::string file = std::string((*m)[1]) + ".wav";
        std::string where = name;
        where.append(": ").append(file);
        EXPECT_NE(f.plays, Folder::none) << where << " is the table's to name";
        const auto* s = std::find_if(kSoundFiles.begin(), kSoundFiles.end(),
                                     [&file](const SoundFile& t) { return t.file == file; });
        ASSERT_NE(s, kSoundFiles.end()) << where << " is not in kSoundFiles";
        EXPECT_EQ(s->music, f.plays == Folder::music) << where;
        played.insert(s->file);
      }
    }
  for (const SoundFile& s : kSoundFiles)
    EXPECT_TRUE(played.contains(s.file)) << s.file << " is never played";
}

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
