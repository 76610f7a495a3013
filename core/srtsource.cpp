#include "core/srtsource.h"

#include <algorithm>

#include "core/encoding.h"
#include "core/linesplitter.h"
#include "core/srtblocks.h"
#include "core/utf8lines.h"

namespace vorka {

namespace {

constexpr std::size_t kGuessBytes = 4 << 20;
// Reading as UTF-8 stops early once stray bytes pass one in this many, or this many in a small
// file; up to there the letters decide (see readUtf8).
constexpr std::uint64_t kBytesPerStrayByte = 1000;
constexpr std::uint64_t kStrayBytesInASmallFile = 64;

struct Decoding {
    std::string encoding;
    bool bom = false;
};

// A first guess at the number of subtitles, so the table grows once instead of copying itself.
std::size_t estimateSubtitles(std::string_view firstPiece, std::uint64_t totalSize)
{
    if (firstPiece.empty())
        return 0;
    std::size_t arrows = 0;
    for (std::size_t at = firstPiece.find("-->"); at != std::string_view::npos; at = firstPiece.find("-->", at + 3))
        ++arrows;
    const double perByte = static_cast<double>(arrows) / static_cast<double>(firstPiece.size());
    return static_cast<std::size_t>(perByte * static_cast<double>(totalSize) * 1.1) + 16;
}

std::string readAll(ByteSource &source, ReadResult &result, const Decoding &decoding, std::size_t skipBytes)
{
    std::string error;
    ToUtf8Decoder decoder;
    if (!decoder.open(decoding.encoding))
        return "the encoding " + decoding.encoding + " is not known to this system";
    SrtBlocks blocks(result);
    LineSplitter splitter(blocks);
    std::string converted;
    bool first = true;
    for (;;) {
        std::string_view piece = source.next(error);
        if (!error.empty())
            return error;
        if (piece.empty())
            break;
        if (first) {
            piece.remove_prefix(std::min(skipBytes, piece.size()));
            first = false;
        }
        converted.clear();
        decoder.feed(piece, converted);
        splitter.feed(converted);
    }
    converted.clear();
    decoder.finish(converted);
    splitter.feed(converted);
    splitter.finish();
    blocks.finish();
    result.lineEnds = splitter.lineEnds();
    if (decoder.invalidBytes() > 0) {
        const std::string count = std::to_string(decoder.invalidBytes());
        result.notes.insert(result.notes.begin(),
                            ReadNote{ReadNote::Kind::InvalidText, 0,
                                     decoder.keepsInvalidBytes()
                                         ? count + " bytes have no character in " + decoding.encoding +
                                               "; they are shown as private-use characters and saved back as they were"
                                         : count + " bytes not valid in " + decoding.encoding + " were replaced"});
    }
    result.document.setEncoding({decoding.encoding, decoding.bom});
    return {};
}

// Reads UTF-8 straight through, mending rare stray bytes. Returns false (and leaves result to be
// thrown away) once they are too many for a UTF-8 file; a read failure returns true with error set.
bool readUtf8(ByteSource &source, ReadResult &result, std::string_view firstPiece, std::size_t skipBytes, bool bom,
              std::string &error)
{
    SrtBlocks blocks(result);
    Utf8Lines lines(blocks, result, std::max(kStrayBytesInASmallFile, source.size() / kBytesPerStrayByte));
    LineSplitter splitter(blocks);
    // Whole pieces are checked, which is much cheaper than checking line by line; lines go
    // through the mending only from the first piece that is not valid UTF-8 on.
    Utf8Validator validator;
    bool valid = true;
    long long sequencesBefore = 0; // whole UTF-8 characters in the pieces before the mending began
    auto checkFromNowOn = [&] {
        valid = false;
        lines.startAt(blocks.linesRead() + 1);
        splitter.setSink(lines);
    };
    std::string_view piece = firstPiece.substr(std::min(skipBytes, firstPiece.size()));
    while (true) {
        if (valid) {
            sequencesBefore = validator.sequences();
            if (!validator.feed(piece))
                checkFromNowOn();
        }
        splitter.feed(piece);
        if (lines.tooManyStrayBytes())
            return false;
        piece = source.next(error);
        if (!error.empty() || piece.empty())
            break;
    }
    if (!error.empty())
        return true;
    if (valid && !validator.finish())
        checkFromNowOn();
    splitter.finish();
    if (lines.tooManyStrayBytes())
        return false;
    // Stray bytes are forgiven in text that shows itself UTF-8 by its letters; a text whose only
    // bytes above 0x7F are a few stray ones is in a code page ("écrire" in windows-1250).
    if (!bom && lines.strayBytes() > 0 && sequencesBefore + lines.sequences() < static_cast<long long>(lines.strayBytes()))
        return false;
    blocks.finish();
    result.lineEnds = splitter.lineEnds();
    result.document.setEncoding({"UTF-8", bom});
    return true;
}

const char *unicodeName(ByteOrderMark bom)
{
    switch (bom) {
    case ByteOrderMark::Utf16LE:
        return "UTF-16LE";
    case ByteOrderMark::Utf16BE:
        return "UTF-16BE";
    case ByteOrderMark::Utf32LE:
        return "UTF-32LE";
    case ByteOrderMark::Utf32BE:
        return "UTF-32BE";
    case ByteOrderMark::Utf8:
    case ByteOrderMark::None:
        break;
    }
    return "UTF-8";
}

// The code page the text looks like, for text that is not UTF-8.
std::string guessCodePage(ByteSource &source, std::string &error)
{
    if (!source.rewind(error))
        return {};
    // A few megabytes hold far more of the letters that tell code pages apart than the guesser needs.
    CharsetGuesser guesser;
    std::size_t fed = 0;
    for (std::string_view piece = source.next(error); !piece.empty() && fed < kGuessBytes; piece = source.next(error)) {
        guesser.feed(piece);
        fed += piece.size();
    }
    return guesser.charset();
}

} // namespace

std::string readSrtSource(ByteSource &source, ReadResult &result, const std::optional<std::string> &encoding)
{
    std::string error;
    const std::string_view firstPiece = source.next(error);
    if (!error.empty())
        return error;
    std::size_t bomLength = 0;
    const ByteOrderMark bom = detectBom(firstPiece, &bomLength);
    result.document.reserve(estimateSubtitles(firstPiece, source.size()));

    if (encoding) {
        const bool marked = bom != ByteOrderMark::None && *encoding == unicodeName(bom);
        if (!source.rewind(error))
            return error;
        return readAll(source, result, {*encoding, marked}, marked ? bomLength : 0);
    }

    if (bom != ByteOrderMark::None && bom != ByteOrderMark::Utf8) {
        if (!source.rewind(error))
            return error;
        return readAll(source, result, {unicodeName(bom), true}, bomLength);
    }

    if (bom == ByteOrderMark::None) {
        if (const ByteOrderMark order = guessUtf16ByteOrder(firstPiece); order != ByteOrderMark::None) {
            if (!source.rewind(error))
                return error;
            return readAll(source, result, {unicodeName(order), false}, 0);
        }
    }

    if (readUtf8(source, result, firstPiece, bomLength, bom == ByteOrderMark::Utf8, error))
        return error;

    // Not UTF-8 after all: start again in the code page the text looks like.
    result = ReadResult{};
    Decoding decoding{"UTF-8", true};
    if (bom != ByteOrderMark::Utf8) {
        decoding = {guessCodePage(source, error), false};
        if (!error.empty())
            return error;
    }
    if (!source.rewind(error))
        return error;
    return readAll(source, result, decoding, bomLength);
}

} // namespace vorka
