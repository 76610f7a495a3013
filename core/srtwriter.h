#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/document.h"
#include "core/expected.h"

namespace vorka {

struct WriteError {
    std::string fileName;
    std::string reason;

    // "Cannot save FILE: REASON"
    std::string message() const;
};

// The whole file text in UTF-8: per subtitle its number, the time line, the trimmed text and a
// blank line, each ended by CR LF, and one more CR LF at the end. A text's own line ends, whichever
// they are, are written as CR LF, and its blank lines are left out, so the file reads back as the
// same subtitles.
std::string formatSrt(const SubtitleDocument &document);

// The file's bytes as saving writes them (the byte-order mark, then the text in the document's
// encoding), handed to sink piece by piece. False when sink refuses a piece or a character cannot
// be written in the encoding; error then says which (sink sets its own reason).
bool encodeSrt(const SubtitleDocument &document, const std::function<bool(std::string_view)> &sink, std::string &error);

// A character of the document that an encoding cannot hold, and where it stands.
struct UnwritableCharacter {
    std::string character; // as UTF-8
    int subtitle;          // its subtitle's number
    long long line;        // its line in the saved file (1-based)
    std::string encoding;

    // "the character "ж" on line 8 (subtitle 2) cannot be written in WINDOWS-1250"
    std::string message() const;
};

// The first character of the document that encoding cannot hold; nothing when the document can be
// saved in it. Saving in the document's own encoding fails exactly when this finds one, so the
// window can offer another encoding before it tries.
std::optional<UnwritableCharacter> findUnwritableCharacter(const SubtitleDocument &document, const std::string &encoding);

// The name the save command writes: a trailing ".srt" in any case becomes ".srt", any other name
// gets ".srt" added.
std::string srtFileName(const std::string &chosenName);

// Writes the document to exactly fileName in the document's encoding, through writeFileSafely:
// a failure or a signal leaves the old file whole, links, owner and mode are kept.
Expected<bool, WriteError> SaveSrt(const SubtitleDocument &document, const std::string &fileName);

} // namespace vorka
