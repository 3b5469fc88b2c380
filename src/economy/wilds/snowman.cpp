/*
 * The hat is looked up by name at creation, flies to the nearest monarch on payment, and on
 * landing changes both the campaign's coat of arms and what he wears. Whether it is still there is
 * all that gets saved.
 */
#include "economy/wilds/snowman.h"

#include "common/scene/managers.h"
#include "monarch/player.h"
#include "realm/dominion.h"
#include "saves/campaign_save_data.h"
#include "ui/heraldry/coat_of_arms.h"

REFLECT(SnowmanData) { FIELD(hasHat); }

REFLECT(Snowman, Payable) {}

namespace {

constexpr float FlightSeconds = 0.5f;
constexpr Vector3 OnTheHead{0.f, 1.3f, 0.f};
const Color SantaRed = Color::FromHex("e60b0b").value();

}  // namespace

void Snowman::OnCreate() {
  Payable::OnCreate();
  for (const Ref<SceneObject>& child : object()->children())
    if (child->name() == "Hat") _hat = child;
  _hasHat = true;
}

void Snowman::Pay() {
  _hasHat = false;
  StartTask(PlayerPicksUpHat());
}

Task Snowman::PlayerPicksUpHat() {
  const Ref<Player> monarch = Managers::Inst()->dominion->GetNearestPlayer(x(), false);
  if (!monarch || !_hat) co_return;
  const Vector3 start = _hat->position();
  float elapsed = 0.f;
  while (elapsed < FlightSeconds) {
    elapsed += Time::deltaTime();
    const Vector3 goal = monarch->position() + OnTheHead;
    // The goal is read anew each frame, so the hat follows a moving monarch. After 0.25 seconds it
    // is halfway; the cap keeps a long last frame from overshooting.
    _hat->setPosition(start + (goal - start) * std::min(1.f, elapsed * 2.f));
    co_yield Task::NextFrame();
  }
  Destroy(_hat);
  CampaignSaveData& campaign = *CampaignSaveData::current();
  CoatOfArms arms = campaign.coatOfArms();
  arms.primaryColor = SantaRed;
  campaign.setCoatOfArms(arms);
  monarch->setHat(Player::Hat::Santa);
}

SavedRecord Snowman::RetrieveData() { return SnowmanData{_hasHat}; }

void Snowman::ApplyData(const SavedRecord& record) {
  _hasHat = record.As<SnowmanData>().hasHat;
  // Relies on OnCreate having found the hat already.
  if (!_hasHat && _hat) Destroy(_hat);
}
