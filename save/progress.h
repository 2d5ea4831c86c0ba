// save.txt: one progress record, nine decimal values each followed by "-".
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "play/veri.h"

namespace tulmerok {

// The exact file form of a record, e.g. "5-6-0-0-2-0-1-100-0-".
std::string record_text(const Veri& veri);

// Parses the text of a progress file. Damaged or short text gives the default record;
// a UTF-8 byte-order mark before the record and one line end (LF or CR LF) after it are
// allowed, and so are leading zeros.
Veri parse_record(std::string_view text);
// The same, or nothing when the text is damaged or short.
std::optional<Veri> read_record(std::string_view text);

// `saxla`: writes the record to `path` atomically (temporary file, fsync, rename),
// so the file always holds either the old or the new complete record. A link at `path`
// stays and its target is written when the link and its target are the user's own; the file
// keeps its mode (see os::replace_file).
// Returns false, leaving the old file alone, when the file could not be written, the
// player has write-protected it, or a field is negative; then `why`, when given, says why
// where the file system did. A file rewritten in place is never left longer than davam reads.
// A field that play carried past kRecordBound is written as saved_form gives it.
bool saxla(const Veri& veri, const std::string& path = "save.txt", std::string* why = nullptr);

// The record as save.txt holds it: the record itself, with any field that play carried past
// kRecordBound brought back to the bound in a way no rule can tell apart (`ur` keeps its
// last digit), so that every save reads back.
Veri saved_form(const Veri& veri);

// `davam`: reads `path` without ever blocking; a missing, unreadable or damaged file, or
// anything but a regular file (a FIFO, a device), gives the default record.
Veri davam(const std::string& path = "save.txt");

} // namespace tulmerok
