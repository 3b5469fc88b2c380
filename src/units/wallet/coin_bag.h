#pragma once

#include "engine/engine.h"
#include "routine/handles.h"

class BagCoin;
class InterfaceCamera;
class Player;
class SpriteRenderer;

/// A monarch's purse on screen. Its coins are real bodies heaped inside it, so the bag's shape is the purse's true
/// limit: a coin that rolls off the heap is lost to the ground or the river.
class CoinBag : public Component {
 public:
  enum class FadeState { FadingIn, Opening, Open, Closing, FadingOut, Hidden };

  static constexpr float FadeInTime = 0.1f;
  static constexpr float OpenTime = 0.3f;
  static constexpr float CloseTime = 0.3f;
  static constexpr float FadeOutTime = 0.2f;
  /// Coins beyond this many fall straight through the heap.
  static constexpr int OverflowLimit = 300;

  static inline bool DebugHideCoinBag = false;

  Ref<BagCoin> bagCoinPrefab;
  Ref<BagCoin> bagGemPrefab;
  float coinSpawnInterval = 0.2f;
  Ref<SpriteRenderer> front;
  Ref<SpriteRenderer> back;
  Ref<SpriteRenderer> closed;  ///< Drawn over the other two.
  float targetPosYOffset = 0.25f;
  Ref<Player> player;

  void Init();
  void SetPlayer(Ref<Player> newPlayer);
  int owningPlayerId() const { return _owningPlayerId; }
  /// Whether the bag's monarch is played on this peer.
  bool ShouldShow() const;
  /// Puts the bag in its corner of its monarch's view.
  void RecalcPosition();
  float firstBagPosX() const;
  float secondBagPosX() const;

  FadeState fadeState() const { return _fadeState; }
  void StartShow();
  void StartHide();
  void StartHideLater(float delay);
  void HideImmediate();
  /// Hides a bag that should no longer show.
  void Refresh();

  /// Brings the heap to these counts and shows the bag.
  void ShowCoins(int totalCoins, int totalGems);
  /// They drip in one at a time.
  void AddCoins(int amount, int amountGems);
  void RemoveCoins(int amount);
  void RemoveGems(int amount);
  void Clear();
  const std::vector<Ref<BagCoin>>& heap() const { return _coins; }

  void DespawnCoin(Ref<BagCoin> coin);
  void CoinFell(Ref<BagCoin> coin);

  void OnCreate() override { Init(); }

  /// The camera the bag places itself by: handed over by that camera, else found in the scene when first needed.
  Ref<InterfaceCamera> cachedInterfaceCam;

 private:
  /// The bookkeeping of coins, or of gems.
  struct Kind {
    int shown = 0;  ///< Including those still to drip in.
    int toAdd = 0;
    std::vector<Ref<BagCoin>> spares;
  };

  Kind& KindOf(bool isGem) { return isGem ? _gemKind : _coinKind; }
  bool AreCoinsOwed() const { return _coinKind.toAdd > 0 || _gemKind.toAdd > 0; }
  bool IsUpsideDown() const;
  void SpawnCoin(bool isGem);
  void Remove(bool isGem, int amount);
  void ShowActiveCoins(bool visible);
  void FadeTo(Ref<SpriteRenderer> renderer, float alpha, float seconds);
  void KillFades();

  Routine::Steps Show();
  Routine::Steps Hide();
  Routine::Steps HideLater(float delay);
  Routine::Steps Blink();
  Routine::Steps DripCoins();

  FadeState _fadeState = FadeState::Hidden;
  std::vector<Ref<BagCoin>> _coins;  ///< The heap, gems included, oldest first.
  Kind _coinKind;
  Kind _gemKind;
  int _owningPlayerId = -1;
  bool _showingCoins = false;
  bool hasInitialised = false;
  Ref<SceneObject> _container;

  ISkein<> _show;
  ISkein<> _hide;
  ISkein<float> _hideLater;
  ISkein<> _blink;
  ISkein<> _dripCoins;
};
