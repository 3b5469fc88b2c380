#pragma once

#include "debug/debug_component.h"

class IUnitControllable;
class InputField;
class Portal;

/// The overlay's cheats on money, monarchs, time and the world, and the switches by which other classes change their
/// behaviour. The cheats of a single statement are in its field table.
class DebugCheats : public DebugComponent {
  REFLECTED

 public:
  /// Building at once, felling at once, no cooldowns, and endless money.
  static void SetAutoBuild(bool on);
  /// Does nothing to a monarch who is absent or has none.
  static void LoseCrown(Ref<Player> player);
  /// Reaches further with every call.
  void OnButtonCutdownAllTreesRadius();
  void OfferItemsOfPowerIn(int biomeIndex);

  float chopRadius = 25.f;

  void OnUpdate() override;

 private:
  void UpdateToggles();

  // Monarchs
  void OnButtonLoseCrown();
  static bool GetPlayersInvunerable();
  void OnButtonInvulnerableRulers();
  void OnButtonRandomizeAppearance();
  void OnButtonRandomizeAppearanceThisMount();
  void OnButtonNextAvailableRuler();
  void OnButtonNextItemOfPower(int player);
  void OnButtonDumpHermits();
  void OnButtonTeleportToHermitCabin();
  void OnButtonControlLastSpawn();
  void ReleaseLastControlledUnit();

  // Time
  void OnButtonTogglePause();
  void ChooseTimeScale(int index);
  void SetTimeScale(float scale);
  void OnButtonSkipDay(int num);
  void OnButtonIncreaseDirectorClock();
  void OnButtonSetDirectorClock(float clockTime);

  // The world and the run
  void OnButtonCutdownAllTrees();
  void OnButtonActiaveAllPortals();
  void OnButtonDestroyClosestPortal();
  void OnButtonDestroyAllNonCavePortals();
  Task DestroyClosestCave();
  void OnButtonDefeatGreedNow();
  void OnButtonChallengeEnd();
  void OnButtonChallengeRankUp();
  void OnButtonGetRandomIslandStats();
  void OnButtonInvunerableWalls();
  void OnButtonTitlePreserved();
  void OnButtonDailyChallengeNextBiome();

  // Networking
  void UnjoinableToggle();
  void OnButtonCheckCRPCID();

  Ref<Text> timeScaleText;
  Ref<Text> directorTimescale;
  Ref<InputField> crpcCheckField;
  Ref<Text> crpcSSReturnVal;
  Ref<Text> crpcDynReturnVal;

  int _timeScaleIndex = 2;
  Ref<IUnitControllable> _lastControlled;
};
