#pragma once

#include "core/subtitleformat.h"

namespace vorka {

inline constexpr std::string_view kSubRipFormat = "SubRip";

// SubRip (.srt): numbered blocks of a time line and text lines, a blank line after each. The
// reader and writer behind it are LoadSrt/parseSrtBytes and SaveSrt/encodeSrt. A subtitle's one
// format field, kPositionField, is what followed the end time on its time line.
class SrtFormat final : public SubtitleFormat {
public:
    // "X1:100 X2:600 Y1:20 Y2:80" after a time line, or whatever else stood there.
    static constexpr std::string_view kPositionField = "position";

    std::string_view name() const override { return kSubRipFormat; }
    std::span<const std::string_view> extensions() const override;
    bool canRead(std::string_view firstBytes) const override;
    std::string read(ByteSource &source, ReadResult &result, const std::optional<std::string> &encoding) const override;
    bool write(const SubtitleDocument &document, const ByteSink &sink, std::string &error) const override;
};

} // namespace vorka
