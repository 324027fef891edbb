// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/heap_setup.h"

#include <malloc.h>

void KeepLargeBlocksOutOfTheHeap() {
  // A fixed bound also stops glibc from moving it.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
}
