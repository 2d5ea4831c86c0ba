#include "ui/pen.h"

#include <charconv>

namespace tulmerok {

namespace {

// The play screen's white and yellow texts lie over busy streets and facades; a dark
// outline lets them read at every level. Black texts (the captions' shadow copy) stay plain.
bool light(Reng r) {
  return r.r + r.g + r.b >= 384;
}

} // namespace

Pen::Pen(SDL_Surface* hedef, std::string dir)
    : target_(hedef), cache_(std::move(dir), hedef->format) {}

void Pen::watch(PenObserver* o) {
  observer_ = o;
  dry_ = o != nullptr && !o->wants_pixels();
}

Olcu Pen::yukle(Img img) {
  SDL_Surface* s = cache_.image(img);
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

void Pen::touched() {
  scenery_.forget();
  all_changed_ = true;
}

void Pen::put(SDL_Surface* to, SDL_Surface* s, Eded x, Eded y, std::vector<SDL_Rect>* drawn) {
  if (dry_) return;
  const SDL_Rect dst{clamp_coordinate(x), clamp_coordinate(y), s->w, s->h};
  if (drawn != nullptr) {
    // Where this frame drew, clipped to the surface, for the next frame.
    const SDL_Rect all{0, 0, to->w, to->h};
    SDL_Rect clip;
    if (SDL_IntersectRect(&dst, &all, &clip) == SDL_TRUE) drawn->push_back(clip);
  }
  copy_pixels(s, {0, 0, s->w, s->h}, to, dst.x, dst.y);
}

void Pen::put_image(SDL_Surface* to, Img img, Eded x, Eded y, std::vector<SDL_Rect>* drawn) {
  put(to, cache_.image(img), x, y, drawn);
  if (observer_ != nullptr) observer_->drew_image(img, x, y);
}

// An outlined text is drawn from kOutline up and left, so its own pixels land at (x, y);
// its size is still the text's own, which is what the layout of the screens reads.
Olcu Pen::put_text(SDL_Surface* to, Font f, std::string_view s, Reng r, Eded x, Eded y,
                   bool outline, std::vector<SDL_Rect>* drawn) {
  SDL_Surface* t = cache_.text(f, s, r, outline);
  const int pad = outline ? kOutline : 0;
  put(to, t, x - pad, y - pad, drawn);
  if (observer_ != nullptr) observer_->drew_text(s, x, y);
  return {t->w - 2 * pad, t->h - 2 * pad};
}

void Pen::fill(SDL_Surface* to, Reng r, std::vector<SDL_Rect>* drawn) {
  if (!dry_) {
    SDL_FillRect(to, nullptr, SDL_MapRGB(to->format, r.r, r.g, r.b));
    if (drawn != nullptr) drawn->push_back({0, 0, to->w, to->h});
  }
  if (observer_ != nullptr) observer_->filled(r);
}

void Pen::doldur(Reng r) {
  touched();
  fill(target_, r, nullptr);
}

void Pen::sekil(Img img, Eded x, Eded y) {
  touched();
  put_image(target_, img, x, y, nullptr);
}

Olcu Pen::yazi(Font f, std::string_view s, Reng r, Eded x, Eded y) {
  touched();
  return put_text(target_, f, s, r, x, y, false, nullptr);
}

Olcu Pen::yazi_olcusu(Font f, std::string_view s, Reng r) {
  SDL_Surface* t = cache_.text(f, s, r);
  return {t->w, t->h};
}

// A message is drawn by another screen and lives with it, so it stays out of the cache:
// every level's message would otherwise stay in memory for the rest of the run.
Mesaj Pen::hazirla(Font f, std::string_view s, Reng r) {
  return Mesaj(cache_.render(f, s, r).release(), SurfaceDeleter{});
}

void Pen::mesaj(const Mesaj& m, Eded x, Eded y) {
  if (!m) return;
  touched();
  put(target_, m.get(), x, y, nullptr);
  if (observer_ != nullptr) observer_->drew_message(x, y);
}

bool Pen::take_changes(std::vector<SDL_Rect>& out) {
  const bool all = all_changed_;
  if (!all) out.insert(out.end(), changes_.begin(), changes_.end());
  changes_.clear();
  all_changed_ = false;
  return all;
}

void Pen::ciz(const CizimSiyahisi& c) {
  if (observer_ != nullptr) {
    // The reference: every op in order, on the surface itself, each one reported.
    touched();
    for (const Cizim& op : c.ops) paint(target_, c, op, nullptr);
    return;
  }
  if (scenery_.draw(target_, c, *this, changes_)) all_changed_ = true;
}

SDL_Rect Pen::place(const Cizim& op) {
  switch (op.nov) {
  case Cizim::Nov::sekil: {
    SDL_Surface* s = cache_.image(op.img);
    return {clamp_coordinate(op.x), clamp_coordinate(op.y), s->w, s->h};
  }
  case Cizim::Nov::yazi: {
    const Olcu o = yazi_olcusu(op.font, op.metn, op.reng);
    const int pad = light(op.reng) ? kOutline : 0;
    return {clamp_coordinate(op.x - pad), clamp_coordinate(op.y - pad),
            static_cast<int>(o.w) + 2 * pad, static_cast<int>(o.h) + 2 * pad};
  }
  default:
    return {0, 0, target_->w, target_->h}; // the fill, and anything whose size varies
  }
}

void Pen::paint(SDL_Surface* to, const CizimSiyahisi& c, const Cizim& op,
                std::vector<SDL_Rect>* drawn) {
  char buf[24];
  switch (op.nov) {
  case Cizim::Nov::doldur:
    fill(to, op.reng, drawn);
    break;
  case Cizim::Nov::sekil:
    put_image(to, op.img, op.x, op.y, drawn);
    break;
  case Cizim::Nov::yazi:
    if (!dry_) put_text(to, op.font, op.metn, op.reng, op.x, op.y, light(op.reng), drawn);
    break;
  case Cizim::Nov::eded: {
    if (dry_) break;
    const auto end = std::to_chars(buf, buf + sizeof buf, op.eded).ptr;
    put_text(to, op.font, std::string_view(buf, static_cast<std::size_t>(end - buf)), op.reng, op.x,
             op.y, light(op.reng), drawn);
    break;
  }
  case Cizim::Nov::cubuq: {
    if (dry_) break;
    // Icons at y 2, numbers at y 0, the hearts row last; each item 20 pixels after the
    // right end of the one before, measured on this frame's texts.
    static constexpr std::array<Img, 5> ikonlar = {Img::bell, Img::virus_ico, Img::heart_ico,
                                                   Img::speed, Img::lev};
    std::array<std::string, 6>& texts = status_texts_;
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
      put_image(to, ikonlar[n], xs[2 * n], 2, drawn);
      put_text(to, Font::srift, texts[n], kWhite, xs[2 * n + 1], 0, true, drawn);
    }
    put_text(to, Font::srift2, texts[5], kWhite, xs[10], 0, true, drawn);
    break;
  }
  }
}

} // namespace tulmerok
