#pragma once

#include "saves/persistent.h"

class Boat;
enum class TechnologyAge;

/// A lighthouse comes back from its template alone.
struct LighthouseData {};

/// Guides the monarch safely in: on an island that has one, the boat arrives whole instead of as a wreck.
class Lighthouse : public Component, public Persistent::IBehaviour {
  REFLECTED

 public:
  static constexpr const char* boatPrefabPath = "Prefabs\\Objects\\boat";

  Ref<Boat> SpawnBoat();
  /// Gives a joining client the boat that the host has, lighthouse or not.
  static Ref<Boat> SpawnCatchupBoat();

  void OnEnable() override;
  void OnStart() override;
  void OnDisable() override;
  SavedRecord RetrieveData() override;
  void ApplyData(const SavedRecord&) override {}

  Ref<Boat> boatPrefab;
  float boatSpawnOffset = 5.f;  ///< Towards the campfire.
  TechnologyAge techAge{};
};
