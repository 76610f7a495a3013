/*
 * Entry points for reading SubRip. parseSrt feeds UTF-8 text through a LineSplitter into
 * SrtBlocks. parseSrtBytes and LoadSrt hand a memory or file source to readSrtSource, which picks
 * the encoding and then does the same. LoadJoinSrt only calls LoadSrt.
 */
#include "core/srtreader.h"

#include "core/bytesource.h"
#include "core/linesplitter.h"
#include "core/srtblocks.h"
#include "core/srtsource.h"

namespace vorka {

ReadResult parseSrt(std::string_view utf8)
{
    ReadResult result;
    SrtBlocks blocks(result);
    LineSplitter splitter(blocks);
    splitter.feed(utf8);
    // The splitter finishes before the blocks, so a last line without a line end still reaches
    // SrtBlocks before its final subtitle is stored.
    splitter.finish();
    blocks.finish();
    result.lineEnds = splitter.lineEnds();
    return result;
}

ReadResult parseSrtBytes(std::string_view bytes, const std::optional<std::string> &encoding)
{
    ReadResult result;
    MemorySource source(bytes);
    readSrtSource(source, result, encoding);
    return result;
}

Expected<ReadResult, ReadError> LoadSrt(const std::string &fileName, const std::optional<std::string> &encoding)
{
    auto source = FileSource::open(fileName);
    if (!source)
        return unexpected(ReadError{fileName, source.error()});
    ReadResult result;
    const std::string error = readSrtSource(**source, result, encoding);
    if (!error.empty())
        return unexpected(ReadError{fileName, error});
    return result;
}

Expected<ReadResult, ReadError> LoadJoinSrt(const std::string &fileName, const std::optional<std::string> &encoding)
{
    return LoadSrt(fileName, encoding);
}

} // namespace vorka
