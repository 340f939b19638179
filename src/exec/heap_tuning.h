#pragma once
// How the C library's allocator is set up for a script run.

namespace tarvik {

// Keeps the memory a run frees for its next allocations instead of handing
// it back to the system after every large free. Call before the run's thread
// starts; calling it again changes nothing.
void tuneHeapForScripts();

}  // namespace tarvik
