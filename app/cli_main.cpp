/*
 * Runs the huge-pages restart step first, then runs the command line against standard output and
 * standard error and returns its exit status.
 */
#include <iostream>

#include "app/cli.h"
#include "app/hugepages.h"

int main(int argc, char **argv)
{
    vorka::restartWithHugePagesForLargeFiles(argc, argv);
    std::ios::sync_with_stdio(false);
    return vorka::cli::run(argc, argv, std::cout, std::cerr);
}
