/*
 * Tells the layout whether a block may still be placed and how pressing it is, judging by counts
 * that the caller keeps, and later copies the chosen block into the level. Width and left edge
 * both rest on an extent measured once from the tiles. CloneInto walks the block's groups and
 * leaves each object to CloneObject, which places it, swaps placeholders and informs the realm.
 */
#include "world/level/level_block.h"

#include "common/scene/managers.h"
#include "presentation/camera/dejiggler.h"
#include "realm/dominion.h"
#include "world/level/cloner.h"
#include "world/level/level.h"
#include "world/level/level_config.h"
#include "world/level/prefab_placeholder.h"
#include "world/nature/tile.h"
#include "world/world.h"

ENUM_NAMES(LevelBlockSide, Any, Left, Right, Distribute, CliffDependent);

REFLECT(LevelBlock, Component) {
  FIELD(groupOne);
  FIELD(groupTwo);
  FIELD(groupThree);
  FIELD(forcePlacement);
  FIELD(side);
  FIELD(minDistance);
  FIELD(maxDistance);
  FIELD(maximizeMutualDistance);
  FIELD(absoluteCenter);
  FIELD(cameraBlockMarker);
}

namespace {

// The island's ends come before everything else, and forced blocks before the ordinary ones.
constexpr int EndPriority = 11;
constexpr int ForcedPriority = 5;

int CountOf(const LevelBlock::GroupCounts& counts, LevelBlockGroup group) {
  const auto found = counts.find(group);
  return found == counts.end() ? 0 : found->second;
}

}  // namespace

// None counts as neither full nor short, so an unused second or third group does not hold a block
// back.
bool LevelBlock::CountAtMax(const LevelConfig& config, const GroupCounts& counts, LevelBlockGroup group) {
  return group != LevelBlockGroup::None && CountOf(counts, group) >= config.GetCount(group).max;
}

bool LevelBlock::CountUnderMin(const LevelConfig& config, const GroupCounts& counts, LevelBlockGroup group) {
  return group != LevelBlockGroup::None && CountOf(counts, group) < config.GetCount(group).min;
}

bool LevelBlock::CanPlace(const LevelConfig& config, const GroupCounts& counts) const {
  const auto isFull = [&](LevelBlockGroup group) { return CountAtMax(config, counts, group); };
  return groupOne != LevelBlockGroup::None && !isFull(groupOne) && !isFull(groupTwo) && !isFull(groupThree);
}

int LevelBlock::RequiresPlace(const LevelConfig& config, const GroupCounts& counts) const {
  // A full group outweighs everything else: even a forced block then scores 0.
  if (!CanPlace(config, counts)) return 0;
  const auto isShort = [&](LevelBlockGroup group) { return CountUnderMin(config, counts, group) ? 1 : 0; };
  const bool isEnd = groupTwo == LevelBlockGroup::EndLeft || groupTwo == LevelBlockGroup::EndRight;
  // An end block whose second group alone is short scores 11. A forced ordinary block short in all
  // three groups reaches 1 + 1 + 1 + 5 = 8, so it still comes after the end. Without any shortage,
  // a forced block keeps its 5.
  return isShort(groupOne) + isShort(groupTwo) * (isEnd ? EndPriority : 1) + isShort(groupThree) +
         (forcePlacement ? ForcedPriority : 0);
}

const LevelBlock::Span& LevelBlock::Extent() const {
  // Measured once and kept, so tiles that are moved or added afterwards do not count.
  if (_extent) return *_extent;
  const std::vector<Ref<Tile>> tiles = GetComponentsInChildren<Tile>(true);
  if (tiles.empty()) throw TracedError(Format("The block {0} has no tiles", name()));
  // The right end is that of the tile that starts last.
  const auto [first, last] = std::ranges::minmax(tiles, {}, [](const Ref<Tile>& tile) { return tile->GetLeft(); });
  return _extent.emplace(Span{first->GetLeft(), last->GetRight()});
}

std::vector<Ref<SceneObject>> LevelBlock::CloneInto(Level& level, float posX) const {
  std::vector<Ref<SceneObject>> copies;
  for (const Ref<SceneObject>& group : object()->children()) {
    if (!group->activeSelf()) continue;
    const Ref<SceneObject> layer = level.GetLayer(group->name());
    // Each active group must bear a layer's name. During a generation this exception makes the
    // whole island fail.
    if (!layer) throw TracedError(Format("{0} in the block {1} is no content layer", group, name()));
    for (const Ref<SceneObject>& child : group->children()) {
      if (child->activeSelf()) copies.push_back(CloneObject(posX, layer, child));
    }
  }
  // Registration works on what CloneObject returned, so a swapped placeholder's replacement gets
  // the id and not the placeholder.
  for (const Ref<SceneObject>& copy : copies) {
    if (copy) Cloner::RegisterNetworkedObjects(copy);
  }
  return copies;
}

Ref<SceneObject> LevelBlock::CloneObject(float posX, Ref<SceneObject> contentLayer, Ref<SceneObject> child) const {
  // The group's own position is left out. With the layer at x 0, a child at 3 and a shift of -35,
  // the copy stands at -32 before rounding.
  const Vector3 place = contentLayer->position() + child->localPosition() + Vector3(posX, 0.f, 0.f);
  Ref<SceneObject> copy = Instantiate(child, Dejiggler::RoundToPixels(place), child->rotation(), contentLayer);
  if (!copy) return nullptr;  // it has found itself out of place here

  Dominion& realm = *Managers::Inst()->dominion;
  // The marker field refers to the authored object, so the original is compared and its copy
  // handed over.
  if (child == cameraBlockMarker && side == LevelBlockSide::Left) realm.cameraMinX = copy;
  if (child == cameraBlockMarker && side == LevelBlockSide::Right) realm.cameraMaxX = copy;

  const Ref<PrefabPlaceholder> placeholder = copy->GetComponent<PrefabPlaceholder>();
  // From here `copy` is the replacement, so the campfire check, the pinning and the name handling
  // apply to what really stays.
  if (placeholder && !placeholder->doNotSwap) copy = placeholder->Swap();
  if (!copy) return nullptr;
  if (copy->CompareTag("Campfire")) realm.campfirePosition = copy->localPosition().x;
  Cloner::Pin(copy);
  if (const Ref<World> world = World::Current()) world->ImproveCharacterNameReadability(copy);
  return copy;
}
