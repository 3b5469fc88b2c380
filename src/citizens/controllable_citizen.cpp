/*
 * Lets a monarch drive a citizen: it records who is in control, steers the mover, and points
 * camera and controller at the unit. AssumeControl sets the fields that isControlled and
 * walletInUse rely on, and ReleaseControl clears them. A promotion takes the controller out first,
 * so that EndControl has none left to release when the old citizen leaves play.
 */
#include "citizens/controllable_citizen.h"

#include "citizens/character.h"
#include "citizens/habits/bearings.h"
#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "common/units/mover.h"
#include "monarch/player.h"
#include "presentation/camera/camera_marshaller.h"
#include "presentation/camera/main_camera.h"
#include "realm/dominion.h"
#include "units/wallet/wallet.h"

namespace {

Ref<Player> MonarchOf(int playerId) {
  return playerId == 0 ? Bearings::Realm().playerOne : Bearings::Realm().playerTwo;
}

}  // namespace

void ControllableCitizen::AssumeControl(int playerId, Ref<IUnitController> unitController) {
  PlayerId = playerId;
  _unitController = unitController;
  GetGO()->GetComponent<Character>()->skipDemote = true;
  // The wallet is looked up after PlayerId and _unitController are set: with a controller in place
  // it is the monarch's purse that may now take coins and gems.
  if (collectsForMonarch()) walletInUse()->canGrabCoins = walletInUse()->canGrabGems = true;

  _controllerRequest.Send(playerId);
  if (playerId != 0) _cameraFocusRequest.Send(playerId);
}

void ControllableCitizen::ReleaseControl() {
  PlayerId = -1;
  DespawnOnLoad = false;
  _unitController = nullptr;
  _controllableSprinting = false;
  GetGO()->GetComponent<Character>()->skipDemote = false;
}

Ref<Wallet> ControllableCitizen::walletInUse() const {
  return isControlled() ? MonarchOf(PlayerId)->wallet() : GetGO()->GetComponent<Wallet>();
}

void ControllableCitizen::Steer(int direction, bool startSprint, bool stopSprint, float walkSpeed, float runSpeed) {
  // The sprint is remembered between calls: startSprint with direction 1 gives runSpeed, and the
  // next call without either flag still runs. stopSprint or standing still ends it, but
  // startSprint wins if it comes in the same call.
  if (startSprint || stopSprint || direction == 0) _controllableSprinting = startSprint;
  Mover& mover = *GetGO()->GetComponent<Mover>();
  if (direction == 0) return mover.Stop();
  mover.SetSpeed(_controllableSprinting ? runSpeed : walkSpeed, direction);
}

Ref<IUnitController> ControllableCitizen::TakeController() { return std::exchange(_unitController, nullptr); }

void ControllableCitizen::EndControl() {
  if (const Ref<IUnitController> controller = TakeController()) controller->ReleaseControl();
  // Also after a promotion, so that the next life out of the pool is nobody's.
  if (PlayerId != -1 || DespawnOnLoad) ReleaseControl();
}

void ControllableCitizen::DespawnAfterLoad() {
  GetGO()->GetComponent<Character>()->StartTask(DespawnOnceMonarchExists());
}

Task ControllableCitizen::DespawnOnceMonarchExists() {
  // The unit's other records are still to be applied.
  co_yield Task::NextFrame();
  co_yield Task::Until([] { return bool(Bearings::Realm().playerOne); });
  // Cleared before the object is pooled, since EndControl tests this flag and it can be written
  // into a save.
  DespawnOnLoad = false;
  Pool::Despawn(GetGO());
}

void ControllableCitizen::RecvCameraFocusRequest(int playerId) {
  const int camera = Managers::IsP2Active() && playerId == 1 ? 1 : 0;
  CameraMarshaller::Inst()->GetCamera(camera)->SetTarget(GetGO());
}

void ControllableCitizen::RecvControllerRequest(int playerId) {
  const Ref<Player> monarch = Bearings::Realm().GetPlayer(playerId);
  if (!monarch) throw BadMessage(Format("There is no player {0}", playerId));
  if (monarch->CurrentUnitController) monarch->CurrentUnitController->SetCurrentTargetUnit(GetGO());
}
