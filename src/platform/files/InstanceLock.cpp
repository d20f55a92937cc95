/*
 * Holds an exclusive flock on the data folder itself, so a second instance is turned away at once
 * instead of waiting; the lock lasts as long as the descriptor stays open.
 */
#include "platform/files/InstanceLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace lb {

std::optional<InstanceLock> InstanceLock::Acquire(const std::string& folder, std::string& error) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open the data folder " + folder + " to lock it: " + std::strerror(errno);
        return std::nullopt;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, because close may change errno before the message is built.
        const int why = errno;
        ::close(fd);
        error = why == EWOULDBLOCK ? "another instance of the game is already using the data folder " + folder
                                   : "cannot lock the data folder " + folder + ": " + std::strerror(why);
        return std::nullopt;
    }
    return InstanceLock(fd);
}

InstanceLock::~InstanceLock() {
    // Closing the descriptor releases the lock; a negative value means there is none to close.
    if (_fd >= 0) ::close(_fd);
}

} // namespace lb
