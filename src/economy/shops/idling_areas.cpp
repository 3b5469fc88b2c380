/*
 * Surveys the ground around the campfire for runs of free spots and shares those runs out among
 * idle movers. The areas and their member lists in idlingPositions are the only state.
 * GetIdlingArea enrols a mover on its first request and then returns the same area, until
 * RemoveIdlingMover or a new survey changes the lists. UpdateIdlingPositions repeats the survey
 * and enrols the known movers again.
 */
#include "economy/shops/idling_areas.h"

#include "common/scene/managers.h"
#include "common/units/mover.h"
#include "common/units/side.h"
#include "economy/payable.h"
#include "economy/payable_manager.h"
#include "realm/dominion.h"

namespace {

/// One idler to each this much of an area's width.
constexpr float WidthPerMover = 0.75f;
constexpr float SpotStep = 0.25f;
/// When every area is full, an idler stays this close to the campfire.
constexpr float FallbackReach = 4.f;
constexpr size_t SpotQueryCapacity = 10;

float CampfireX() {
  const Ref<Managers> managers = Managers::Inst();
  return managers && managers->dominion ? managers->dominion->campfirePosition : 0.f;
}

}  // namespace

// The quotient is cut to a whole number: an area 2 units wide gives 2.67 and so holds two movers.
bool IdlingAreas::IdlingPosition::HasRoom() const {
  return std::ssize(idlingMovers) < int((posR - posL) / WidthPerMover);
}

// Measures to the nearer end, even from inside: for an area from 4 to 10, a mover at 6 is 2 away,
// not 0.
float IdlingAreas::IdlingPosition::DistanceTo(float x) const {
  return x > (posL + posR) * 0.5f ? std::abs(posR - x) : std::abs(posL - x);
}

bool IdlingAreas::IsSpotFree(float spotPos, float borderL, float borderR) {
  const float half = IDLING_SPOT_WIDTH * 0.5f;
  const float campfire = CampfireX();
  const float right = std::abs(spotPos + half - campfire);
  const float left = std::abs(spotPos - half - campfire);
  if (right > MAX_IDLING_DISTANCE_FROM_CAMP || left > MAX_IDLING_DISTANCE_FROM_CAMP) return false;
  // Tests both edges, so a spot centred on the campfire, with edges 0.25 away, fails. This parts
  // the runs left and right of the fire.
  if (right < MIN_IDLING_DISTANCE_FROM_CAMP || left < MIN_IDLING_DISTANCE_FROM_CAMP) return false;
  if (spotPos - half < borderL || spotPos + half > borderR) return false;

  const Ref<Managers> managers = Managers::Inst();
  if (!managers || !managers->payables) return true;
  std::array<Ref<Payable>, SpotQueryCapacity> buffer;
  const std::span<Ref<Payable>> near = managers->payables->RetrievePayables(spotPos, 0.5f, buffer, true);
  // An empty result counts as free, while a single payable that is not moveable blocks the spot.
  return std::ranges::all_of(near, [](const Ref<Payable>& payable) { return payable->IsMoveable; });
}

// Clearing the areas also drops their member lists, so a caller who wants to keep the movers must
// copy them first.
void IdlingAreas::FindAreas() {
  idlingPositions.clear();
  const Ref<Managers> managers = Managers::Inst();
  if (!managers || !managers->dominion) return;
  const float borderL = managers->dominion->GetBorderSide(Side::Left, false);
  const float borderR = managers->dominion->GetBorderSide(Side::Right, false);
  const float campfire = CampfireX();

  std::optional<IdlingPosition> run;
  const auto close = [&] {
    // Width runs between the centres of the first and last spots. Four free spots span 0.75 and
    // hold one mover; three span 0.5 and are dropped.
    if (run && int((run->posR - run->posL) / WidthPerMover) >= 1) idlingPositions.push_back(*run);
    run.reset();
  };
  for (int step = 0; step < int(2.f * MAX_IDLING_DISTANCE_FROM_CAMP / SpotStep); ++step) {
    const float spot = campfire + (SpotStep * float(step) - MAX_IDLING_DISTANCE_FROM_CAMP);
    if (!IsSpotFree(spot, borderL, borderR)) {
      close();
    } else if (!run) {
      run = IdlingPosition{spot, spot, {}};
    } else {
      run->posR = spot;
    }
  }
  // A run that reaches the last step has met no blocked spot to end it, so it is stored here.
  close();
}

IdlingAreas::IdlingPosition* IdlingAreas::NearestWithRoom(float x) {
  IdlingPosition* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  for (IdlingPosition& area : idlingPositions) {
    if (!area.HasRoom()) continue;
    const float distance = area.DistanceTo(x);
    if (distance < bestDistance) {
      best = &area;
      bestDistance = distance;
    }
  }
  return best;
}

void IdlingAreas::UpdateIdlingPositions() {
  std::vector<Ref<Mover>> movers;
  for (const IdlingPosition& area : idlingPositions) {
    movers.insert(movers.end(), area.idlingMovers.begin(), area.idlingMovers.end());
  }
  FindAreas();
  for (const Ref<Mover>& mover : movers) {
    if (!mover) continue;
    // A mover that finds no room stays unlisted and is tried again at its next GetIdlingArea call.
    if (IdlingPosition* area = NearestWithRoom(mover->x())) area->idlingMovers.push_back(mover);
  }
}

FloatRange IdlingAreas::GetIdlingArea(Ref<Mover> mover) {
  for (const IdlingPosition& area : idlingPositions) {
    if (std::ranges::find(area.idlingMovers, mover) != area.idlingMovers.end()) return {area.posL, area.posR};
  }
  // A newcomer is placed by distance from the campfire, not from where it stands.
  const float campfire = CampfireX();
  if (IdlingPosition* area = NearestWithRoom(campfire)) {
    area->idlingMovers.push_back(mover);
    return {area->posL, area->posR};
  }
  // The mover is not enrolled here, so a later call can still give it a real area.
  return {campfire - FallbackReach, campfire + FallbackReach};
}

void IdlingAreas::RemoveIdlingMover(Ref<Mover> mover) {
  for (IdlingPosition& area : idlingPositions) std::erase(area.idlingMovers, mover);
}
