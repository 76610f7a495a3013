#pragma once

#include <cstdio>
#include <string>

#include "core/timecode.h"

namespace vorka::bench {

// A plausible .srt text of count subtitles: 1.5-second subtitles every two seconds (a million of
// them stay below the 596-hour limit), one or two
// lines of ordinary length, CR LF line ends, about 96 bytes a subtitle.
inline std::string generateSrt(int count)
{
    std::string text;
    text.reserve(static_cast<std::size_t>(count) * 100);
    for (int k = 1; k <= count; ++k) {
        const long long start = 1000LL + 2000LL * k;
        text += std::to_string(k);
        text += "\r\n";
        text += formatTimeCode(*Milliseconds::checked(start));
        text += " --> ";
        text += formatTimeCode(*Milliseconds::checked(start + 1500));
        text += "\r\n";
        if (k % 3 == 0)
            text += "- Where were you last night?\r\n- Out.";
        else
            text += "This is subtitle text of a common length.";
        text += "\r\n\r\n";
    }
    return text;
}

inline bool writeFile(const std::string &path, const std::string &bytes)
{
    std::FILE *file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
}

} // namespace vorka::bench
