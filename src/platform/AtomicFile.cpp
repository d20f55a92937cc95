/*
 * Replaces files so that a reader finds either the old content or the new, never a half-written
 * mix. WriteFileAtomically fills a temporary file beside the target, syncs it, lets an optional
 * hook stop the save, then renames it over the target and syncs the folder. PrepareWritableFolder
 * proves a folder usable by running such a save in it.
 */
#include "platform/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace lb {
namespace {

std::string Reason(const std::string& what) { return what + ": " + std::strerror(errno); }

bool WriteAll(int fd, const std::string& content) {
    const char* p = content.data();
    size_t left = content.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // write may take fewer bytes than asked: if 4 of 10 are taken, the next round starts at
        // byte 4 with 6 left.
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

void SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

bool WriteFileAtomically(const std::string& path, const std::string& content, std::string* error,
                         const BeforeRenameHook& beforeRename) {
    const std::string temp = path + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (error) *error = Reason("cannot create " + temp);
        return false;
    }
    // The sync must come before the rename, or a power loss could leave the final name on
    // incomplete data.
    const bool written = WriteAll(fd, content) && ::fsync(fd) == 0;
    // Built before close, which may change errno.
    const std::string writeError = written ? "" : Reason("cannot write " + temp);
    ::close(fd);
    if (!written) {
        ::unlink(temp.c_str());
        if (error) *error = writeError;
        return false;
    }
    if (beforeRename && !beforeRename(temp)) {
        if (error) *error = "write of " + path + " abandoned before the rename";
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        if (error) *error = Reason("cannot replace " + path);
        ::unlink(temp.c_str());
        return false;
    }
    // The rename is sure to survive a power loss only once the folder is synced. A failure here is
    // not reported, since the new content is already in place.
    SyncFolder(std::filesystem::path(path).parent_path());
    return true;
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    // An empty file gives an empty string, not nullopt: inserting no characters sets the fail bit
    // of ss, which is not checked.
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return ss.str();
}

std::string PrepareWritableFolder(const std::string& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return "cannot create data folder " + folder + ": " + ec.message();
    const std::string probe = (std::filesystem::path(folder) / ".write-check").string();
    std::string error;
    if (!WriteFileAtomically(probe, "ok\n", &error)) return "data folder " + folder + " is not writable: " + error;
    std::filesystem::remove(probe, ec);
    return {};
}

} // namespace lb
