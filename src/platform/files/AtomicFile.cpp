/*
 * Writes, reads and appends whole files through raw POSIX descriptors, so that each failure comes
 * back as one line of text built from errno. A replacing write goes to a temporary neighbour, is
 * flushed, renamed over the target, and then the folder is flushed; that order must hold for a
 * crash to leave either the old or the new content. Reading and appending open first and examine
 * the descriptor afterwards, so the check and the transfer concern the same file. The folder check
 * at the end runs a real write through the same path.
 */
#include "platform/files/AtomicFile.h"

#include "platform/files/FileSync.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace lb {
namespace {

// Reads errno, so call it straight after the failing call, before a close or unlink can overwrite
// the value.
std::string Reason(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

// write may take only part of the buffer, so the loop advances by what was taken until nothing is
// left. A call interrupted by a signal is retried; empty content succeeds without a write.
bool WriteAll(int fd, const std::string& content) {
    const char* p = content.data();
    size_t left = content.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// A limit that is a whole number of MB is shown as such: 67108864 gives "64 MB", while 1500000 is
// shown in bytes.
std::string TooLarge(const std::string& path, size_t maxBytes) {
    if (maxBytes >= (size_t{1} << 20) && maxBytes % (size_t{1} << 20) == 0)
        return path + " is larger than " + std::to_string(maxBytes >> 20) + " MB";
    return path + " is larger than " + std::to_string(maxBytes) + " bytes";
}

// Best effort: the rename has already happened by now, so a failure here is not reported. A bare
// file name has an empty parent path, which stands for the current folder.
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
    // Renaming over a device or FIFO would replace it, and writing through it would report nothing.
    struct stat target {};
    // stat follows links, so a link to a folder or device is refused too. A path that does not
    // exist yet passes.
    if (::stat(path.c_str(), &target) == 0 && !S_ISREG(target.st_mode)) {
        if (error) *error = path + " is not a regular file";
        return false;
    }
    // The temporary file sits in the target's own folder, which keeps the rename within one file
    // system, where it is atomic.
    const std::string temp = path + ".tmp";
    // Whatever sits at the temporary name is a crash's leftover or planted: it is never written
    // through, only removed (a link goes, its target stays) so the file is created new. A folder
    // there stays and fails the write.
    ::unlink(temp.c_str());
    const int fd = ::open(temp.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) {
        if (error) *error = Reason("cannot create " + temp);
        return false;
    }
    // The flush must succeed before the rename; otherwise a crash could leave the new name
    // pointing at data that never reached the disk.
    const bool written = WriteAll(fd, content) && ::fsync(fd) == 0;
    // The reason is taken here because the close and unlink below may change errno.
    const std::string writeError = written ? "" : Reason("cannot write " + temp);
    ::close(fd);
    if (!written) {
        ::unlink(temp.c_str());
        if (error) *error = writeError;
        return false;
    }
    // An abandoned write leaves the temporary file in place, as a crash would; the next write to
    // the same path removes it.
    if (beforeRename && !beforeRename(temp)) {
        if (error) *error = "write of " + path + " abandoned before the rename";
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        if (error) *error = Reason("cannot replace " + path);
        ::unlink(temp.c_str());
        return false;
    }
    SyncFolder(std::filesystem::path(path).parent_path());
    SyncWrittenFiles();
    return true;
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
    std::string error;
    return ReadRegularFile(path, error);
}

// Links are followed here, unlike in AppendToRegularFile. The type and size checks use the open
// descriptor, so swapping the path in between cannot get round them.
std::optional<std::string> ReadRegularFile(const std::string& path, std::string& error, size_t maxBytes) {
    // Non-blocking, so that opening a FIFO with no writer returns at once instead of waiting.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = Reason("cannot open " + path);
        return std::nullopt;
    }
    struct stat info {};
    std::optional<std::string> text;
    if (::fstat(fd, &info) != 0) {
        error = Reason("cannot examine " + path);
    } else if (!S_ISREG(info.st_mode)) {
        error = path + " is not a regular file";
    } else if (static_cast<uint64_t>(info.st_size) > maxBytes) {
        error = TooLarge(path, maxBytes);
    } else {
        std::string content;
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                error = Reason("cannot read " + path);
                break;
            }
            if (n == 0) {
                // The result is set only at end of file, so a failure midway drops what was read
                // and returns nullopt.
                text = std::move(content);
                break;
            }
            content.append(buffer, static_cast<size_t>(n));
            // Checked again while reading, since the file can grow after fstat or report a size
            // smaller than what it yields.
            if (content.size() > maxBytes) {
                error = TooLarge(path, maxBytes);
                break;
            }
        }
    }
    ::close(fd);
    return text;
}

// Runs at most twice: the second pass happens only after a rotation and opens a new file under the
// old name.
bool AppendToRegularFile(const std::string& path, const std::string& text, size_t rotateAt,
                         std::string& error) {
    const int flags = O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    for (bool rotated = false;;) {
        // With no reader a FIFO refuses a non-blocking open for writing; with one, fstat refuses it.
        const int fd = ::open(path.c_str(), flags, 0644);
        if (fd < 0) {
            error = errno == ELOOP ? path + " is a symbolic link" : Reason("cannot open " + path);
            return false;
        }
        struct stat info {};
        if (::fstat(fd, &info) != 0) {
            error = Reason("cannot examine " + path);
            ::close(fd);
            return false;
        }
        if (!S_ISREG(info.st_mode)) {
            error = path + " is not a regular file";
            ::close(fd);
            return false;
        }
        const uint64_t size = static_cast<uint64_t>(info.st_size);
        // With rotateAt 1000, a file of 990 bytes and a text of 20 rotate, while a text of 10
        // still fits. An empty file is not rotated, so a text longer than the limit is written
        // whole rather than rotating for ever.
        if (!rotated && size > 0 && size + text.size() > rotateAt) {
            ::close(fd);
            if (::rename(path.c_str(), (path + ".1").c_str()) != 0) {
                error = Reason("cannot rotate " + path);
                return false;
            }
            rotated = true;
            continue;
        }
        const bool written = WriteAll(fd, text);
        if (!written) error = Reason("cannot write " + path);
        ::close(fd);
        return written;
    }
}

// Tries the plain name, then -1, -2 and so on for files set aside within the same second.
// symlink_status does not follow links, so a dangling link also counts as a taken name.
std::string AsideName(const std::string& path) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const std::string stem =
        path + ".unreadable-" + std::to_string(std::chrono::duration_cast<std::chrono::seconds>(now).count());
    std::string aside = stem;
    std::error_code ec;
    for (int i = 1; std::filesystem::exists(std::filesystem::symlink_status(aside, ec)); ++i)
        aside = stem + "-" + std::to_string(i);
    return aside;
}

std::string PrepareWritableFolder(const std::string& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return "cannot create data folder " + folder + ": " + ec.message();
    // Shards of one run check the same folder at once: each needs a probe of its own.
    static std::atomic<unsigned> probes{0};
    const std::string probe = (std::filesystem::path(folder) / (".write-check-" + std::to_string(::getpid()) +
                                                                "-" + std::to_string(probes++)))
                                  .string();
    std::string error;
    // Going through the atomic write tests creating, flushing and renaming in this folder, which
    // is what later saves need, rather than permission bits alone.
    if (!WriteFileAtomically(probe, "ok\n", &error))
        return "data folder " + folder + " is not writable: " + error;
    std::filesystem::remove(probe, ec);
    return {};
}

} // namespace lb
