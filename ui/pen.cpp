#include "ui/pen.h"

#include <SDL_image.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>

#include "os/files.h"
#include "ui/fontlar.h"

namespace tulmerok {

namespace {

// Far enough outside the window for anything, and safe for SDL's int rectangles.
int kenar(Eded v) {
  return static_cast<int>(std::clamp<Eded>(v, -1000000, 1000000));
}

std::string dir_name(const std::string& dir) {
  return dir.empty() ? os::working_directory() : dir;
}

std::string path_of(const std::string& dir, std::string_view name) {
  return dir.empty() ? std::string(name) : dir + "/" + std::string(name);
}

// An SDL stream over bytes that outlive it.
SDL_RWops* memory_stream(const std::string& bytes) {
  return SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
}

// Rendered texts are kept by content; a long game with ever new amounts of money would
// grow the cache without end, so it starts afresh past this many entries.
constexpr std::size_t kYaziHeddi = 512;

// The play screen's white and yellow texts lie over busy streets and facades; a dark
// outline lets them read at every level. Black texts (the captions' shadow copy) stay plain.
bool light(Reng r) {
  return r.r + r.g + r.b >= 384;
}

} // namespace

SurfacePtr outline_text(SDL_Surface* text) {
  const int w = text->w, h = text->h, pad = kOutline;
  SurfacePtr out(
      SDL_CreateRGBSurfaceWithFormat(0, w + 2 * pad, h + 2 * pad, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!out) throw AssetError(std::string("cannot make a surface: ") + SDL_GetError());
  SDL_SetSurfaceBlendMode(out.get(), SDL_BLENDMODE_BLEND);
  if (w == 0 || h == 0) return out;
  SurfacePtr src(SDL_ConvertSurfaceFormat(text, SDL_PIXELFORMAT_ARGB8888, 0));
  if (!src) throw AssetError(std::string("cannot convert a text: ") + SDL_GetError());
  auto px = [](SDL_Surface* s, int x, int y) {
    return static_cast<std::uint32_t*>(s->pixels) +
           static_cast<std::ptrdiff_t>(y) * (s->pitch / 4) + x;
  };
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

std::string read_asset(const std::string& dir, std::string_view name) {
  std::string why;
  auto bytes = os::read_regular_file(path_of(dir, name), kMaxAssetBytes, &why);
  if (!bytes)
    throw AssetError("cannot read '" + std::string(name) + "' in " + dir_name(dir) + ": " + why);
  return std::move(*bytes);
}

Pen::Pen(SDL_Surface* hedef, std::string dir) : hedef_(hedef), dir_(std::move(dir)) {
  if (TTF_WasInit() == 0) TTF_Init();
}

Pen::~Pen() {
  yazilar_.clear();
  for (TTF_Font*& f : fontlar_) {
    if (f != nullptr) TTF_CloseFont(f);
    f = nullptr;
  }
}

void Pen::font_ac(Font f) {
  auto& slot = fontlar_[static_cast<std::size_t>(f)];
  if (slot != nullptr) return;
  const FontIstek& ist = font_istek(f);
  const std::string path = font_yolu(ist);
  if (path.empty()) throw AssetError(std::string("no font found for \"") + ist.family + "\"");
  // Read by us, so that nothing under the font's name can block the open.
  std::string why;
  auto bytes = os::read_regular_file(path, kMaxAssetBytes, &why);
  if (!bytes)
    throw AssetError("cannot open font '" + path + "' for \"" + ist.family + "\": " + why);
  std::string& kept = font_bytes_[static_cast<std::size_t>(f)];
  kept = std::move(*bytes);
  slot = TTF_OpenFontRW(memory_stream(kept), 1, ist.size);
  if (slot == nullptr)
    throw AssetError("cannot open font '" + path + "' for \"" + ist.family +
                     "\": " + TTF_GetError());
}

SDL_Surface* Pen::sekil_al(Img img) {
  auto& slot = sekiller_[static_cast<std::size_t>(img)];
  if (slot) return slot.get();
  // The second copy of the background is an image of its own with the same pixels:
  // copying them saves decoding the large picture twice at start-up.
  if (img == Img::fon_w) {
    if (const auto& fon = sekiller_[static_cast<std::size_t>(Img::fon)]) {
      slot.reset(SDL_DuplicateSurface(fon.get()));
      if (slot) return slot.get();
    }
  }
  const std::string name(fayl_adi(img));
  const std::string bytes = read_asset(dir_, name);
  SurfacePtr raw(IMG_LoadTyped_RW(memory_stream(bytes), 1, name.ends_with(".png") ? "PNG" : "JPG"));
  if (!raw)
    throw AssetError("cannot read '" + name + "' in " + dir_name(dir_) + ": " + IMG_GetError());
  // Convert once to the surface's own layout; keep an alpha channel where the file has one.
  const bool alpha = SDL_ISPIXELFORMAT_ALPHA(raw->format->format) || raw->format->Amask != 0;
  SurfacePtr conv(alpha ? SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_ARGB8888, 0)
                        : SDL_ConvertSurface(raw.get(), hedef_->format, 0));
  if (!conv) throw AssetError("cannot convert '" + name + "': " + SDL_GetError());
  SDL_SetSurfaceBlendMode(conv.get(), alpha ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  // Sprites are mostly fully opaque or fully clear: run-length encoding lets a blit copy
  // the opaque runs, skip the clear ones and blend only the soft edges.
  if (alpha) SDL_SetSurfaceRLE(conv.get(), 1);
  slot = std::move(conv);
  return slot.get();
}

void Pen::check_images() const {
  for (std::size_t n = 0; n < kImgCount; ++n) {
    if (sekiller_[n]) continue; // loaded already
    const std::string name(fayl_adi(img_at(n)));
    const std::string bytes = read_asset(dir_, name);
    SDL_RWops* rw = memory_stream(bytes);
    const bool png = name.ends_with(".png");
    const bool right_kind = rw != nullptr && (png ? IMG_isPNG(rw) : IMG_isJPG(rw)) != 0;
    if (rw != nullptr) SDL_RWclose(rw);
    if (!right_kind)
      throw AssetError("cannot read '" + name + "' in " + dir_name(dir_) + ": not a " +
                       (png ? "PNG" : "JPEG") + " image");
  }
}

Olcu Pen::yukle(Img img) {
  SDL_Surface* s = sekil_al(img);
  return {s->w, s->h};
}

Olculer Pen::oyun_olculeri() {
  Olculer o;
  for (std::size_t n = 0; n < kImgCount; ++n) {
    const Img img = img_at(n);
    if (img == Img::meg || img == Img::fon_w) continue; // not used on the play screen
    o[img] = yukle(img);
  }
  return o;
}

void Pen::yaz_jurnal(std::string line) {
  if (jurnal != nullptr) jurnal->push_back(std::move(line));
}

void Pen::blit(SDL_Surface* s, Eded x, Eded y) {
  if (kuru) return;
  SDL_Rect dst{kenar(x), kenar(y), s->w, s->h};
  if (ciz_icinde_) {
    // Remember where this frame drew, clipped to the surface, for the next frame.
    SDL_Rect all{0, 0, hedef_->w, hedef_->h};
    SDL_Rect clip;
    if (SDL_IntersectRect(&dst, &all, &clip) == SDL_TRUE) yeni_.push_back(clip);
  } else {
    temiz_ = false;
    all_changed_ = true;
  }
  kopyala(s, {0, 0, s->w, s->h}, dst.x, dst.y);
}

// SDL copies an opaque image of the destination's own pixel format pixel by pixel, some
// thirty times slower than copying its rows; do the rows ourselves in that case.
void Pen::kopyala(SDL_Surface* s, SDL_Rect src, int x, int y) {
  SDL_BlendMode mode = SDL_BLENDMODE_NONE;
  SDL_GetSurfaceBlendMode(s, &mode);
  const bool duz = s->format->format == hedef_->format->format && mode == SDL_BLENDMODE_NONE &&
                   s->format->BytesPerPixel == 4 && !SDL_MUSTLOCK(s) && !SDL_MUSTLOCK(hedef_) &&
                   SDL_HasColorKey(s) == SDL_FALSE;
  if (!duz) {
    SDL_Rect dst{x, y, src.w, src.h};
    SDL_BlitSurface(s, &src, hedef_, &dst);
    return;
  }
  // Clip the source to its surface, then the destination to ours, moving both together.
  if (src.x < 0) {
    x -= src.x;
    src.w += src.x;
    src.x = 0;
  }
  if (src.y < 0) {
    y -= src.y;
    src.h += src.y;
    src.y = 0;
  }
  src.w = std::min(src.w, s->w - src.x);
  src.h = std::min(src.h, s->h - src.y);
  if (x < 0) {
    src.x -= x;
    src.w += x;
    x = 0;
  }
  if (y < 0) {
    src.y -= y;
    src.h += y;
    y = 0;
  }
  src.w = std::min(src.w, hedef_->w - x);
  src.h = std::min(src.h, hedef_->h - y);
  if (src.w <= 0 || src.h <= 0) return;
  const auto* from = static_cast<const std::uint8_t*>(s->pixels) +
                     static_cast<std::ptrdiff_t>(src.y) * s->pitch + src.x * 4;
  auto* to = static_cast<std::uint8_t*>(hedef_->pixels) +
             static_cast<std::ptrdiff_t>(y) * hedef_->pitch + x * 4;
  const auto row = static_cast<std::size_t>(src.w) * 4;
  for (int n = 0; n < src.h; ++n) {
    std::memcpy(to, from, row);
    from += s->pitch;
    to += hedef_->pitch;
  }
}

void Pen::doldur(Reng r) {
  temiz_ = false;
  all_changed_ = true;
  if (!kuru) SDL_FillRect(hedef_, nullptr, SDL_MapRGB(hedef_->format, r.r, r.g, r.b));
  if (jurnal != nullptr)
    yaz_jurnal("doldur " + std::to_string(r.r) + " " + std::to_string(r.g) + " " +
               std::to_string(r.b));
}

void Pen::sekil(Img img, Eded x, Eded y) {
  blit(sekil_al(img), x, y);
  if (izle) izle(img, x, y);
  if (jurnal != nullptr)
    yaz_jurnal("sekil " + std::string(fayl_adi(img)) + " " + std::to_string(x) + " " +
               std::to_string(y));
}

SDL_Surface* Pen::yazi_al(Font f, std::string_view s, Reng r, bool outline) {
  acar_.clear();
  acar_.push_back(static_cast<char>(f));
  acar_.push_back(outline ? 'o' : '-');
  acar_.push_back(static_cast<char>(r.r));
  acar_.push_back(static_cast<char>(r.g));
  acar_.push_back(static_cast<char>(r.b));
  acar_.append(s);
  if (auto it = yazilar_.find(acar_); it != yazilar_.end()) return it->second.get();
  if (yazilar_.size() >= kYaziHeddi) yazilar_.clear();
  SurfacePtr made = yarat(f, s, r);
  if (outline) {
    made = outline_text(made.get());
    SDL_SetSurfaceRLE(made.get(), 1);
  }
  return yazilar_.emplace(acar_, std::move(made)).first->second.get();
}

SurfacePtr Pen::yarat(Font f, std::string_view s, Reng r) {
  font_ac(f);
  const std::string text(s);
  SurfacePtr made(TTF_RenderUTF8_Blended(fontlar_[static_cast<std::size_t>(f)], text.c_str(),
                                         {r.r, r.g, r.b, 255}));
  if (!made) made.reset(SDL_CreateRGBSurfaceWithFormat(0, 0, 0, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!made) throw AssetError(std::string("cannot render text: ") + SDL_GetError());
  SDL_SetSurfaceRLE(made.get(), 1);
  return made;
}

Olcu Pen::yazi(Font f, std::string_view s, Reng r, Eded x, Eded y) {
  return draw_text(f, s, r, x, y, false);
}

// An outlined text is drawn from kOutline up and left, so its own pixels land at (x, y);
// its size is still the text's own, which is what the layout of the screens reads.
Olcu Pen::draw_text(Font f, std::string_view s, Reng r, Eded x, Eded y, bool outline) {
  SDL_Surface* t = yazi_al(f, s, r, outline);
  const int pad = outline ? kOutline : 0;
  blit(t, x - pad, y - pad);
  if (jurnal != nullptr)
    yaz_jurnal("yazi " + std::string(s) + " " + std::to_string(x) + " " + std::to_string(y));
  return {t->w - 2 * pad, t->h - 2 * pad};
}

Olcu Pen::yazi_olcusu(Font f, std::string_view s, Reng r) {
  SDL_Surface* t = yazi_al(f, s, r);
  return {t->w, t->h};
}

// A message is drawn by another screen and lives with it, so it stays out of the cache:
// every level's message would otherwise stay in memory for the rest of the run.
Mesaj Pen::hazirla(Font f, std::string_view s, Reng r) {
  return Mesaj(yarat(f, s, r).release(), SurfaceDeleter{});
}

void Pen::mesaj(const Mesaj& m, Eded x, Eded y) {
  if (!m) return;
  blit(m.get(), x, y);
  if (jurnal != nullptr) yaz_jurnal("mesaj " + std::to_string(x) + " " + std::to_string(y));
}

SDL_Rect Pen::yer(const Cizim& op) {
  switch (op.nov) {
  case Cizim::Nov::sekil: {
    SDL_Surface* s = sekil_al(op.img);
    return {kenar(op.x), kenar(op.y), s->w, s->h};
  }
  case Cizim::Nov::yazi: {
    const Olcu o = yazi_olcusu(op.font, op.metn, op.reng);
    const int pad = light(op.reng) ? kOutline : 0;
    return {kenar(op.x - pad), kenar(op.y - pad), static_cast<int>(o.w) + 2 * pad,
            static_cast<int>(o.h) + 2 * pad};
  }
  default:
    return {0, 0, hedef_->w, hedef_->h}; // the fill, and anything whose size varies
  }
}

bool Pen::take_changes(std::vector<SDL_Rect>& out) {
  const bool all = all_changed_;
  if (!all) out.insert(out.end(), changes_.begin(), changes_.end());
  changes_.clear();
  all_changed_ = false;
  return all;
}

void Pen::ciz(const CizimSiyahisi& c) {
  if (tam || jurnal != nullptr || kuru) {
    // The reference: every op in order, on the surface itself.
    temiz_ = false;
    for (const Cizim& op : c.ops) op_ciz(c, op);
    return;
  }
  // Split the frame into its scenery and what moves. A scenery op may be drawn before
  // the moving ops listed ahead of it when it overlaps none of them: blits that do not
  // overlap give the same pixels in either order. The scenery is composed once into its
  // own surface; a frame then only puts it back where the last frame drew, and draws what
  // moves. The pixels come out exactly as drawing every op in order.
  zemin_acar_yeni_.clear();
  hereket_.clear();
  std::vector<SDL_Rect>& engel = engel_;
  engel.clear();
  for (const Cizim& op : c.ops) {
    const SDL_Rect r = yer(op);
    bool ortusur = false;
    for (const SDL_Rect& e : engel) ortusur = ortusur || SDL_HasIntersection(&r, &e) == SDL_TRUE;
    if (op.sabit && !ortusur) {
      zemin_acar_yeni_.push_back(op);
    } else {
      hereket_.push_back(&op);
      engel.push_back(r);
    }
  }
  if (!zemin_ || zemin_acar_yeni_ != zemin_acar_) {
    zemin_qur(c);
    temiz_ = false;
  }
  if (temiz_) {
    for (const SDL_Rect& r : kohne_) kopyala(zemin_.get(), r, r.x, r.y);
    if (!all_changed_) changes_.insert(changes_.end(), kohne_.begin(), kohne_.end());
  } else {
    kopyala(zemin_.get(), {0, 0, zemin_->w, zemin_->h}, 0, 0);
    all_changed_ = true;
  }
  ciz_icinde_ = true;
  yeni_.clear();
  for (const Cizim* op : hereket_) op_ciz(c, *op);
  ciz_icinde_ = false;
  if (!all_changed_) changes_.insert(changes_.end(), yeni_.begin(), yeni_.end());
  kohne_.swap(yeni_);
  temiz_ = true;
}

// Draws the scenery ops, in order, onto the scenery surface.
void Pen::zemin_qur(const CizimSiyahisi& c) {
  if (!zemin_) {
    zemin_.reset(
        SDL_CreateRGBSurfaceWithFormat(0, hedef_->w, hedef_->h, 32, hedef_->format->format));
    if (!zemin_) throw AssetError(std::string("cannot make a surface: ") + SDL_GetError());
  }
  SDL_Surface* esas = hedef_;
  hedef_ = zemin_.get();
  for (const Cizim& op : zemin_acar_yeni_) op_ciz(c, op);
  hedef_ = esas;
  zemin_acar_ = zemin_acar_yeni_;
}

void Pen::op_ciz(const CizimSiyahisi& c, const Cizim& op) {
  char buf[24];
  switch (op.nov) {
  case Cizim::Nov::doldur:
    doldur(op.reng);
    break;
  case Cizim::Nov::sekil:
    sekil(op.img, op.x, op.y);
    break;
  case Cizim::Nov::yazi:
    if (!kuru) draw_text(op.font, op.metn, op.reng, op.x, op.y, light(op.reng));
    break;
  case Cizim::Nov::eded: {
    if (kuru) break;
    const auto end = std::to_chars(buf, buf + sizeof buf, op.eded).ptr;
    draw_text(op.font, std::string_view(buf, static_cast<std::size_t>(end - buf)), op.reng, op.x,
              op.y, light(op.reng));
    break;
  }
  case Cizim::Nov::cubuq: {
    if (kuru) break;
    // Icons at y 2, numbers at y 0, the hearts row last; each item 20 pixels after the
    // right end of the one before, measured on this frame's texts.
    static constexpr std::array<Img, 5> ikonlar = {Img::bell, Img::virus_ico, Img::heart_ico,
                                                   Img::speed, Img::lev};
    std::array<std::string, 6>& texts = cubuq_metn_;
    for (std::size_t n = 0; n < 5; ++n) {
      const auto end = std::to_chars(buf, buf + sizeof buf, c.cubuq.ededler[n]).ptr;
      texts[n].assign(buf, end);
    }
    texts[5].clear();
    for (Eded n = 0; n < c.cubuq.urekler; ++n) texts[5] += "♥";
    std::array<Eded, 11> widths{};
    for (std::size_t n = 0; n < 5; ++n) {
      widths[2 * n] = yukle(ikonlar[n]).w;
      widths[2 * n + 1] = yazi_olcusu(Font::srift, texts[n], kWhite).w;
    }
    widths[10] = yazi_olcusu(Font::srift2, texts[5], kWhite).w;
    const auto xs = cubuq_x(widths);
    for (std::size_t n = 0; n < 5; ++n) {
      sekil(ikonlar[n], xs[2 * n], 2);
      draw_text(Font::srift, texts[n], kWhite, xs[2 * n + 1], 0, true);
    }
    draw_text(Font::srift2, texts[5], kWhite, xs[10], 0, true);
    break;
  }
  }
}

} // namespace tulmerok
