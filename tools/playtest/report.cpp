/*
 * Reduces a playtest to reflected figures: raw samples become three percentiles, and a survey of
 * the live scenes gives counts, purses and a digest. The survey adds to the counts and purses
 * already held, so each report takes it once.
 */
#include "playtest/report.h"

#include <sys/resource.h>

#include "common/scene/managers.h"
#include "monarch/player.h"
#include "realm/dominion.h"
#include "units/wallet/wallet.h"

REFLECT(Report::Percentiles) {
  FIELD(p50);
  FIELD(p99);
  FIELD(max);
}

REFLECT(Report) {
  FIELD(outcome);
  FIELD(day);
  FIELD(land);
  FIELD(reign);
  FIELD(faults);
  FIELD(creditsRolled);
  FIELD(counts);
  FIELD(coins);
  FIELD(digest);
  FIELD(gameSeconds);
  FIELD(wallSeconds);
  FIELD(peakMemoryMb);
  FIELD(frameMs);
  FIELD(physicsMs);
}

Report::Percentiles Report::Percentiles::Of(std::vector<float> samples) {
  if (samples.empty()) return {};
  std::ranges::sort(samples);
  // Both indexes round down: 4 samples give the third as p50, and up to 100 samples p99 is the
  // maximum.
  return {samples[samples.size() / 2], samples[samples.size() * 99 / 100], samples.back()};
}

void Report::Survey() {
  for (const Ref<Component>& component : Scenes::FindComponents<Component>()) ++counts[component->typeInfo().name];
  if (Managers::InstExists()) {
    // A missing monarch still adds 0, which keeps the second purse at index 1.
    for (const Ref<Player>& monarch : {Managers::Inst()->dominion->playerOne, Managers::Inst()->dominion->playerTwo})
      coins.push_back(monarch && monarch->wallet() ? monarch->wallet()->coins() : 0);
  }
  digest = Format("{0:x16}", DigestOfScenes());
  faults = Log::faultCount();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // Linux gives the peak in kilobytes: 204800 becomes 200.
  peakMemoryMb = static_cast<float>(usage.ru_maxrss) / 1024.f;
}

uint64_t DigestOfScenes() {
  uint64_t hash = 0xCBF29CE484222325;
  Scenes::Walk(false, [&](SceneObject& object) {
    const Vector3 position = object.position();
    hash = Fields::Hash(TypeOf<std::string>(), &object.name(), hash);
    // Each hash seeds the next, so the order of the walk counts too.
    hash = Fields::Hash(TypeOf<Vector3>(), &position, hash);
    for (const Ref<Component>& component : object.components()) {
      hash = Fields::Hash(component->typeInfo(), Fields::AddressOf(*component), hash);
    }
    return false;
  });
  return hash;
}
