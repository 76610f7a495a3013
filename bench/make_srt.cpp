// Writes a generated .srt file of N subtitles: make_srt N OUT.srt
#include <cstdio>
#include <cstdlib>

#include "bench/srtgen.h"

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_srt COUNT OUT.srt\n");
        return 2;
    }
    const int count = std::atoi(argv[1]);
    if (!vorka::bench::writeFile(argv[2], vorka::bench::generateSrt(count))) {
        std::perror(argv[2]);
        return 1;
    }
    return 0;
}
