#pragma once

#include "common/units/ranges.h"
#include "net/rpcable.h"
#include "routine/events/skein_value.h"
#include "saves/persistent.h"

class AudioEmitter;
class Damageable;
class Droppable;
class DroppableTool;
class IUnitController;
class Mover;
class Rigidbody;
class SpriteRendererFX;
class Wallet;
enum class DamageSource;

struct CharacterData {
  bool isGrabbed = false;
  bool inert = false;
};

/// What all townsfolk share, whatever their trade: their colours and purse, being hit, grabbed or inspired, and the
/// changes of profession. The profession is the object's tag, and its behaviour a component beside this one.
///
/// A change of profession replaces the whole object with a pooled one of the new kind, and despawns the old one before
/// the call returns.
class Character : public Component, public Persistent::IBehaviour, public Persistent::IDecayable, public IRPCable {
  REFLECTED

 public:
  /// The profession that each tool gives, both by tag.
  static const std::map<std::string, std::string>& Professions();

  // Changes of profession. Each answers the new citizen; a monarch who drives this one is handed on to it.
  Ref<Character> Promote(const std::string& newTag, Ref<IUnitController> unitController = nullptr);
  Ref<Character> Promote(Ref<DroppableTool> tool, Ref<IUnitController> unitController = nullptr);
  /// Promotes with a tool that lies in the world, and removes the tool.
  Ref<Character> TakeUp(Ref<DroppableTool> tool, Ref<IUnitController> unitController = nullptr);
  /// One rung down: a berserker to a worker, a peasant to a vagrant, anybody else to a peasant.
  Ref<Character> Demote();

  // Being carried off
  bool CanBeGrabbedNow() const { return grabbable && !grabbed() && (!inert || overriden); }
  /// The citizen drops everything. Answers the peasant that is left of it, who is the one held.
  Ref<Character> Grab();
  void Release();
  void MakeUngrabbable(float waitTime);
  bool grabbed() const { return _grabbed.value(); }
  const SkeinValue<bool>& iGrabbed() const { return _grabbed; }

  /// Takes the citizen out of play for the rest of this life, as aboard the boat.
  void BecomeInert();

  // Belongings. Without a direction they fly up to a random side.
  void DropCoins(int numCoins, std::optional<Vector2> direction = {});
  Ref<Droppable> DropItem(std::optional<Vector2> direction = {});
  /// The hits that the purse can still absorb.
  int GetCharacterExtraHp() const;

  // An inspired citizen glows and takes no damage.
  void Inspire(float duration);
  bool IsInspired() const { return Time::time() < _inspiredUntil; }

  void SetBumpForce(FloatRange range) { bumpForce = range; }
  void RestoreBumpForce() { bumpForce = originalBumpForce; }
  bool IsTouchingGround() const;

  // Looks. The host's choices reach the peer by themselves.
  Color skinColor() const { return _skinColor; }
  Color outfitColor() const { return _outfitColor; }
  Color outfitSecondaryColor() const { return _outfitSecondaryColor; }
  void setSkinColor(Color color);
  void setOutfitColor(Color color);
  void setOutfitSecondaryColor(Color color);
  void PickSkinColor();
  /// Vagrants wear rags whatever the override.
  void PickOutfitColor(std::string_view forTag, std::optional<Color> overrideColor = {});
  /// Dresses the citizen in one of the two colours, by chance, trimmed with the other.
  void WearLivery(Color primary, Color secondary);
  void SendSyncColours();
  /// The sparkle of a promotion, on both peers.
  void UpgradeTransitionFX();

  void PlayFootstepSound();
  void PlayRunningFootstepSound();

  SavedRecord RetrieveData() override;
  void ApplyData(const SavedRecord& record) override;
  void ApplyDecay(double amount) override;
  bool BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) override;
  void GetSerializationData() override;
  void DeserializeFromData() override;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

  Event<> OnGrabbed;
  Event<> OnReleased;

  // What a hit does
  FloatRange bumpForce{4.5f, 5.5f};
  bool autoDemote = true;              ///< False leaves the citizen as it is, however hard it is hit.
  bool skipDemote = false;             ///< The citizen vanishes instead of falling a rung.
  bool dropCoinsBeforeDemote = false;  ///< Hits cost coins, until only `demoteAtCoins` are left.
  int demoteAtCoins = 0;
  float coinDropProbability = 1.f;
  Ref<DroppableTool> dropItem;  ///< The tool of the trade, lost with the profession.
  FloatRange dropForce{2.f, 4.f};
  Vector2 dropOffset{-0.1f, 0.3f};
  bool grabbable = true;

  Ref<SceneObject> transformSparklesPrefab;
  Ref<AudioEmitter> spawnSound;
  Ref<AudioEmitter> footstepSound;
  Ref<AudioEmitter> runningFootstepSound;

  // After a lost reign
  bool gatherAtCastlePostLoss = true;
  bool gainStartingCoinsPostLoss = true;

  Ref<Wallet> wallet;
  Ref<SpriteRendererFX> spriteFX;
  bool inert = false;
  bool overriden = false;  ///< Hidden inside a building that draws a figure of its own.

 private:
  Ref<Character> ReplaceBy(const std::string& newTag);
  Ref<Character> DropEverything();
  void Freeze();
  Task RestoreGrabbable(float waitTime);

  void OnPreDamageInspired(int& damageMultiplier, Ref<SceneObject> damager, DamageSource source);
  void HandleOnReceiveDamage(int damageMultiplier, Ref<SceneObject> damager, DamageSource source);
  Vector2 PushDirection(Ref<SceneObject> damager) const;
  bool LoseBelongings(int damageMultiplier, bool keepsTool);
  Ref<SceneObject> TurnIntoTroll();
  void PassBodyOnTo(Ref<SceneObject> successor) const;

  void OnColourChanged();
  Task DelayColourSync();
  void ReceiveCharacterColours(Color skin, Color outfit, Color outfitSecondary);
  void RecvInspire(float duration);

  bool _useOutfitGradient = false;
  Gradient _outfitGradient;

  Ref<Damageable> _damageable;
  Ref<Mover> _mover;
  Ref<Rigidbody> _rigidbody;

  // The template's values, which every life out of the pool starts from.
  FloatRange originalBumpForce;
  int _originalLayer = 0;
  bool _originallyGrabbable = true;

  SkeinValue<bool> _grabbed{false};
  float _inspiredUntil = -1.f;
  Color _skinColor;
  Color _outfitColor;
  Color _outfitSecondaryColor;
  TaskHandle _colourSync;

  HostCall<Color, Color, Color> _colours{this, &Character::ReceiveCharacterColours};
  HostCall<float> _inspire{this, &Character::RecvInspire};
};
