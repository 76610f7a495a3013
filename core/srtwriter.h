#pragma once

#include <string>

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
// blank line, each ended by CR LF, and one more CR LF at the end.
std::string formatSrt(const SubtitleDocument &document);

// The name the save command writes: a trailing ".srt" in any case becomes ".srt", any other name
// gets ".srt" added.
std::string srtFileName(const std::string &chosenName);

// Writes the document to exactly fileName in the document's encoding. The text goes to a
// temporary file beside the target, which then replaces it, so a failure leaves the old file.
Expected<bool, WriteError> SaveSrt(const SubtitleDocument &document, const std::string &fileName);

} // namespace vorka
