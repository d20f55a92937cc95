#pragma once
// One running game per data folder: two would overwrite each other's saves. The lock is the kernel's
// advisory lock on the folder itself, so it ends with the process however the process ends, a crash
// never leaves the folder locked, and no file in it can be deleted to break it.

#include <optional>
#include <string>

namespace lb {

class InstanceLock {
public:
    /// Takes the folder's lock without waiting; nullopt with `error` set to one line when another
    /// process holds it or the folder cannot be opened.
    static std::optional<InstanceLock> Acquire(const std::string& folder, std::string& error);

    InstanceLock(InstanceLock&& other) noexcept : _fd(other._fd) { other._fd = -1; }
    InstanceLock& operator=(InstanceLock&&) = delete;
    InstanceLock(const InstanceLock&) = delete;
    ~InstanceLock();

private:
    explicit InstanceLock(int fd) : _fd(fd) {}
    int _fd = -1;
};

} // namespace lb
