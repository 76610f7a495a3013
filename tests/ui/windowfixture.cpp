/*
 * Builds SubRip text for the tests. timeCode writes milliseconds as HH:MM:SS,mmm. generatedSrt
 * writes cues numbered from 1, with CR LF after each line and a blank line after each cue.
 */
#include "windowfixture.h"

QString timeCode(long long ms)
{
    // For example, 3723004 ms gives 1 hour, 62 % 60 = 2 minutes, 3723 % 60 = 3 seconds and 4 ms,
    // so "01:02:03,004".
    return QString::asprintf("%02lld:%02lld:%02lld,%03lld", ms / 3600000, ms / 60000 % 60, ms / 1000 % 60, ms % 1000);
}

QByteArray generatedSrt(int count)
{
    QByteArray out;
    for (int i = 1; i <= count; ++i) {
        const long long start = i * 3000LL;
        out += QByteArray::number(i) + "\r\n";
        out += (timeCode(start) + " --> " + timeCode(start + 2000) + "\r\n").toLatin1();
        // Cues 3, 6, 9 and so on carry two text lines.
        if (i % 3 == 0)
            out += "First line " + QByteArray::number(i) + "\r\nSecond line " + QByteArray::number(i) + "\r\n";
        else
            out += "Subtitle " + QByteArray::number(i) + "\r\n";
        out += "\r\n";
    }
    return out;
}
