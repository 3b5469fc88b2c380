#pragma once

#include "common/units/side.h"
#include "economy/payable.h"
#include "economy/shops/shield_stand_status.h"
#include "saves/persistent.h"

class Banner;
class DroppableShield;
class TowerKnight;

struct PayableShieldData {
  ShieldStandStatus status = ShieldStandStatus::Empty;
};

/// A stand that offers one shield, whose taker becomes a squire in the stand's colours. Its banner flies while he
/// lives; once it is torn the stand can be paid again.
class PayableShield : public Payable, public Persistent::IBehaviour {
 public:
  using Status = ShieldStandStatus;

  Status status() const { return _status; }
  /// On the host, Available puts a new shield on the stand.
  void setStatus(Status status);
  Color colorA() const;
  Color colorB() const;

  void OnShieldTaken() { setStatus(Status::Taken); }
  void OnKnightDestroyed() { setStatus(Status::Broken); }
  void OnShieldDestroyed();
  /// A stand beside a knight's tower has no net id of its own: the tower carries its calls.
  void SetSyncMediator(Ref<TowerKnight> tower);
  /// Moves the place where its shield lies, and the shield that waits there with it.
  void MoveShieldPosition(Vector3 place);

  bool CanPay(Ref<Player> player) override;
  void Pay() override;

  void OnCreate() override;
  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;
  SavedRecord RetrieveData() override;
  void ApplyData(const SavedRecord& record) override;
  void GetSerializationData() override;
  void DeserializeFromData() override;

  /// Raised in place of the state call when the stand does not sync itself.
  Event<Status> OnStatusChanged;

  Ref<DroppableShield> shieldPrefab;
  Ref<SceneObject> shieldPosition;
  Ref<Banner> banner;
  Vector3 bannerStartScale{1.f, 0.f, 1.f};

  bool syncSelf = true;
  Ref<TowerKnight> syncMediator;
  bool castleConstructing = false;  ///< It cannot be paid until the keep stands.
  Side side = Side::Right;

 private:
  void ShowBannerFor(Status status);
  void MakeShieldAvailable();
  void SetColors(Color first, Color second);
  Task RelinkToTower();

  HostCall<int16_t> _stateCall{this, &PayableShield::setStatus};
  HostCall<Color, Color> _colourCall{this, &PayableShield::SetColors};

  Status _status = Status::Empty;
  Ref<SpriteRenderer> _bannerRenderer;
  Ref<SpriteRendererFX> _bannerSpriteFX;
};
