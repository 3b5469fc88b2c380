/*
 * Names the castle's levels in rising order, which must be kept because castle code compares them
 * with >= and counts through them from 0.
 */
#pragma once

enum class CastleLevel { Castle1, Castle2, Castle3, Castle4, Castle5, Castle6, Castle7 };
