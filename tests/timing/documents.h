#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/document.h"

namespace vorka::testing {

using TimePair = std::pair<std::string, std::string>;

// A document of subtitles numbered 1..N with the given start and end cells and texts "text k".
inline SubtitleDocument makeDocument(const std::vector<TimePair> &times)
{
    SubtitleDocument document;
    int number = 1;
    for (const auto &[start, end] : times) {
        document.append({std::to_string(number), start, end, "text " + std::to_string(number)});
        ++number;
    }
    return document;
}

inline std::vector<TimePair> timesOf(const SubtitleDocument &document)
{
    std::vector<TimePair> times;
    for (const Subtitle &subtitle : document.subtitles())
        times.emplace_back(subtitle.start, subtitle.end);
    return times;
}

} // namespace vorka::testing
