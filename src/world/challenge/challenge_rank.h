/*
 * Ranks rise with their number, which lets ChallengeManager compare them as integers.
 */
#pragma once

enum class ChallengeRank { None, Bronze, Silver, Gold, Cursed, Total };
