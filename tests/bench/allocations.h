#pragma once

#include <cstddef>

/// How often the benchmark program has called operator new.
size_t AllocationCount();
