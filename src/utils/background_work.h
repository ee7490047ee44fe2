#pragma once

class QThreadPool;

// The threads for long work off the interface thread: decoding pictures, reading workbooks,
// hashing files. Such work never goes to Qt's global pool. The raster painter splits a large
// fill over the global pool's threads and waits for them on the thread that paints, so while
// every global thread is held by long jobs, each paint of the interface waits for one of those
// jobs to end.
namespace BackgroundWork {

// As many threads as the processor runs at once. Jobs still running or queued when the
// application object is destroyed are finished there, as the global pool's are.
[[nodiscard]] QThreadPool& pool();

} // namespace BackgroundWork
