#pragma once

#include <cstddef>
#include <cstdint>

/// The surroundings of every fuzz target: a home folder of its own, a quiet log, and a crash on any logged fault, so
/// that the fuzzer takes a fault for a finding.
void PrepareForFuzzing();

/// Stops with a message, which the fuzzer reports as a finding.
[[noreturn]] void Finding(const char* what);
