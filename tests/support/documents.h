#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/document.h"

namespace vorka::testing {

using TimePair = std::pair<std::string, std::string>;

constexpr Milliseconds operator""_ms(unsigned long long count)
{
    return Milliseconds(static_cast<Milliseconds::rep>(count));
}

// A time code that the test knows to be readable.
inline Milliseconds at(const std::string &timeCode)
{
    return *parseTimeCode(timeCode);
}

inline Subtitle subtitleOf(const std::string &start, const std::string &end, std::string text)
{
    return {at(start), at(end), std::move(text)};
}

// A document of subtitles 1..N with the given start and end times and texts "text k".
inline SubtitleDocument makeDocument(const std::vector<TimePair> &times)
{
    SubtitleDocument document;
    int number = 1;
    for (const auto &[start, end] : times)
        document.append(subtitleOf(start, end, "text " + std::to_string(number++)));
    return document;
}

// A document of the given subtitles, in order.
inline SubtitleDocument documentOf(std::vector<Subtitle> subtitles)
{
    SubtitleDocument document;
    for (Subtitle &subtitle : subtitles)
        document.append(std::move(subtitle));
    return document;
}

inline std::vector<TimePair> timesOf(const SubtitleDocument &document)
{
    std::vector<TimePair> times;
    for (const Subtitle &subtitle : document.subtitles())
        times.emplace_back(formatTimeCode(subtitle.start), formatTimeCode(subtitle.end));
    return times;
}

} // namespace vorka::testing
