#pragma once

/// The deities whose statues bless the whole campaign once they are activated.
enum class Deity { Archer, Worker, Knight, Farmer, Time, Total };

/// A statue is first unlocked with gems, then activated with coins.
enum class DeityStatus { GemLocked, CoinLocked, Activated };
