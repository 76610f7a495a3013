#pragma once

#include <string>

namespace vorka {

// How a text's lines end, counted as it is read. The writer always ends lines with CR LF; the
// counts say what the file had before.
struct LineEnds {
    long long crLf = 0;
    long long lf = 0;
    long long cr = 0;

    // "CR LF", "LF" or "CR"; "none" for one line without an end; "mixed (CR LF 3, LF 1, CR 0)".
    std::string name() const
    {
        const int kinds = (crLf > 0) + (lf > 0) + (cr > 0);
        if (kinds == 0)
            return "none";
        if (kinds > 1)
            return "mixed (CR LF " + std::to_string(crLf) + ", LF " + std::to_string(lf) + ", CR " + std::to_string(cr) + ")";
        return crLf > 0 ? "CR LF" : lf > 0 ? "LF" : "CR";
    }
};

} // namespace vorka
