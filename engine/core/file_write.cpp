/*
 * Both overloads run the same write, close, check and rename sequence, and report file errors as
 * returned text.
 */
#include "engine/core/file_write.h"

#include <unistd.h>

#include <fstream>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

std::string writeFileAtomically(const fs::path& file, std::span<const std::span<const std::byte>> parts) {
    fs::path temp = file;
    temp += ".tmp" + std::to_string(::getpid());
    std::error_code ec;
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        for (const auto& part : parts)
            out.write(reinterpret_cast<const char*>(part.data()), static_cast<std::streamsize>(part.size()));
        // Closing flushes the last buffered bytes, so a full disk shows in the stream state before
        // the rename.
        out.close();
        if (!out) {
            fs::remove(temp, ec);
            return "cannot write " + temp.filename().string();
        }
    }
    fs::rename(temp, file, ec);
    if (ec) {
        // A separate code, because remove would overwrite the rename error whose message is
        // returned below.
        std::error_code ignored;
        fs::remove(temp, ignored);
        return ec.message();
    }
    return {};
}

std::string writeFileAtomically(const fs::path& file, std::span<const std::byte> bytes) {
    const std::span<const std::byte> parts[] = {bytes};
    return writeFileAtomically(file, parts);
}

}  // namespace engine
