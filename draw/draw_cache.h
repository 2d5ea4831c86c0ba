// What the pen draws, made once: every image converted once to the screen's layout, the
// game's fonts opened once, every text rendered once per content.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

#include "draw/surface.h"
#include "play/cizim.h"
#include "play/sekiller.h"

namespace tulmerok {

// A file the game needs could not be read.
class AssetError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// The largest image, sound or font file read; far beyond any real one.
inline constexpr std::size_t kMaxAssetBytes = std::size_t{256} << 20;

// The longest side of an image the game takes: the tall background (1200 x 2600) with room
// to spare. A larger one would only cost memory and start-up time, and could not be seen.
inline constexpr std::uint32_t kMaxImageSide = 4096;

// All images decoded together take no more memory than this (the game's own take about
// 25 MB): many large ones, each within kMaxImageSide, are refused at start-up all the same.
inline constexpr std::uint64_t kMaxDecodedImageBytes = std::uint64_t{256} << 20;

// Why the bytes of a JPEG file do not hold a whole picture (its segments run past the end,
// its last scan has no end of image after it), translated; empty for a whole one. A decoder
// would draw what is missing grey without a word.
std::string jpeg_damage(std::string_view bytes);

// An image's width and height as its file's header gives them.
struct ImageSide {
  std::uint32_t w = 0, h = 0;
};

// The whole of the asset file `name` in `dir` ("" for the working directory), read without
// ever blocking: a FIFO or a device under an asset's name is refused at once. Throws
// AssetError naming the file and the directory.
std::string read_asset(const std::string& dir, std::string_view name);
// `name` in the asset directory `dir`, and `dir` as a message names it (the working
// directory's absolute name for "").
std::string asset_path(const std::string& dir, std::string_view name);
std::string asset_dir_name(const std::string& dir);

// How far the dark outline around the play screen's light texts reaches past their glyphs.
inline constexpr int kOutline = 1;

// `text` (a rendered text, ARGB8888) with a thin dark outline around its glyphs, on a
// surface kOutline pixels larger on every side: drawn kOutline up and left of the text's
// place, the text's own pixels land exactly where they would without it.
SurfacePtr outline_text(SDL_Surface* text);

class DrawCache {
public:
  // `dir`: where the asset files lie ("" for the working directory, like the game);
  // `screen`: the layout opaque images are converted to, that of the surface drawn on.
  DrawCache(std::string dir, const SDL_PixelFormat* screen);
  DrawCache(const DrawCache&) = delete;
  DrawCache& operator=(const DrawCache&) = delete;
  ~DrawCache();

  // Opens a font of the game (looked up by family, see fonts.h); later uses reuse it.
  void open_font(Font f);
  // The image, loaded on first use. Throws AssetError, naming the file and saying what is
  // wrong with it, when it cannot be read, is larger than kMaxImageSide a side (known from
  // its header, before decoding) or cannot be decoded.
  SDL_Surface* image(Img img);
  // The image's size as its file has it, loading it on first use. What is kept of it (the
  // surface `image` gives) may be less: of the background, only what is ever drawn.
  Size size(Img img);
  // The text rendered (with its outline when `outline`), kept by where its characters lie:
  // a frame finds it by comparing a pointer and the characters, never by hashing or copying
  // the text. The draw list's texts are string literals and the pen's own stay in place, so
  // each is rendered once; characters that changed in place are rendered anew.
  SDL_Surface* text(Font f, std::string_view s, Color r, bool outline = false);
  // The number `n` in decimal, rendered and kept by its value.
  SDL_Surface* number(Font f, Int n, Color r, bool outline = false);
  // The text rendered afresh, kept by nobody but the caller.
  SurfacePtr render(Font f, std::string_view s, Color r);

private:
  // Counts the decoded pixels of `name` against kMaxDecodedImageBytes; throws AssetError
  // past it.
  void spend_decoded_bytes(const std::string& name, const ImageSide& side);

  std::string dir_;
  std::uint64_t decoded_bytes_ = 0; // of every image decoded so far, at 4 bytes a pixel
  const SDL_PixelFormat* screen_;
  std::array<SurfacePtr, kImgCount> cut_from_{}; // an image's decoded surface, if cut
  std::array<SurfacePtr, kImgCount> images_{};
  std::array<Size, kImgCount> sizes_{};
  std::array<TTF_Font*, 3> fonts_{};
  // Where a kept text's characters lie (nullptr for a number), or the number, and its look.
  struct TextKey {
    const char* chars = nullptr;
    std::size_t size = 0;
    Int number = 0;
    Font font = Font::srift;
    Color color{};
    bool outline = false;
    friend bool operator==(const TextKey&, const TextKey&) = default;
  };
  struct TextKeyHash {
    std::size_t operator()(const TextKey& k) const;
  };
  struct KeptText {
    std::string chars; // what was rendered, to tell characters changed in place
    SurfacePtr surface;
  };
  SDL_Surface* kept_text(const TextKey& key, std::string_view s);

  std::unordered_map<TextKey, KeptText, TextKeyHash> texts_;
};

} // namespace tulmerok
