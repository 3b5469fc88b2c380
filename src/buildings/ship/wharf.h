#pragma once

#include "economy/payable.h"
#include "saves/persistent.h"

class Boat;
class BoatPart;
class Droppable;
class GhostHintTrigger;
class Workable;

struct WharfData {
  int numAvailableParts = 0;
  int numStackedParts = 0;
  bool boatLaunched = false;
};

/// Where the ship is built. Each payment delivers one plank, which lies loose, for trolls to steal, until workers have
/// built it in. When the hull is whole, one more payment launches the boat.
class Wharf : public Payable, public Persistent::IBehaviour {
  REFLECTED

 public:
  int numAvailableParts() const { return int(_availableParts.size()); }
  int numStackedParts() const { return int(_stackedParts.size()); }
  bool WorkAvailable() const { return !_stackedParts.empty(); }
  bool boatLaunched() const { return _boatLaunched; }
  const std::vector<Ref<BoatPart>>& allParts() const { return _allParts; }
  /// One work step. False when it has put a plank in place.
  bool DoWork();

  /// Leaves that many planks to buy and that many lying loose, and builds the rest. A count left out is the saved one.
  void CatchupBoat(std::optional<int> numAvailableParts = {}, std::optional<int> numStackedParts = {});
  void SetupDummyPart(Ref<Droppable> piece, int partIndex);
  void Reset();

  bool CanPay(Ref<Player> player) override;
  void Pay() override;

  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override;
  void OnDisable() override;
  SavedRecord RetrieveData() override;
  void ApplyData(const SavedRecord& record) override;
  void GetSerializationData() override;
  void DeserializeFromData() override;

  int workPerPart = 0;
  Ref<Boat> boatPrefab;
  Ref<Droppable> boatPartPrefab, stolenBoatPartPrefab;
  Ref<SceneObject> skeletonBase;  ///< The ribs; also where the boat appears.
  Ref<AudioEmitter> boatLaunchSound, partDropSound;

 private:
  void StackFreeParts();
  void StackPart();
  void SpawnLoosePiece(Ref<BoatPart> part);
  void PlacePart();
  void LaunchBoat();
  void HideHull();
  /// Whether another payment would do anything.
  bool HasPurchase() const;
  void DisableHintIfDone();
  Task PlayDropSound();

  void OnPieceTaken(Ref<Droppable> piece);
  /// Gives the loose piece that stood for it.
  Ref<Droppable> Unstack(Ref<BoatPart> part);
  void RecvBoatReady();
  void RecvPieceStolen(int partIndex, int dummyNetId);

  HostCall<> _boatReadyCall{this, &Wharf::RecvBoatReady};
  HostCall<int, int> _pieceStolenCall{this, &Wharf::RecvPieceStolen};

  Ref<Workable> _workable;
  Ref<GhostHintTrigger> _hintTrigger;
  std::vector<Ref<BoatPart>> _allParts;
  std::vector<Ref<BoatPart>> _availableParts;
  std::vector<Ref<BoatPart>> _stackedParts;  ///< Oldest first.
  OrderedMap<Ref<Droppable>, Ref<BoatPart>> _looseParts;
  OrderedMap<Ref<BoatPart>, Ref<Droppable>> _reverseLooseParts;

  int _currentWork = 0;
  bool _boatLaunched = false;
  bool _wasLoaded = false;  ///< From a save, so the island's free planks have been given already.
  bool ignoreInit = false;  ///< The host's counts came instead.
  int savedAvailableParts = 0;
  int savedStackedParts = 0;
};
