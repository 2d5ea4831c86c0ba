// What the game checks of a sound file before the title, on every platform and with or
// without a sound device: SDL's loader plays what it finds of a file cut short.
#pragma once

#include <string>
#include <string_view>

namespace tulmerok {

// Why the bytes of a WAV file are not a whole sound the game can play (not RIFF WAVE, no
// PCM format of 1 or 2 channels of 8 or 16 bits, no samples, a chunk or the samples running
// past the end of the file), translated; empty for a whole one. An Ogg stream, which the
// browser build ships under the WAV names (and SDL_mixer tells by its first bytes), must be
// whole pages up to the one that ends the stream.
std::string wav_damage(std::string_view bytes);

} // namespace tulmerok
