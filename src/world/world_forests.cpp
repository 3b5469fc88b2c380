/*
 * Groups forest items into forests and keeps overlapping forests merged. GenerateForests takes the
 * items that have no forest yet, lets each join a forest it overlaps or start one, and then cuts
 * forests at the splitters. AddForest and RemoveForest update the shared list and the forest count
 * in the statistics.
 */
#include "common/scene/managers.h"
#include "platform/stats/stats.h"
#include "world/nature/forest.h"
#include "world/nature/forest_item.h"
#include "world/nature/forest_splitter.h"
#include "world/world.h"

void World::GenerateForests() {
  std::vector<Ref<ForestItem>> items = Scenes::FindComponents<ForestItem>();
  std::erase_if(items, [](const Ref<ForestItem>& item) { return !item->enabled() || item->forest(); });
  // Rects are refreshed first, because both the sort and the region of a new forest read them.
  for (const Ref<ForestItem>& item : items) item->UpdateRect();
  std::ranges::stable_sort(items, {}, [](const Ref<ForestItem>& item) { return item->rect().center().x; });

  for (const Ref<ForestItem>& item : items) {
    if (const Ref<Forest> forest = FindOrCreateForest(item, HasAuth())) {
      item->SetForest(forest);
    } else {
      Log::Info("Could not find forest for ForestItem {0}, ForestItem may linger", item);
    }
  }
  // Splitting comes last, since an item placed afterwards could overlap both halves and merge them
  // again.
  for (const Ref<ForestSplitter>& splitter : forestSplitters) SplitForest(splitter->x());
}

Ref<Forest> World::FindOrCreateForest(Ref<ForestItem> item, bool allowCreate) {
  const auto overlapping =
      std::ranges::find_if(forests, [&](const Ref<Forest>& forest) { return item->OverlapsForest(*forest); });
  Ref<Forest> forest = overlapping == forests.end() ? nullptr : *overlapping;
  if (!forest && allowCreate) {
    forest = CreateForest();
    forest->SetRegion(item->rect());
  }
  if (!forest) return nullptr;
  forest->Add(item);
  if (allowCreate) MergeForest(forest);
  return forest;
}

Ref<Forest> World::CreateForest() const { return Instantiate(forestPrefab, gameLayer); }

void World::MergeForest(Ref<Forest> forest) {
  const auto overlaps = [&](const Ref<Forest>& other) { return other != forest && forest->Overlaps(*other); };
  // The search restarts after each merge, because the grown region may now reach forests it missed
  // before. The loop ends only once the destroyed forest has left the list.
  for (auto other = std::ranges::find_if(forests, overlaps); other != forests.end();
       other = std::ranges::find_if(forests, overlaps)) {
    forest->MergeWith(**other);
    DestroyImmediate((*other)->object());
  }
}

void World::SplitForest(float x) {
  // Walks a copy, so that forests added or removed during a split cannot invalidate the loop.
  for (const Ref<Forest>& forest : std::vector(forests)) {
    if (forest && forest->GetRegion().Contains({x, 1.f})) forest->Split(x, *CreateForest());
  }
}

Ref<Forest> World::GetForestForPosition(float x) const {
  const auto found = std::ranges::find_if(forests, [x](const Ref<Forest>& forest) {
    const Rect region = forest->GetRegion();
    // The right edge is left out: a region from 10 to 20 holds 10 but not 20, so of two forests
    // that meet at 20 only the right one matches.
    return region.xMin() <= x && x < region.xMax();
  });
  return found == forests.end() ? nullptr : *found;
}

void World::AddForest(Ref<Forest> forest) {
  if (std::ranges::find(forests, forest) != forests.end())
    return Log::Info("Tried to add already added forest to World");
  forests.push_back(forest);
  CountForests();
}

void World::RemoveForest(Ref<Forest> forest) {
  if (std::erase(forests, forest) > 0 && activeInHierarchy()) CountForests();
}

void World::CountForests() const { Managers::Inst()->stats->SetStat(Stat::Forests, float(forests.size())); }
