#pragma once

#include "engine/engine.h"

// Marks for the midwinter decorations.
class ChristmasPresent : public Component {};
class ChristmasSleigh : public Component {};
class ChristmasTree : public Component {};
