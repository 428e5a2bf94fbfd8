// The pool. Fresh blocks are filled with a pattern, and freeing anything but a live block ends the test.
#pragma once

#include <cstddef>

namespace host {

size_t PoolBlockCount();
size_t PoolBytesInUse();

// The pool and all that `new` and `malloc` handed out, which in the image come from the pool as well. It includes what
// the test itself holds, so compare two readings.
size_t HeapBytesInUse();

// The most that HeapBytesInUse read since the last ResetHeapPeak, counted at every allocation. Without the sanitizers
// only; under them it is what is in use now.
size_t HeapPeakBytes();
void ResetHeapPeak();
// The largest single block that the heap handed out since the last ResetHeapPeak, under the sanitizers as well.
size_t LargestHeapBlock();

// How many pool allocations were asked for so far.
size_t AllocationCount();

// Makes the `nth` pool allocation from now fail, counted from 0.
void FailAllocation(size_t nth);
// Whether the allocation that is to fail has not come yet.
bool AllocationFailurePending();

// Larger pool allocations fail. It starts at 256 MiB, as in a small machine.
void SetLargestAllocation(size_t bytes);

} // namespace host
