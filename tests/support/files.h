#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace vorka::testing {

// The whole content of a file, byte for byte; empty when it cannot be read.
inline std::string readBytes(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

} // namespace vorka::testing
