#include "draw/pen.h"

#include <algorithm>
#include <charconv>

namespace tulmerok {

namespace {

// The play screen's white and yellow texts lie over busy streets and facades; a dark
// outline lets them read at every level. Black texts (the captions' shadow copy) stay plain.
bool light(Color r) {
  return r.r + r.g + r.b >= 384;
}

} // namespace

Pen::Pen(SDL_Surface* target, std::string dir)
    : target_(target), cache_(std::move(dir), target->format) {}

void Pen::watch(PenObserver* o) {
  observer_ = o;
  dry_ = o != nullptr && !o->wants_pixels();
}

Size Pen::load(Img img) {
  return cache_.size(img);
}

ImageSizes Pen::game_sizes() {
  ImageSizes o;
  for (std::size_t n = 0; n < kImgCount; ++n) {
    const Img img = img_at(n);
    if (img == Img::meg || img == Img::fon_w) continue; // not used on the play screen
    o[img] = load(img);
  }
  return o;
}

void Pen::touched() {
  scenery_.forget();
  all_changed_ = true;
}

void Pen::put(SDL_Surface* to, SDL_Surface* s, Int x, Int y) {
  if (dry_) return;
  copy_pixels(s, {0, 0, s->w, s->h}, to, clamp_coordinate(x), clamp_coordinate(y));
}

void Pen::put_image(SDL_Surface* to, Img img, Int x, Int y) {
  put(to, cache_.image(img), x, y);
  if (observer_ != nullptr) observer_->drew_image(img, x, y);
}

// An outlined text is drawn from kOutline up and left, so its own pixels land at (x, y);
// its size is still the text's own, which is what the layout of the screens reads.
Size Pen::put_text(SDL_Surface* to, Font f, std::string_view s, Color r, Int x, Int y,
                   bool outline) {
  return put_text(to, cache_.text(f, s, r, outline), s, x, y, outline);
}

Size Pen::put_text(SDL_Surface* to, SDL_Surface* t, std::string_view s, Int x, Int y,
                   bool outline) {
  const int pad = outline ? kOutline : 0;
  put(to, t, x - pad, y - pad);
  if (observer_ != nullptr) observer_->drew_text(s, x, y);
  return {t->w - 2 * pad, t->h - 2 * pad};
}

void Pen::put_fill(SDL_Surface* to, Color r) {
  if (!dry_) SDL_FillRect(to, nullptr, SDL_MapRGB(to->format, r.r, r.g, r.b));
  if (observer_ != nullptr) observer_->filled(r);
}

void Pen::fill(Color r) {
  touched();
  put_fill(target_, r);
}

void Pen::box(Color r, Int x, Int y, Int w, Int h) {
  touched();
  if (dry_) return;
  const SDL_Rect area{clamp_coordinate(x), clamp_coordinate(y), clamp_coordinate(w),
                      clamp_coordinate(h)};
  SDL_FillRect(target_, &area, SDL_MapRGB(target_->format, r.r, r.g, r.b));
}

void Pen::dim(int keep) {
  touched();
  if (dry_ || target_->format->BytesPerPixel != 4) return;
  // Every byte of a 4-byte pixel is a colour or unused, whatever the layout.
  const auto k = static_cast<unsigned>(std::clamp(keep, 0, 256));
  for (int row = 0; row < target_->h; ++row) {
    auto* p = reinterpret_cast<Uint8*>(row_of(target_, row));
    for (int n = 0; n < target_->w * 4; ++n) p[n] = static_cast<Uint8>((p[n] * k) >> 8);
  }
}

void Pen::image(Img img, Int x, Int y) {
  touched();
  put_image(target_, img, x, y);
}

void Pen::image_in(Img img, Int x, Int y, Int w, Int h) {
  touched();
  SDL_Surface* s = cache_.image(img);
  if (observer_ != nullptr) observer_->drew_image(img, x, y);
  if (dry_ || s->w <= 0 || s->h <= 0) return;
  const double scale =
      std::min({1.0, static_cast<double>(w) / s->w, static_cast<double>(h) / s->h});
  const int dw = static_cast<int>(s->w * scale), dh = static_cast<int>(s->h * scale);
  SDL_Rect to{clamp_coordinate(x + (w - dw) / 2), clamp_coordinate(y + (h - dh) / 2), dw, dh};
  SDL_BlitScaled(s, nullptr, target_, &to);
}

Size Pen::text(Font f, std::string_view s, Color r, Int x, Int y) {
  touched();
  return put_text(target_, f, s, r, x, y, false);
}

Size Pen::text_size(Font f, std::string_view s, Color r) {
  SDL_Surface* t = cache_.text(f, s, r);
  return {t->w, t->h};
}

// A message is drawn by another screen and lives with it, so it stays out of the cache:
// every level's message would otherwise stay in memory for the rest of the run.
Message Pen::prepare(Font f, std::string_view s, Color r) {
  return Message(cache_.render(f, s, r).release(), SurfaceDeleter{});
}

void Pen::message(const Message& m, Int x, Int y) {
  if (!m) return;
  touched();
  put(target_, m.get(), x, y);
  if (observer_ != nullptr) observer_->drew_message(x, y);
}

bool Pen::take_changes(std::vector<SDL_Rect>& out) {
  const bool all = all_changed_;
  if (!all) out.insert(out.end(), changes_.begin(), changes_.end());
  changes_.clear();
  all_changed_ = false;
  return all;
}

void Pen::draw(const DrawList& c) {
  if (observer_ != nullptr) {
    // The reference: every op in order, on the surface itself, each one reported.
    touched();
    for (const DrawOp& op : c.ops) paint(target_, c, op);
    return;
  }
  if (scenery_.draw(target_, c, *this, changes_)) all_changed_ = true;
}

// Where a text lands, its outline included, drawn with its own pixels at (x, y).
SDL_Rect Pen::text_place(Font f, std::string_view s, Color r, Int x, Int y) {
  return text_place(cache_.text(f, s, r), r, x, y);
}

SDL_Rect Pen::text_place(const SDL_Surface* plain, Color r, Int x, Int y) {
  const int pad = light(r) ? kOutline : 0;
  return {clamp_coordinate(x - pad), clamp_coordinate(y - pad), plain->w + 2 * pad,
          plain->h + 2 * pad};
}

std::string_view Pen::number_text(Int n) {
  const auto end = std::to_chars(number_.data(), number_.data() + number_.size(), n).ptr;
  return {number_.data(), static_cast<std::size_t>(end - number_.data())};
}

// The status bar's items as kStatusItems lays them out, measured on this frame's texts.
void Pen::lay_out_status_bar(const StatusBar& c) {
  if (laid_out_ == c) return; // placed earlier in this frame, or the bar has not changed
  laid_out_.reset();          // until the texts and places below are whole
  std::array<Int, kStatusItems.size()> widths{};
  for (std::size_t n = 0; n < kStatusItems.size(); ++n) {
    const StatusItem& item = kStatusItems[n];
    std::string& text = status_texts_[n];
    text.clear();
    if (item.kind == StatusItem::Kind::icon) {
      widths[n] = load(item.icon).w;
      continue;
    }
    if (item.kind == StatusItem::Kind::number) text = number_text(c.numbers[item.number]);
    if (item.kind == StatusItem::Kind::hearts)
      for (Int h = 0; h < c.hearts; ++h) text += kHeart;
    widths[n] = text_size(item.font, text, kWhite).w;
  }
  status_x_ = status_bar_x(widths);
  laid_out_ = c;
}

SDL_Rect Pen::place(const DrawList& c, const DrawOp& op) {
  switch (op.kind) {
  case DrawOp::Kind::image: {
    SDL_Surface* s = cache_.image(op.img);
    return {clamp_coordinate(op.x), clamp_coordinate(op.y), s->w, s->h};
  }
  case DrawOp::Kind::text:
    return text_place(op.font, op.text, op.color, op.x, op.y);
  case DrawOp::Kind::number:
    return text_place(cache_.number(op.font, op.number, op.color), op.color, op.x, op.y);
  case DrawOp::Kind::fill:
    break;
  case DrawOp::Kind::status_bar:
    return status_bar_place(c.bar);
  }
  return {0, 0, target_->w, target_->h}; // the fill
}

SDL_Rect Pen::status_bar_place(const StatusBar& bar) {
  lay_out_status_bar(bar);
  SDL_Rect box{0, 0, 0, 0};
  for (std::size_t n = 0; n < kStatusItems.size(); ++n) {
    const StatusItem& item = kStatusItems[n];
    SDL_Rect r{0, 0, 0, 0};
    if (item.kind == StatusItem::Kind::icon) {
      const Size icon = load(item.icon);
      r = {clamp_coordinate(status_x_[n]), static_cast<int>(item.y), static_cast<int>(icon.w),
           static_cast<int>(icon.h)};
    } else {
      r = text_place(item.font, status_texts_[n], kWhite, status_x_[n], item.y);
    }
    SDL_UnionRect(&box, &r, &box);
  }
  return box;
}

void Pen::paint(SDL_Surface* to, const DrawList& c, const DrawOp& op) {
  switch (op.kind) {
  case DrawOp::Kind::fill:
    put_fill(to, op.color);
    break;
  case DrawOp::Kind::image:
    put_image(to, op.img, op.x, op.y);
    break;
  case DrawOp::Kind::text:
    if (!dry_) put_text(to, op.font, op.text, op.color, op.x, op.y, light(op.color));
    break;
  case DrawOp::Kind::number:
    if (!dry_)
      put_text(to, cache_.number(op.font, op.number, op.color, light(op.color)),
               observer_ != nullptr ? number_text(op.number) : std::string_view(), op.x, op.y,
               light(op.color));
    break;
  case DrawOp::Kind::status_bar: {
    if (dry_) break;
    lay_out_status_bar(c.bar);
    for (std::size_t n = 0; n < kStatusItems.size(); ++n) {
      const StatusItem& item = kStatusItems[n];
      if (item.kind == StatusItem::Kind::icon)
        put_image(to, item.icon, status_x_[n], item.y);
      else
        put_text(to, item.font, status_texts_[n], kWhite, status_x_[n], item.y, true);
    }
    break;
  }
  }
}

} // namespace tulmerok
