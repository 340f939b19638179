#include "exec/heap_tuning.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

namespace tarvik {

void tuneHeapForScripts() {
#if defined(__GLIBC__) && defined(M_ARENA_MAX)
  // Left to itself, glibc gives the script thread an arena of its own and
  // trims it with madvise whenever a block of 64 KiB or more is freed, and
  // serves blocks above 128 KiB with mmap and munmap. A loop over a long
  // text then spends most of its time in the kernel, mapping, unmapping and
  // flushing pages. One arena for the whole process, blocks up to 32 MiB
  // from the heap, and trimming only past 128 MiB of free space keep the
  // pages in the process.
  static const bool done = [] {
    mallopt(M_ARENA_MAX, 1);
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 128 * 1024 * 1024);
    return true;
  }();
  (void)done;
#endif
}

}  // namespace tarvik
