/*
 * Judges a sound from its bytes alone, answering with a translated reason or an empty string. Ogg
 * data is walked page by page, anything else as RIFF chunks up to the samples, and a length read
 * from the data is checked against the buffer before the walk moves past it.
 */
#include "app/wav_check.h"

#include <cstdint>

#include "os/messages.h"

namespace tulmerok {

namespace {

std::uint32_t little_endian(std::string_view b, std::size_t at, std::size_t bytes) {
  std::uint32_t v = 0;
  // Goes from the last byte down, so 0x10 0x27 gives 0x2710. The caller makes sure the bytes
  // exist.
  for (std::size_t n = bytes; n-- > 0;) v = (v << 8) | static_cast<unsigned char>(b[at + n]);
  return v;
}

// An Ogg stream (the browser build's sounds, under their WAV names): whole pages, one after
// the other, the last one marked as the end of the stream.
std::string ogg_damage(std::string_view b) {
  const char* cut = os::translated("the file ends before its sound does");
  std::size_t at = 0;
  bool last = false;
  while (at < b.size()) {
    // A page header has 27 fixed bytes. Anything after the end page counts as damage, not as a
    // cut.
    if (last || at + 27 > b.size() || b.substr(at, 4) != "OggS" || b[at + 4] != 0)
      return at + 27 > b.size() && !last ? cut : os::translated("damaged");
    last = (static_cast<unsigned char>(b[at + 5]) & 0x04) != 0;
    const std::size_t segments = static_cast<unsigned char>(b[at + 26]);
    if (at + 27 + segments > b.size()) return cut;
    std::size_t body = 0;
    // The body's length is the sum of the segment table: entries 255 and 10 make a page of 27 + 2
    // + 265 = 294 bytes.
    for (std::size_t n = 0; n < segments; ++n) body += static_cast<unsigned char>(b[at + 27 + n]);
    at += 27 + segments + body;
    if (at > b.size()) return cut;
  }
  return last ? "" : cut;
}

} // namespace

std::string wav_damage(std::string_view b) {
  const char* cut = os::translated("the file ends before its sound does");
  if (b.substr(0, 4) == "OggS") return ogg_damage(b);
  if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE")
    return os::translated("not a WAV sound");
  // The RIFF size leaves out its own first 8 bytes; 64 bits keep the sum from wrapping near 4 GiB.
  if (std::uint64_t{little_endian(b, 4, 4)} + 8 > b.size()) return cut;
  bool format = false;
  std::uint32_t frame_bytes = 0;
  for (std::size_t at = 12; at + 8 <= b.size();) {
    const std::string_view id = b.substr(at, 4);
    const std::uint64_t size = little_endian(b, at + 4, 4);
    if (at + 8 + size > b.size()) return cut;
    if (id == "fmt ") {
      if (size < 16) return os::translated("damaged");
      const std::uint32_t tag = little_endian(b, at + 8, 2);
      const std::uint32_t channels = little_endian(b, at + 10, 2);
      const std::uint32_t rate = little_endian(b, at + 12, 4);
      const std::uint32_t align = little_endian(b, at + 20, 2);
      const std::uint32_t bits = little_endian(b, at + 22, 2);
      if (tag != 1 || channels < 1 || channels > 2 || (bits != 8 && bits != 16) || rate < 1000 ||
          rate > 192000 || align != channels * bits / 8)
        return os::translated("not a PCM sound of 1 or 2 channels of 8 or 16 bits");
      format = true;
      frame_bytes = align;
    } else if (id == "data") {
      if (!format) return os::translated("damaged");
      if (size == 0) return os::translated("the sound has no samples");
      // frame_bytes is at least 1 once a format was accepted. With 4-byte frames, 10 bytes leave
      // half a frame.
      if (size % frame_bytes != 0) return cut;
      return "";
    }
    at += 8 + size + (size & 1); // chunks are padded to an even length
  }
  return format ? cut : os::translated("damaged");
}

} // namespace tulmerok
