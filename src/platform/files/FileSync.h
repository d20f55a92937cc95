#pragma once
// In the browser the data folder lives in memory and is copied to the page's persistent storage
// (IndexedDB) after each write; the page counts a save as kept once that copy is done. On the desktop
// a write is durable when it returns, and this does nothing.

#include <functional>
#include <string>

namespace lb {

/// Asks for the written files to be copied to persistent storage (at once, or right after a copy that
/// is under way). Main thread; any time.
void SyncWrittenFiles();

/// Called on the main thread with a one-line reason when a copy fails (private browsing, a full
/// quota): the files stay in memory only. Replaces the previous handler; empty: none.
void SetFileSyncFailureHandler(std::function<void(const std::string& reason)> handler);

} // namespace lb
