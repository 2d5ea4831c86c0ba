#include "draw/draw_cache.h"

#include <SDL_image.h>

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

#include "draw/fonts.h"
#include "os/files.h"
#include "os/messages.h"
#include "play/oyun.h"

namespace tulmerok {

namespace {

// A file read where it is asked to, through a few blocks of it kept: FreeType reads a font
// a few bytes at a time, by turns in its tables and its glyphs. Opening the game's fonts and
// drawing their texts once reads them some 2,400 times; through these 8 blocks of 4 KB, the
// file itself about 180 times.
class BlockReader {
public:
  explicit BlockReader(std::unique_ptr<os::RegularFile> file) : file_(std::move(file)) {}
  [[nodiscard]] std::uint64_t size() const { return file_->size(); }
  // Up to `n` bytes from `at` into `to`: how many there were.
  std::size_t read(std::uint64_t at, char* to, std::size_t n) {
    if (n > kBlock) return file_->read_at(at, to, n);
    Block* in = nullptr;
    for (Block& b : blocks_)
      if (b.size > 0 && at >= b.at && at + n <= b.at + b.size) in = &b;
    if (in == nullptr) {
      // The one read longest ago makes way.
      in = &*std::min_element(blocks_.begin(), blocks_.end(),
                              [](const Block& x, const Block& y) { return x.used < y.used; });
      in->at = at;
      in->size = file_->read_at(at, in->bytes.data(), kBlock);
    }
    in->used = ++reads_;
    const auto from = static_cast<std::size_t>(at - in->at);
    const std::size_t got = std::min(n, in->size > from ? in->size - from : 0);
    std::memcpy(to, in->bytes.data() + from, got);
    return got;
  }

private:
  static constexpr std::size_t kBlock = 4096;
  struct Block {
    std::array<char, kBlock> bytes{};
    std::uint64_t at = 0;
    std::size_t size = 0;
    std::uint64_t used = 0;
  };
  std::unique_ptr<os::RegularFile> file_;
  std::array<Block, 8> blocks_{};
  std::uint64_t reads_ = 0;
};

// An SDL stream over `file`, closing it with the stream: FreeType then holds only the parts
// of a font it uses, not the whole file (0.4 and 0.8 MB).
SDL_RWops* file_stream(std::unique_ptr<os::RegularFile> file) {
  struct Reader {
    BlockReader file;
    Sint64 at = 0;
  };
  SDL_RWops* rw = SDL_AllocRW();
  if (rw == nullptr) return nullptr;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = new Reader{BlockReader(std::move(file))};
  rw->size = [](SDL_RWops* s) -> Sint64 {
    return static_cast<Sint64>(static_cast<Reader*>(s->hidden.unknown.data1)->file.size());
  };
  rw->seek = [](SDL_RWops* s, Sint64 offset, int whence) -> Sint64 {
    auto* r = static_cast<Reader*>(s->hidden.unknown.data1);
    const Sint64 base = whence == RW_SEEK_SET   ? 0
                        : whence == RW_SEEK_CUR ? r->at
                                                : static_cast<Sint64>(r->file.size());
    if (base + offset < 0) return SDL_SetError("seek before the start");
    r->at = base + offset;
    return r->at;
  };
  rw->read = [](SDL_RWops* s, void* to, size_t size, size_t count) -> size_t {
    auto* r = static_cast<Reader*>(s->hidden.unknown.data1);
    if (size == 0) return 0;
    const std::size_t got =
        r->file.read(static_cast<std::uint64_t>(r->at), static_cast<char*>(to), size * count) /
        size * size;
    r->at += static_cast<Sint64>(got);
    return got / size;
  };
  rw->write = [](SDL_RWops*, const void*, size_t, size_t) -> size_t { return 0; };
  rw->close = [](SDL_RWops* s) -> int {
    delete static_cast<Reader*>(s->hidden.unknown.data1);
    SDL_FreeRW(s);
    return 0;
  };
  return rw;
}

// An SDL stream over bytes that outlive it.
SDL_RWops* memory_stream(const std::string& bytes) {
  return SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
}

std::uint32_t big_endian(const std::string& b, std::size_t at, std::size_t bytes) {
  std::uint32_t v = 0;
  for (std::size_t n = 0; n < bytes; ++n) v = (v << 8) | static_cast<unsigned char>(b[at + n]);
  return v;
}

// The width and height a PNG's header gives (its first chunk, IHDR), nothing when the
// bytes do not begin like a PNG.
std::optional<ImageSide> png_size(const std::string& b) {
  static constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
  if (b.size() < 24 || b.compare(0, 8, kSignature, 8) != 0 || b.compare(12, 4, "IHDR") != 0)
    return std::nullopt;
  return ImageSide{big_endian(b, 16, 4), big_endian(b, 20, 4)};
}

// The width and height of a JPEG's frame header (SOFn), found by walking its segments
// from the start; nothing when the bytes do not begin like a JPEG or end before it.
std::optional<ImageSide> jpeg_size(const std::string& b) {
  if (b.size() < 4 || static_cast<unsigned char>(b[0]) != 0xFF ||
      static_cast<unsigned char>(b[1]) != 0xD8)
    return std::nullopt;
  std::size_t at = 2;
  while (at + 4 <= b.size()) {
    if (static_cast<unsigned char>(b[at]) != 0xFF) return std::nullopt;
    const auto marker = static_cast<unsigned char>(b[at + 1]);
    if (marker == 0xFF) { // fill byte
      ++at;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) { // no length
      at += 2;
      continue;
    }
    if (marker == 0xD9 || marker == 0xDA) return std::nullopt; // image data before a frame
    const std::size_t length = big_endian(b, at + 2, 2);
    const bool frame =
        marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (length < 7 || at + 9 > b.size()) return std::nullopt;
      return ImageSide{big_endian(b, at + 7, 2), big_endian(b, at + 5, 2)};
    }
    if (length < 2) return std::nullopt;
    at += 2 + length;
  }
  return std::nullopt;
}

std::uint32_t big_endian(std::string_view b, std::size_t at) {
  return (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) << 8) |
         static_cast<unsigned char>(b[at + 1]);
}

} // namespace

std::string jpeg_damage(std::string_view b) {
  const char* cut = os::translated("the file ends before its picture does");
  std::size_t at = 2;
  bool frame = false, scan = false;
  while (at + 2 <= b.size()) {
    if (static_cast<unsigned char>(b[at]) != 0xFF) return os::translated("damaged");
    const auto marker = static_cast<unsigned char>(b[at + 1]);
    if (marker == 0xFF) { // fill byte
      ++at;
      continue;
    }
    if (marker == 0xD9) return frame && scan ? "" : cut;        // the end of the image
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) { // no length
      at += 2;
      continue;
    }
    if (at + 4 > b.size()) return cut;
    const std::size_t length = big_endian(b, at + 2);
    if (length < 2 || at + 2 + length > b.size()) return cut;
    frame = frame || (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
                      marker != 0xCC);
    at += 2 + length;
    if (marker != 0xDA) continue;
    // The scan's coded data, up to the next marker: 0xFF 0x00 is a coded 0xFF, 0xFF 0xD0-D7 a
    // restart, 0xFF 0xFF a fill.
    scan = true;
    for (;;) {
      if (at + 1 >= b.size()) return cut;
      if (static_cast<unsigned char>(b[at]) != 0xFF) {
        ++at;
        continue;
      }
      const auto next = static_cast<unsigned char>(b[at + 1]);
      if (next == 0x00 || (next >= 0xD0 && next <= 0xD7)) {
        at += 2;
      } else if (next == 0xFF) {
        ++at;
      } else {
        break;
      }
    }
  }
  return cut;
}

namespace {

// Whether a rendered text (ARGB8888, as the font library renders) has a visible pixel.
bool has_ink(SDL_Surface* s) {
  SurfacePtr argb(SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0));
  if (!argb) return false;
  for (int y = 0; y < argb->h; ++y) {
    const std::uint32_t* row = row_of(argb.get(), y);
    for (int x = 0; x < argb->w; ++x)
      if ((row[x] >> 24) != 0) return true;
  }
  return false;
}

// `raw`, as decoded, in the layout the pen draws it from: converted once to the screen's
// own layout, with an alpha channel where the file has one. An opaque picture larger than
// the screen decoded as RGB24 (the tall background) stays as it is, its rows widened as
// they are copied: it takes 3 bytes a pixel instead of 4, and no second copy of it is made
// while converting. Widening costs about 0.08 ms more than copying per 800 x 600 drawn
// (BM_ClearAndBackground), which only the title pays every frame.
SurfacePtr for_drawing(SurfacePtr raw, const SDL_PixelFormat* screen, bool alpha) {
  if (alpha) return SurfacePtr(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  const bool large = raw->w > static_cast<int>(kOlcu.w) || raw->h > static_cast<int>(kOlcu.h);
  if (large && widens_by_rows(raw->format, screen) && !SDL_MUSTLOCK(raw.get())) return raw;
  return SurfacePtr(SDL_ConvertSurface(raw.get(), screen, 0));
}

// `s` cut down to its top-left `keep`, in place: its rows moved up to the narrower pitch and
// the rest of its pixels given back, so that no second copy is made. The cut surface lies
// in the pixels of the decoded one, which `owner` then keeps. A surface whose pixels are
// not its own stays whole.
SurfacePtr top_left(SurfacePtr s, Size keep, SurfacePtr& owner) {
  if (keep.w >= s->w && keep.h >= s->h) return s;
  if (SDL_MUSTLOCK(s.get()) || (s->flags & SDL_PREALLOC) != 0 ||
      SDL_ISPIXELFORMAT_INDEXED(s->format->format))
    return s;
  const int bytes = s->format->BytesPerPixel;
  const int w = std::min(s->w, static_cast<int>(keep.w));
  const int h = std::min(s->h, static_cast<int>(keep.h));
  const int pitch = (w * bytes + 3) & ~3; // SDL's own for a surface this wide
  auto* px = static_cast<Uint8*>(s->pixels);
  for (int y = 1; y < h; ++y)
    std::memmove(px + std::ptrdiff_t{y} * pitch, px + std::ptrdiff_t{y} * s->pitch,
                 static_cast<std::size_t>(w) * static_cast<std::size_t>(bytes));
  const std::size_t kept = static_cast<std::size_t>(pitch) * static_cast<std::size_t>(h);
  void* shrunk =
      (s->flags & SDL_SIMD_ALIGNED) != 0 ? SDL_SIMDRealloc(px, kept) : SDL_realloc(px, kept);
  if (shrunk != nullptr) s->pixels = shrunk; // else the whole block stays, rows moved
  SurfacePtr cut(SDL_CreateRGBSurfaceWithFormatFrom(s->pixels, w, h, s->format->BitsPerPixel, pitch,
                                                    s->format->format));
  if (!cut) return nullptr;
  owner = std::move(s);
  return cut;
}

// The rules load the background twice, as `fon` and `fon_w`, from one file; nothing ever
// draws into an image, so both names hold the one decoded picture.
SurfacePtr shared(SDL_Surface* s) {
  ++s->refcount; // SDL_FreeSurface frees it once the last owner lets go
  return SurfacePtr(s);
}

// Rendered texts are kept by place and numbers by value; a long game with ever new amounts
// of money would grow the cache without end, so it starts afresh past this many entries.
constexpr std::size_t kTextCacheLimit = 512;

} // namespace

SurfacePtr outline_text(SDL_Surface* text) {
  const int w = text->w, h = text->h, pad = kOutline;
  SurfacePtr out(
      SDL_CreateRGBSurfaceWithFormat(0, w + 2 * pad, h + 2 * pad, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!out) throw AssetError(os::formatted("cannot make a surface: %s", SDL_GetError()));
  SDL_SetSurfaceBlendMode(out.get(), SDL_BLENDMODE_BLEND);
  if (w == 0 || h == 0) return out;
  SurfacePtr src(SDL_ConvertSurfaceFormat(text, SDL_PIXELFORMAT_ARGB8888, 0));
  if (!src) throw AssetError(os::formatted("cannot convert a text: %s", SDL_GetError()));
  auto px = [](SDL_Surface* s, int x, int y) { return row_of(s, y) + x; };
  auto alpha_at = [&](int x, int y) -> int {
    if (x < 0 || y < 0 || x >= w || y >= h) return 0;
    return static_cast<int>(*px(src.get(), x, y) >> 24);
  };
  constexpr std::uint32_t kInk = 0x100c18; // the sprites' outline colour
  for (int y = 0; y < h + 2 * pad; ++y)
    for (int x = 0; x < w + 2 * pad; ++x) {
      const int tx = x - pad, ty = y - pad;
      // The outline: the glyphs grown by a pixel (less on the diagonals, for a round edge),
      // at twice their coverage so that soft glyph edges still get a solid rim.
      int grown = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int a = alpha_at(tx + dx, ty + dy);
          grown = std::max(grown, dx != 0 && dy != 0 ? a * 3 / 4 : a);
        }
      const int oa = std::min(255, 2 * grown);
      const int ta = alpha_at(tx, ty);
      // The text over its outline, both unpremultiplied.
      const int a = ta + oa * (255 - ta) / 255;
      std::uint32_t v = 0;
      if (a > 0) {
        const std::uint32_t tc = ta > 0 ? *px(src.get(), tx, ty) : 0;
        v = static_cast<std::uint32_t>(a) << 24;
        for (int shift = 0; shift <= 16; shift += 8) {
          const int t = static_cast<int>((tc >> shift) & 0xFF);
          const int o = static_cast<int>((kInk >> shift) & 0xFF);
          const int c = (t * ta + o * oa * (255 - ta) / 255) / a;
          v |= static_cast<std::uint32_t>(std::min(255, c)) << shift;
        }
      }
      *px(out.get(), x, y) = v;
    }
  return out;
}

std::string asset_dir_name(const std::string& dir) {
  return dir.empty() ? os::working_directory() : dir;
}

std::string asset_path(const std::string& dir, std::string_view name) {
  return dir.empty() ? std::string(name) : dir + "/" + std::string(name);
}

std::string read_asset(const std::string& dir, std::string_view name) {
  std::string why;
  auto bytes = os::read_regular_file(asset_path(dir, name), kMaxAssetBytes, &why);
  if (!bytes)
    throw AssetError(os::formatted("cannot read '%s' in %s: %s", std::string(name).c_str(),
                                   asset_dir_name(dir).c_str(), why.c_str()));
  return std::move(*bytes);
}

DrawCache::DrawCache(std::string dir, const SDL_PixelFormat* screen)
    : dir_(std::move(dir)), screen_(screen) {
  if (TTF_WasInit() == 0) TTF_Init();
}

DrawCache::~DrawCache() {
  texts_.clear();
  for (TTF_Font*& f : fonts_) {
    if (f != nullptr) TTF_CloseFont(f);
    f = nullptr;
  }
}

void DrawCache::open_font(Font f) {
  auto& slot = fonts_[static_cast<std::size_t>(f)];
  if (slot != nullptr) return;
  const FontRequest request = in_language(font_request(f));
  const std::string path = font_path(request);
  if (path.empty()) throw AssetError(os::formatted("no font found for \"%s\"", request.family));
  // Opened by us, so that nothing under the font's name can block the open.
  std::string why;
  auto file = os::open_regular_file(path, kMaxAssetBytes, &why);
  if (!file)
    throw AssetError(os::formatted("cannot open font '%s' for \"%s\": %s", path.c_str(),
                                   request.family, why.c_str()));
  slot = TTF_OpenFontRW(file_stream(std::move(file)), 1, request.size);
  if (slot == nullptr)
    throw AssetError(os::formatted("cannot open font '%s' for \"%s\": %s", path.c_str(),
                                   request.family, TTF_GetError()));
  // A damaged file can open and still draw nothing: every text of the game in this font is
  // drawn once, and one that leaves no mark refuses the font like a missing one.
  for (std::string_view s : request.texts) {
    const std::string line(s);
    SurfacePtr probe(TTF_RenderUTF8_Blended(slot, line.c_str(), {255, 255, 255, 255}));
    if (!probe || !has_ink(probe.get())) {
      TTF_CloseFont(slot);
      slot = nullptr;
      throw AssetError(
          os::formatted("cannot use font '%s' for \"%s\": it draws nothing of \"%s\" (a damaged "
                        "file?)",
                        path.c_str(), request.family, line.c_str()));
    }
  }
}

SDL_Surface* DrawCache::image(Img img) {
  auto& slot = images_[static_cast<std::size_t>(img)];
  if (slot) return slot.get();
  if (img == Img::fon_w) {
    slot = shared(image(Img::fon));
    sizes_[static_cast<std::size_t>(img)] = sizes_[static_cast<std::size_t>(Img::fon)];
    return slot.get();
  }
  const std::string name(file_name(img));
  const std::string bytes = read_asset(dir_, name);
  const bool png = name.ends_with(".png");
  // Sized from its header before anything is decoded: a huge picture would take gigabytes
  // and seconds to decode only to be refused.
  const std::optional<ImageSide> side = png ? png_size(bytes) : jpeg_size(bytes);
  const std::string dir = asset_dir_name(dir_);
  const char* kind = png ? "PNG" : "JPEG";
  if (!side)
    throw AssetError(
        os::formatted("cannot read '%s' in %s: not a %s image", name.c_str(), dir.c_str(), kind));
  if (side->w == 0 || side->h == 0 || side->w > kMaxImageSide || side->h > kMaxImageSide)
    throw AssetError(os::formatted(
        "cannot use '%s' in %s: it is %u x %u pixels; the game uses images of up to %u x %u",
        name.c_str(), dir.c_str(), static_cast<unsigned>(side->w), static_cast<unsigned>(side->h),
        static_cast<unsigned>(kMaxImageSide), static_cast<unsigned>(kMaxImageSide)));
  if (!png) {
    if (const std::string why = jpeg_damage(bytes); !why.empty())
      throw AssetError(os::formatted("cannot read '%s' in %s: damaged %s image (%s)", name.c_str(),
                                     dir.c_str(), kind, why.c_str()));
  }
  spend_decoded_bytes(name, *side);
  SurfacePtr raw;
  {
    // The decoder's own complaints (libpng prints its errors) would add lines of their own
    // to the game's one line, which says the same.
    const os::QuietStandardError quiet;
    raw.reset(IMG_LoadTyped_RW(memory_stream(bytes), 1, png ? "PNG" : "JPG"));
  }
  if (!raw)
    throw AssetError(os::formatted("cannot read '%s' in %s: damaged %s image (%s)", name.c_str(),
                                   dir.c_str(), kind, IMG_GetError()));
  const Size whole{raw->w, raw->h};
  if (img == Img::fon) {
    raw = top_left(std::move(raw), fon_drawn_area(whole), cut_from_[static_cast<std::size_t>(img)]);
    if (!raw)
      throw AssetError(os::formatted("cannot convert '%s': %s", name.c_str(), SDL_GetError()));
  }
  const bool alpha = SDL_ISPIXELFORMAT_ALPHA(raw->format->format) || raw->format->Amask != 0;
  const SDL_Surface* decoded = raw.get();
  SurfacePtr conv = for_drawing(std::move(raw), screen_, alpha);
  if (!conv)
    throw AssetError(os::formatted("cannot convert '%s': %s", name.c_str(), SDL_GetError()));
  // A converted copy needs the decoded pixels no more.
  if (conv.get() != decoded) cut_from_[static_cast<std::size_t>(img)].reset();
  SDL_SetSurfaceBlendMode(conv.get(), alpha ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  // Sprites are mostly fully opaque or fully clear: run-length encoding lets a blit copy
  // the opaque runs, skip the clear ones and blend only the soft edges.
  if (alpha) SDL_SetSurfaceRLE(conv.get(), 1);
  slot = std::move(conv);
  sizes_[static_cast<std::size_t>(img)] = whole;
  return slot.get();
}

Size DrawCache::size(Img img) {
  image(img);
  return sizes_[static_cast<std::size_t>(img)];
}

void DrawCache::spend_decoded_bytes(const std::string& name, const ImageSide& side) {
  decoded_bytes_ += std::uint64_t{side.w} * side.h * 4;
  if (decoded_bytes_ > kMaxDecodedImageBytes)
    throw AssetError(os::formatted(
        "cannot use '%s' in %s: with it the images would take more than %u MB decoded",
        name.c_str(), asset_dir_name(dir_).c_str(),
        static_cast<unsigned>(kMaxDecodedImageBytes >> 20)));
}

std::size_t DrawCache::TextKeyHash::operator()(const TextKey& k) const {
  // Integers only: the characters' address, the length, the number and the look.
  std::uint64_t h = reinterpret_cast<std::uintptr_t>(k.chars);
  for (const std::uint64_t v :
       {static_cast<std::uint64_t>(k.size), static_cast<std::uint64_t>(k.number),
        (static_cast<std::uint64_t>(k.font) << 32) | (std::uint64_t{k.color.r} << 24) |
            (std::uint64_t{k.color.g} << 16) | (std::uint64_t{k.color.b} << 8) |
            std::uint64_t{k.outline}})
    h = (h ^ v) * 0x100000001b3ULL;
  return static_cast<std::size_t>(h ^ (h >> 29));
}

SDL_Surface* DrawCache::text(Font f, std::string_view s, Color r, bool outline) {
  return kept_text({s.data(), s.size(), 0, f, r, outline}, s);
}

SDL_Surface* DrawCache::number(Font f, Int n, Color r, bool outline) {
  const TextKey key{nullptr, 0, n, f, r, outline};
  if (auto it = texts_.find(key); it != texts_.end()) return it->second.surface.get();
  std::array<char, 24> digits{};
  const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), n).ptr;
  return kept_text(key, {digits.data(), static_cast<std::size_t>(end - digits.data())});
}

SDL_Surface* DrawCache::kept_text(const TextKey& key, std::string_view s) {
  auto it = texts_.find(key);
  if (it != texts_.end() && it->second.chars == s) return it->second.surface.get();
  SurfacePtr made = render(key.font, s, key.color);
  if (key.outline) {
    made = outline_text(made.get());
    SDL_SetSurfaceRLE(made.get(), 1);
  }
  if (it != texts_.end()) { // the same place holds other characters now
    it->second = {std::string(s), std::move(made)};
    return it->second.surface.get();
  }
  if (texts_.size() >= kTextCacheLimit) texts_.clear();
  return texts_.emplace(key, KeptText{std::string(s), std::move(made)}).first->second.surface.get();
}

SurfacePtr DrawCache::render(Font f, std::string_view s, Color r) {
  open_font(f);
  // Every text is drawn in the player's language: the catalogue's translation, when it has one.
  const std::string line = os::translated(s);
  SurfacePtr made(TTF_RenderUTF8_Blended(fonts_[static_cast<std::size_t>(f)], line.c_str(),
                                         {r.r, r.g, r.b, 255}));
  if (!made) made.reset(SDL_CreateRGBSurfaceWithFormat(0, 0, 0, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!made) throw AssetError(os::formatted("cannot render text: %s", SDL_GetError()));
  SDL_SetSurfaceRLE(made.get(), 1);
  return made;
}

} // namespace tulmerok
