#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

namespace vorka::testing {

// The whole content of a file, byte for byte; empty when it cannot be read.
inline std::string readBytes(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// Puts a file made under a private name in place under its shared name, unless another test
// process did so first. ctest runs tests as processes side by side; replacing a file another
// process already uses would change what its caches key on (inode, time) in the middle of a test.
inline void publishOnce(const std::filesystem::path &made, const std::filesystem::path &shared)
{
    std::error_code ignored;
    std::filesystem::create_hard_link(made, shared, ignored);
    std::filesystem::remove(made, ignored);
}

} // namespace vorka::testing
