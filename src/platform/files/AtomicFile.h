#pragma once
// Whole-file writes that never leave a half-written file behind: write a temporary file, flush it to
// the disk, rename it over the target, then flush the folder so the rename itself survives a crash.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace lb {

/// Called after the temporary file is durable and before the rename; returning false abandons the
/// write (the target keeps its previous content). Tests use it to stand for a crash at that moment.
using BeforeRenameHook = std::function<bool(const std::string& tempPath)>;

/// Replaces `path` with `content` atomically. On failure returns false and fills `error` with a
/// one-line reason; the previous file is then untouched. A `path` that exists and is not a regular
/// file (a folder, FIFO or device) is refused. The temporary file `path`.tmp is always created new:
/// whatever was there before (a link included) is removed, never written through.
bool WriteFileAtomically(const std::string& path, const std::string& content, std::string* error,
                         const BeforeRenameHook& beforeRename = {});

/// ReadRegularFile without the reason; nullopt when the file does not exist or is refused.
std::optional<std::string> ReadWholeFile(const std::string& path);

/// Files the game reads from outside are never this large; a bigger one is refused unread.
inline constexpr size_t MaxReadBytes = size_t{64} << 20;

/// Reads a whole regular file without ever blocking: a FIFO, device or folder is refused unread, as
/// is a file beyond `maxBytes`. nullopt with `error` set to one line (naming the path) otherwise.
std::optional<std::string> ReadRegularFile(const std::string& path, std::string& error,
                                           size_t maxBytes = MaxReadBytes);

/// Appends `text` to the regular file `path`, creating it, without blocking and never through a link.
/// When the file would grow past `rotateAt` bytes it first becomes `path`.1, replacing the older
/// generation. False with `error` set to one line (naming the path) when nothing was written.
bool AppendToRegularFile(const std::string& path, const std::string& text, size_t rotateAt,
                         std::string& error);

/// A free name beside `path` for keeping an unreadable file: `path.unreadable-<seconds since 1970>[-n]`.
std::string AsideName(const std::string& path);

/// Creates `folder` and its parents and checks that a file can be written in it. Returns an empty
/// string on success, else a one-line reason.
std::string PrepareWritableFolder(const std::string& folder);

} // namespace lb
