/*
 * Keeps the sets of workers, farmers and their jobs, and starts a round of assignment when a job
 * or a new pair of hands arrives. Work, forage and fishing are left to trackers, while fields are
 * matched here by cost. Farmers are foragers too, so a new one triggers both rounds. Removing a
 * worker or a farmer starts no round, so what they leave behind waits for the next one.
 */
#include "buildings/farms/farmland.h"
#include "citizens/farmer.h"
#include "realm/dominion.h"

void Dominion::AddWorker(Ref<Worker> worker) {
  _workers.insert(worker);
  workTracker._totalActors.insert(worker);
  ReassignWork();
}

void Dominion::RemoveWorker(Ref<Worker> worker) {
  _workers.erase(worker);
  workTracker._totalActors.erase(worker);
}

void Dominion::AddFarmer(Ref<Farmer> farmer) {
  _farmers.insert(farmer);
  forageTracker._totalActors.insert(farmer);
  ReassignFarms();
  ReassignForages();
}

void Dominion::RemoveFarmer(Ref<Farmer> farmer) {
  _farmers.erase(farmer);
  forageTracker._totalActors.erase(farmer);
}

void Dominion::AddWork(Ref<Workable> work) {
  workTracker._totalJobs.insert(work);
  ReassignWork();
}

void Dominion::ReassignWork() { workTracker.Reassign(); }

void Dominion::AddForage(Ref<Forageable> forage) {
  forageTracker._totalJobs.insert(forage);
  ReassignForages();
}

void Dominion::RemoveForage(Ref<Forageable> forage) {
  forageTracker._totalJobs.erase(forage);
  ReassignForages();
}

void Dominion::ReassignForages() { forageTracker.Reassign(); }

void Dominion::AddFishing(Ref<Fishable> fishing) {
  fishingTracker._totalJobs.insert(fishing);
  ReassignFishing();
}

void Dominion::ReassignFishing() { fishingTracker.Reassign(); }

void Dominion::AddFarmland(Ref<Farmland> farmland) {
  Farmlands.insert(farmland);
  ReassignFarms();
}

void Dominion::RemoveFarmland(Ref<Farmland> farmland) {
  Farmlands.erase(farmland);
  ReassignFarms();
}

void Dominion::ReassignFarms() {
  // Copies, because a farmer who is given a field wakes at once and may ask for another round.
  const List<Farmer> farmers = _farmers.items();
  List<Farmland> fields;
  std::ranges::copy_if(Farmlands, std::back_inserter(fields),
                       [](const Ref<Farmland>& field) { return field && field->farmable; });

  // Comes before the early return, so that farmers let go of removed or unfarmable fields even
  // when no field is left.
  for (const Ref<Farmer>& farmer : farmers) {
    if (farmer->farmland().wasSet() && std::ranges::count(fields, farmer->farmland()) == 0)
      farmer->AssignToFarm(nullptr);
  }
  if (farmers.empty() || fields.empty()) return;

  const int fieldCount = static_cast<int>(fields.size());
  const std::vector<int> chosen =
      _jobAssigner.Compute(static_cast<int>(farmers.size()), fieldCount,
                           [&](int farmer, int field) { return farmers[farmer]->GetTaskCost(fields[field]); });
  // An index of fieldCount or more means that the farmer goes without: with 3 fields, 0 to 2 name
  // a field and 3 gives null.
  for (size_t i = 0; i < farmers.size(); ++i)
    farmers[i]->AssignToFarm(chosen[i] < fieldCount ? fields[chosen[i]] : nullptr);
}
