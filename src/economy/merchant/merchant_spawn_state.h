#pragma once

/// What became of the island's one merchant. The realm keeps this, so that one who has left does not come again.
enum class MerchantSpawnState { NotSpawned, Spawned, NoHouse, Despawned };
