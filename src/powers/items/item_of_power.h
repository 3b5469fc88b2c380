#pragma once

#include "engine/engine.h"
#include "powers/items/item_type.h"

class Player;
class SpriteRendererFX;

/// Something that a monarch holds in place of the torch, and uses with the ability button.
class ItemOfPower : public Component {
  REFLECTED

 public:
  using ItemType = ::ItemType;

  /// A puzzle's reward: unlocks the item for the campaign and hands it to the monarch who paid, if he can hold one.
  static void Award(ItemType item, Ref<Player> monarch);

  /// Called on both peers. Overrides call this first, which counts the use.
  virtual void TriggerItemAbility();
  virtual bool CanActivate() const { return Time::time() > _nextActivationTime; }
  /// While a lasting effect runs.
  virtual bool CanCancel() const { return _nextActivationTime - Time::time() > _itemCooldown; }
  /// End a lasting effect early: for the game's reasons, or at the player's wish.
  virtual void DeactivateAbility() {}
  virtual void CancelAbility() {}

  float ItemCooldown() const { return _itemCooldown; }
  virtual float CooldownRemaining() const;
  /// The fixed net id of an item that has remote calls; else -1.
  virtual int GetRpcId(int /*playerId*/) const { return -1; }

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

  /// For items whose cooldown shows on their torch.
  Event<> OnCooldownStarted;

  ItemType itemType = ItemType::None;
  Ref<SceneObject> TorchObject;

 protected:
  /// It cannot be used for its cooldown, counted from `delay` seconds from now.
  void StartCooldown(float delay = 0.f) { _nextActivationTime = Time::time() + delay + _itemCooldown; }

  Ref<Player> _player;

 private:
  void HandleOnCoatOfArmsChanged();

  Ref<SpriteRendererFX> _spriteFX;  ///< Recoloured with the coat of arms.
  float _itemCooldown = 0.f;
  float _nextActivationTime = 0.f;
};
