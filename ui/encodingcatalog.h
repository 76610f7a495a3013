#pragma once

#include <string>
#include <vector>

namespace vorka {

// The encodings "Reopen with encoding" offers, by region: every one iconv can read subtitles in.
struct EncodingGroup {
    std::string title;
    // iconv names, the common ones first.
    std::vector<std::string> names;
};

// The regions in a fixed order, each with the encodings of it that iconv opens here (a region with
// none is left out), and last "Other": the rest of what iconv's module list names, by name.
// Worked out once; iconv's modules are loaded by the first call.
const std::vector<EncodingGroup> &encodingCatalog();

} // namespace vorka
