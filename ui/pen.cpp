#include "ui/pen.h"

#include <SDL_image.h>

#include <algorithm>
#include <charconv>
#include <filesystem>

#include "ui/fontlar.h"

namespace tulmerok {

namespace {

// Far enough outside the window for anything, and safe for SDL's int rectangles.
int kenar(Eded v) {
  return static_cast<int>(std::clamp<Eded>(v, -1000000, 1000000));
}

std::string cwd_adi(const std::string& dir) {
  if (!dir.empty()) return dir;
  std::error_code ec;
  auto p = std::filesystem::current_path(ec);
  return ec ? std::string(".") : p.string();
}

// Rendered texts are kept by content; a long game with ever new amounts of money would
// grow the cache without end, so it starts afresh past this many entries.
constexpr std::size_t kYaziHeddi = 512;

} // namespace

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
  const std::string path = font_yolu(ist.family, ist.texts);
  if (path.empty()) throw AssetXetasi(std::string("no font found for \"") + ist.family + "\"");
  slot = TTF_OpenFont(path.c_str(), ist.size);
  if (slot == nullptr)
    throw AssetXetasi("cannot open font '" + path + "' for \"" + ist.family +
                      "\": " + TTF_GetError());
}

SDL_Surface* Pen::sekil_al(Img img) {
  auto& slot = sekiller_[static_cast<std::size_t>(img)];
  if (slot) return slot.get();
  const std::string name(fayl_adi(img));
  const std::string path = dir_.empty() ? name : dir_ + "/" + name;
  SurfacePtr raw(IMG_Load(path.c_str()));
  if (!raw)
    throw AssetXetasi("cannot read '" + name + "' in " + cwd_adi(dir_) + ": " + IMG_GetError());
  // Convert once to the surface's own layout; keep an alpha channel where the file has one.
  const bool alpha = SDL_ISPIXELFORMAT_ALPHA(raw->format->format) || raw->format->Amask != 0;
  SurfacePtr conv(alpha ? SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_ARGB8888, 0)
                        : SDL_ConvertSurface(raw.get(), hedef_->format, 0));
  if (!conv) throw AssetXetasi("cannot convert '" + name + "': " + SDL_GetError());
  SDL_SetSurfaceBlendMode(conv.get(), alpha ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  // Sprites are mostly fully opaque or fully clear: run-length encoding lets a blit copy
  // the opaque runs, skip the clear ones and blend only the soft edges.
  if (alpha) SDL_SetSurfaceRLE(conv.get(), 1);
  slot = std::move(conv);
  return slot.get();
}

Olcu Pen::yukle(Img img) {
  SDL_Surface* s = sekil_al(img);
  return {s->w, s->h};
}

Olculer Pen::oyun_olculeri() {
  Olculer o;
  for (std::size_t n = 0; n < kImgCount; ++n) {
    const Img img = img_at(n);
    if (img == Img::meg || img == Img::fon_w || img == Img::hospital) continue;
    o[img] = yukle(img);
  }
  o[Img::hospital] = yukle(Img::hospital);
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
  }
  SDL_BlitSurface(s, nullptr, hedef_, &dst);
}

void Pen::doldur(Reng r) {
  temiz_ = false;
  SDL_FillRect(hedef_, nullptr, SDL_MapRGB(hedef_->format, r.r, r.g, r.b));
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

SDL_Surface* Pen::yazi_al(Font f, std::string_view s, Reng r) {
  acar_.clear();
  acar_.push_back(static_cast<char>(f));
  acar_.push_back(static_cast<char>(r.r));
  acar_.push_back(static_cast<char>(r.g));
  acar_.push_back(static_cast<char>(r.b));
  acar_.append(s);
  if (auto it = yazilar_.find(acar_); it != yazilar_.end()) return it->second.get();
  font_ac(f);
  if (yazilar_.size() >= kYaziHeddi) yazilar_.clear();
  const std::string text(s);
  SDL_Surface* made = TTF_RenderUTF8_Blended(fontlar_[static_cast<std::size_t>(f)], text.c_str(),
                                             {r.r, r.g, r.b, 255});
  if (made == nullptr) made = SDL_CreateRGBSurfaceWithFormat(0, 0, 0, 32, SDL_PIXELFORMAT_ARGB8888);
  if (made == nullptr) throw AssetXetasi(std::string("cannot render text: ") + SDL_GetError());
  SDL_SetSurfaceRLE(made, 1);
  return yazilar_.emplace(acar_, SurfacePtr(made)).first->second.get();
}

Olcu Pen::yazi(Font f, std::string_view s, Reng r, Eded x, Eded y) {
  SDL_Surface* t = yazi_al(f, s, r);
  blit(t, x, y);
  if (jurnal != nullptr)
    yaz_jurnal("yazi " + std::string(s) + " " + std::to_string(x) + " " + std::to_string(y));
  return {t->w, t->h};
}

Olcu Pen::yazi_olcusu(Font f, std::string_view s, Reng r) {
  SDL_Surface* t = yazi_al(f, s, r);
  return {t->w, t->h};
}

Mesaj Pen::hazirla(Font f, std::string_view s, Reng r) {
  SDL_Surface* t = yazi_al(f, s, r);
  SDL_Surface* copy = SDL_DuplicateSurface(t);
  if (copy == nullptr) throw AssetXetasi(std::string("cannot copy text: ") + SDL_GetError());
  return Mesaj(copy, SurfaceSil{});
}

void Pen::mesaj(const Mesaj& m, Eded x, Eded y) {
  if (!m) return;
  blit(m.get(), x, y);
  if (jurnal != nullptr) yaz_jurnal("mesaj " + std::to_string(x) + " " + std::to_string(y));
}

// True when the op is an opaque image that covers the whole surface.
bool Pen::ortur(const Cizim& op) {
  if (op.nov != Cizim::Nov::sekil) return false;
  SDL_Surface* s = sekil_al(op.img);
  return s->format->Amask == 0 && op.x <= 0 && op.y <= 0 && op.x + s->w >= hedef_->w &&
         op.y + s->h >= hedef_->h;
}

void Pen::ciz(const CizimSiyahisi& c) {
  // A frame of play is a fill, a background that covers the surface, and sprites. When the
  // surface still holds the previous frame over the same background, it is enough to put the
  // background back where that frame drew and then draw this frame's sprites: the pixels
  // come out exactly as a full redraw, at a fraction of the memory traffic.
  const bool fonlu = c.ops.size() >= 2 && c.ops[0].nov == Cizim::Nov::doldur && ortur(c.ops[1]);
  const bool qismen = fonlu && temiz_ && !tam && jurnal == nullptr && !kuru &&
                      c.ops[1].img == fon_img_ && c.ops[1].x == fon_x_ && c.ops[1].y == fon_y_;
  std::size_t ilk = 0;
  if (qismen) {
    SDL_Surface* bg = sekil_al(c.ops[1].img);
    for (const SDL_Rect& r : kohne_) {
      SDL_Rect src{r.x - kenar(fon_x_), r.y - kenar(fon_y_), r.w, r.h};
      SDL_Rect dst = r;
      SDL_BlitSurface(bg, &src, hedef_, &dst);
    }
    ilk = 2;
  } else if (fonlu && jurnal == nullptr) {
    // The fill is hidden under the background: skip its memory traffic.
    sekil_ciz(c.ops[1]);
    ilk = 2;
  }
  ciz_icinde_ = true;
  yeni_.clear();
  for (std::size_t n = ilk; n < c.ops.size(); ++n) op_ciz(c, c.ops[n]);
  ciz_icinde_ = false;
  kohne_.swap(yeni_);
  temiz_ = fonlu && !kuru;
  if (fonlu) {
    fon_img_ = c.ops[1].img;
    fon_x_ = c.ops[1].x;
    fon_y_ = c.ops[1].y;
  }
}

void Pen::sekil_ciz(const Cizim& op) {
  SDL_Surface* s = sekil_al(op.img);
  if (kuru) return;
  SDL_Rect dst{kenar(op.x), kenar(op.y), s->w, s->h};
  SDL_BlitSurface(s, nullptr, hedef_, &dst);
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
    if (!kuru) yazi(op.font, op.metn, op.reng, op.x, op.y);
    break;
  case Cizim::Nov::eded: {
    if (kuru) break;
    const auto end = std::to_chars(buf, buf + sizeof buf, op.eded).ptr;
    yazi(op.font, std::string_view(buf, static_cast<std::size_t>(end - buf)), op.reng, op.x, op.y);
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
      yazi(Font::srift, texts[n], kWhite, xs[2 * n + 1], 0);
    }
    yazi(Font::srift2, texts[5], kWhite, xs[10], 0);
    break;
  }
  }
}

} // namespace tulmerok
