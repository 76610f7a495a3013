// Any bytes into the .srt reader. Whatever it makes of them must be a table the rest of the
// program can work with, and writing that table and reading it again must give the same rows
// with nothing left to repair.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iconv.h>
#include <string>
#include <string_view>
#include <vector>

#include "core/document.h"
#include "core/encoding.h"
#include "core/srtreader.h"
#include "core/srtwriter.h"
#include "core/timecode.h"

namespace {

[[noreturn]] void fail(const char *what, const std::string &detail = {})
{
    std::fprintf(stderr, "fuzz_srt_reader: %s\n%s\n", what, detail.c_str());
    std::abort();
}

std::string describe(const vorka::Subtitle &subtitle)
{
    return "[" + vorka::formatTimeCode(subtitle.start) + "] [" + vorka::formatTimeCode(subtitle.end) + "] [" + subtitle.text + "]";
}

// Texts are trimmed of spaces only; a tab is kept as text.
bool isSpace(char c) { return c == ' '; }

void checkTable(const vorka::SubtitleDocument &document)
{
    for (const vorka::Subtitle &subtitle : document.subtitles()) {
        if (subtitle.start.count() < 0 || subtitle.end.count() < 0)
            fail("a row holds a time below zero", describe(subtitle));
        const std::string &text = subtitle.text;
        if (!text.empty() && (isSpace(text.front()) || isSpace(text.back())))
            fail("a text is not trimmed", describe(subtitle));
        if (text.starts_with("\r\n") || text.ends_with("\r\n"))
            fail("a text begins or ends with a line break", describe(subtitle));
        vorka::Utf8Validator validator;
        if (!validator.feed(text) || !validator.finish())
            fail("a text is not valid UTF-8", describe(subtitle));
    }
}

// Invalid bytes are counted over the whole file; every other note points at its line.
void checkNotes(const vorka::ReadResult &result)
{
    for (const vorka::ReadNote &note : result.notes) {
        if (note.kind != vorka::ReadNote::Kind::InvalidText && note.line < 1)
            fail("a note without a line", note.message);
    }
}

std::string firstDifference(const vorka::SubtitleDocument &a, const vorka::SubtitleDocument &b)
{
    if (a.subtitleCount() != b.subtitleCount())
        return std::to_string(a.subtitleCount()) + " rows became " + std::to_string(b.subtitleCount());
    for (int row = 1; row <= a.subtitleCount(); ++row) {
        if (!(a.subtitle(row) == b.subtitle(row)))
            return "row " + std::to_string(row) + ": " + describe(a.subtitle(row)) + " became " + describe(b.subtitle(row));
        const vorka::FormatFields *before = a.extras(row);
        const vorka::FormatFields *after = b.extras(row);
        if ((before == nullptr) != (after == nullptr) || (before && !(*before == *after)))
            return "row " + std::to_string(row) + ": what followed its time line was not kept";
    }
    return {};
}

// The bytes a save writes, in the encoding the file was read in, must open as the same rows.
// A code page, and UTF-16 without a mark, are guessed again when the file is opened, and a guess
// may change with the text, so the rows are compared only when the same encoding comes out.
// UTF-8 is no guess: what the writer wrote is valid UTF-8, unless it looks like unmarked UTF-16.
void checkSavedBytes(const vorka::SubtitleDocument &document, const std::string &written)
{
    const vorka::TextEncoding &encoding = document.encoding();
    // Whatever was read can be written back: a byte without a character in its code page is kept.
    const auto encoded = vorka::encodeFromUtf8(written, encoding.name);
    if (!encoded)
        fail("a file that opens cannot be saved in its own encoding", encoded.error());
    const std::string saved = (encoding.bom ? vorka::byteOrderMarkFor(encoding.name) : std::string()) + *encoded;
    const vorka::ReadResult reopened = vorka::parseSrtBytes(saved);
    const vorka::TextEncoding &reopenedAs = reopened.document.encoding();
    if (!(reopenedAs == encoding)) {
        const bool guessed = !encoding.bom && (encoding.name != "UTF-8" || reopenedAs.name.starts_with("UTF-16"));
        if (guessed)
            return;
        fail("a saved file opens in another encoding", encoding.name + " became " + reopenedAs.name);
    }
    const std::string difference = firstDifference(document, reopened.document);
    if (!difference.empty())
        fail("a saved file opens with other rows", encoding.name + ": " + difference);
}

// Reading in pieces must decide as reading at once does.
void checkPiecewiseDecoding(std::string_view bytes, std::size_t cut)
{
    vorka::Utf8Validator whole;
    const bool wholeValid = whole.feed(bytes) && whole.finish();
    vorka::Utf8Validator pieces;
    const bool piecesValid = pieces.feed(bytes.substr(0, cut)) && pieces.feed(bytes.substr(cut)) && pieces.finish();
    if (wholeValid != piecesValid)
        fail("Utf8Validator decides differently when fed in two pieces", "cut at " + std::to_string(cut));

    for (const char *encoding : {"UTF-8", "WINDOWS-1250", "UTF-16LE"}) {
        vorka::ToUtf8Decoder one;
        vorka::ToUtf8Decoder two;
        if (!one.open(encoding) || !two.open(encoding))
            fail("the system has no converter for", encoding);
        std::string a;
        std::string b;
        one.feed(bytes, a);
        one.finish(a);
        two.feed(bytes.substr(0, cut), b);
        two.feed(bytes.substr(cut), b);
        two.finish(b);
        if (a != b || one.invalidBytes() != two.invalidBytes())
            fail("ToUtf8Decoder gives another text when fed in two pieces", std::string(encoding) + ", cut at " + std::to_string(cut));
        vorka::Utf8Validator valid;
        if (!valid.feed(a) || !valid.finish())
            fail("ToUtf8Decoder gave invalid UTF-8", encoding);
    }
}

} // namespace

// The system's converters are loaded when a converter opens and unloaded when the last one
// closes. Holding one of each open keeps the reader from loading them again for every input, which
// would otherwise take most of the time.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    static auto *held = new std::vector<iconv_t>;
    for (const char *encoding :
         {"WINDOWS-1250", "WINDOWS-1251", "WINDOWS-1252", "WINDOWS-1253", "WINDOWS-1254", "WINDOWS-1255", "WINDOWS-1256",
          "WINDOWS-1257", "WINDOWS-1258", "ISO-8859-1", "ISO-8859-2", "ISO-8859-3", "ISO-8859-4", "ISO-8859-5",
          "ISO-8859-6", "ISO-8859-7", "ISO-8859-8", "ISO-8859-9", "ISO-8859-10", "ISO-8859-11", "ISO-8859-13",
          "ISO-8859-15", "ISO-8859-16", "IBM852", "IBM855", "IBM866", "KOI8-R", "MAC-CENTRALEUROPE", "MAC-CYRILLIC",
          "SHIFT_JIS", "EUC-JP", "EUC-KR", "EUC-TW", "GB18030", "BIG5", "HZ-GB-2312", "ISO-2022-CN", "ISO-2022-JP",
          "ISO-2022-KR", "TIS-620", "VISCII", "UTF-16", "UTF-16LE", "UTF-16BE", "UTF-32", "UTF-8"})
        held->push_back(iconv_open("UTF-8", encoding));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);

    const vorka::ReadResult first = vorka::parseSrtBytes(bytes);
    checkTable(first.document);
    checkNotes(first);

    // Text that is UTF-8 already reads the same through the in-memory reader, unless its zero
    // bytes made the reader take it for UTF-16.
    vorka::Utf8Validator validator;
    if (validator.feed(bytes) && validator.finish() && vorka::detectBom(bytes) == vorka::ByteOrderMark::None &&
        first.document.encoding().name == "UTF-8") {
        const vorka::ReadResult direct = vorka::parseSrt(bytes);
        const std::string difference = firstDifference(first.document, direct.document);
        if (!difference.empty())
            fail("parseSrt and parseSrtBytes read UTF-8 differently", difference);
    }

    const std::string written = vorka::formatSrt(first.document);
    const vorka::ReadResult second = vorka::parseSrt(written);
    const std::string difference = firstDifference(first.document, second.document);
    if (!difference.empty())
        fail("writing and reading again changed the rows", difference + "\nwritten:\n" + written);
    // A subtitle that ends before it starts is told on every read; anything else would be a repair.
    const auto repair = std::find_if(second.notes.begin(), second.notes.end(),
                                     [](const vorka::ReadNote &note) { return note.kind != vorka::ReadNote::Kind::EndBeforeStart; });
    if (repair != second.notes.end()) {
        fail("reading what was written needed repairs",
             std::string(vorka::readNoteKindString(repair->kind)) + " at line " + std::to_string(repair->line) + ": " +
                 repair->message + "\nwritten:\n" + written);
    }
    if (second.notesOmitted != 0 && repair != second.notes.end())
        fail("reading what was written needed repairs beyond the notes kept");
    if (vorka::formatSrt(second.document) != written)
        fail("the second write differs from the first");

    checkSavedBytes(first.document, written);

    if (size > 0)
        checkPiecewiseDecoding(bytes, data[0] % (size + 1));
    return 0;
}
