#pragma once

#include "common/units/side.h"
#include "engine/engine.h"
#include "net/rpcable.h"
#include "routine/handles.h"
#include "saves/persistent.h"

class AudioEmitter;
class CliffPortalState;
class FallingCaveRock;
class Material;
class Player;
class Portal;

struct BombablePortalData {
  Side side = Side::Right;
};

/// The mouth of a cliff portal's cave. It gives the bomb its marks, takes the monarchs in and out, and when the cave
/// falls gives back all that the enemy has stolen on the island.
class BombablePortal : public Component, public Persistent::IBehaviour, public IRPCable {
 public:
  Side side = Side::Right;
  // Distances from the mouth, towards the cave.
  float bombWaitPosition = 0.f;
  float bombEnterPosition = 0.f;
  float teleportPositionOffset = 0.f;

  std::vector<Ref<SceneObject>> inPortalDisabledObjects;
  std::vector<Ref<SceneObject>> inPortalEnabledObjects;
  Ref<Material> fullscreenMaterial;
  Ref<Material> fullscreenExitMaterial;
  Ref<FallingCaveRock> fallingCaveRockPrefab;
  Ref<AudioEmitter> swirlAudio;
  Ref<SceneObject> gemPrefab;
  Vector2 gemSpitVelocity{-15.f, 5.f};
  Vector2 gemSpitPosition{-2.5f, 2.f};

  Ref<CliffPortalState> portalState;
  Ref<Portal> AttachedPortal;

  float WaitPosition() const { return x() + Outwards() * bombWaitPosition; }
  float EnterPosition() const { return x() + Outwards() * bombEnterPosition; }
  float DetonatePosition() const { return _bombPoint->x(); }

  /// Swirls the monarchs into the cave, unless they are being swirled already.
  void Activate();
  /// The same; whichever monarch asks, both go in.
  void ActivatePortal(Ref<Player> player);
  bool IsSwirling() const;
  /// Stops or restarts the clock, and swaps the scenery.
  void OnTraversePortal(bool enter);
  void RepositionPlayer(Ref<Player> player) const;
  void RepositionPlayerExit(Ref<Player> player) const;
  void StartDroppingStones();

  // Called by the animation of the cave's end; they act on the host only.
  void SpitOutGems();
  /// Dogs and cats as well.
  void SpitOutHermits();
  /// Plays that animation with three gems to return.
  void SpitOutGemsForced();

  SavedRecord RetrieveData() override;
  void ApplyData(const SavedRecord& record) override;
  void GetSerializationData() override;
  void DeserializeFromData() override;

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;
  void OnTriggerEnter(Ref<Collider> other) override;

 private:
  float Outwards() const { return side == Side::Left ? -1.f : 1.f; }
  void RegisterAsMouth();
  /// Whoever set it off; the way in is the same for anyone.
  Routine::Steps IntoCaveRoutine(Ref<Player> activatingPlayer);
  Routine::Steps DropStones();
  Vector3 PickReturnPosition() const;
  void ReturnHermits();
  void ReturnDogs();
  void ReturnCats();

  Ref<SceneObject> _bombPoint;
  Ref<Material> _fullscreenMat;
  Ref<Material> _fullscreenExitMat;  ///< Swept the same way as the swirl.
  std::vector<Ref<FallingCaveRock>> fallingCaveRockPool;
  ISkein<Ref<Player>> _intoCave;
  ISkein<> _dropStones;
};

/// Marks the trigger beside a cave's mouth.
class BombablePortalEnterTrigger : public Component {
 public:
  Ref<BombablePortal> bombablePortal;
};
