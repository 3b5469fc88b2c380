/*
 * Numbers the biomes from 0, so NumberOfBiomes is their count, 4.
 */
#pragma once

enum class Biomes { Invalid = -1, OakAndBirch, Eastmarch, Ashfields, Frostreach, NumberOfBiomes };
