#pragma once

#include <string>

#include "engine/core/color.h"

/// The colour in which today's number is written: it warns of a boss night and tells of a quiet one.
Color ColorOfToday(Color normalDay, Color bossDay, Color recoveryDay);

/// The number of a day as the interface writes it: "xiv".
std::string DayNumeral(int day);
