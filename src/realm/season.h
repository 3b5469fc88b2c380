#pragma once

#include "engine/core/flags.h"

/// Single bits, so that a set of seasons is one value.
enum class Season { Summer = 1, Autumn = 2, Winter = 4, Spring = 8 };
FLAG_OPERATORS(Season);

enum class DayPhase { Dawn = 0, Day = 1, Evening = 2, Night = 3 };

inline constexpr float HoursPerDay = 24.f;
