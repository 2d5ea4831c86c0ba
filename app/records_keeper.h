// The player's records in the state directory: records.txt, and in records/ the recording
// that proves each record (kept apart from the newest recordings, which are pruned).
#pragma once

#include <string>
#include <vector>

#include "play/sekiller.h"
#include "save/records.h"

namespace tulmerok {

// `tulmerok --verify FILE`: the verifier's lines on standard output (status 0), or one line
// on standard error (status 2).
int verify_recording(const std::string& path);

class RecordsKeeper {
public:
  // Reads the records of `dir` (the state directory; empty: none are kept) and drops, with a
  // line on standard error each, those whose proof is missing, damaged or does not show them;
  // `writes`: the records file is written without them (a playback writes no file).
  RecordsKeeper(std::string dir, const ImageSizes& sizes, bool writes = true);

  [[nodiscard]] const Records& records() const { return records_; }

  // The recording this session is written to (empty: none, and no game can be counted).
  void follow_recording(const std::string& path) { recording_ = path; }

  // Counts every game of the session's recording that has ended since the last call and
  // keeps the proof of the records it set. The recording must be flushed.
  void count_ended_games();

private:
  void save();
  // The name this session's proof has in the records folder.
  std::string proof_name(const std::string& recording, const std::string& text);
  std::string dir_;
  ImageSizes sizes_;
  Records records_;
  std::string recording_;
  std::size_t counted_ = 0; // games of this session counted
  std::string proof_name_;
  bool writes_ = true;
};

} // namespace tulmerok
