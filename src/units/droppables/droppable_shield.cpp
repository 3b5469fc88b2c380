/*
 * Keeps a shield's two colours in step with the coat of arms and with the peers. Local changes,
 * messages and serialized data all end in `RecvShieldColour`, which does the painting.
 */
#include "units/droppables/droppable_shield.h"

#include "economy/shops/payable_shield.h"
#include "net/network_big_boss.h"
#include "net/sync/position_sync.h"
#include "presentation/sprites/sprite_renderer_fx.h"
#include "saves/campaign_save_data.h"

REFLECT(DroppableShield, DroppableTool) {}

void DroppableShield::OnEnable() {
  DroppableTool::OnEnable();
  CampaignSaveData::OnCoatOfArmsChanged.Subscribe(this, &DroppableShield::HandleOnCoatOfArmsChanged);
}

void DroppableShield::OnStart() {
  // Colours and position are sent only by the peer with world authority, and only when a client
  // has caught up to receive them.
  if (!NetworkBigBoss::HasWorldAuth() || !NetworkBigBoss::HasClientCaughtUp()) return;
  SendShieldColour();
  GetComponent<PositionSync>()->SendFullPos(true);
}

void DroppableShield::OnDisable() {
  DroppableTool::OnDisable();
  CampaignSaveData::OnCoatOfArmsChanged.Unsubscribe(this, &DroppableShield::HandleOnCoatOfArmsChanged);
  // The stand is told on every disable, a return to the pool included.
  if (shieldShop) shieldShop->OnShieldDestroyed();
}

void DroppableShield::RefreshColors() {
  const CoatOfArms& arms = CampaignSaveData::current()->coatOfArms();
  RecvShieldColour(arms.primaryColor, arms.secondaryColor);
}

void DroppableShield::SendShieldColour() {
  if (_spriteFX) _shieldColourCall.Send(_spriteFX->recolorA(), _spriteFX->recolorB());
}

void DroppableShield::RecvShieldColour(Color primary, Color secondary) {
  if (!_spriteFX) return;
  _spriteFX->setRecolorA(primary);
  _spriteFX->setRecolorB(secondary);
}

void DroppableShield::GetSerializationData() { ByteBuffer::Write(_spriteFX->recolorA(), _spriteFX->recolorB()); }

void DroppableShield::DeserializeFromData() {
  Color primary, secondary;
  // The same order as in `GetSerializationData`: primary first, then secondary.
  ByteBuffer::ReadInto(primary, secondary);
  RecvShieldColour(primary, secondary);
}
