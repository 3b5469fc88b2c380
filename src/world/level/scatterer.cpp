/*
 * Fills an island with copies of biome templates. For each object type in turn, the tiles that
 * want it are joined into regions, each region is walked in steps, and each step tries one random
 * template, which may be refused for lack of room. Placed objects leave claims by tag that later
 * tries must respect, so the order of the types matters. Until the closing parallax correction all
 * of this happens in ground coordinates, and the claims compare positions on that footing. The
 * random generator is shared with the caller, so the sequence of draws is part of the result.
 */
#include "world/level/scatterer.h"

#include "common/scene/managers.h"
#include "economy/payable.h"
#include "presentation/camera/dejiggler.h"
#include "presentation/scenery/parallax_2d.h"
#include "presentation/scenery/popup_segment.h"
#include "realm/dominion.h"
#include "world/biome/biome_data.h"
#include "world/biome/biome_holder.h"
#include "world/biome/biome_object_types.h"
#include "world/counted_random.h"
#include "world/level/cloner.h"
#include "world/level/forced_scatter_object.h"
#include "world/level/level.h"
#include "world/level/level_config.h"
#include "world/level/scattered_object.h"
#include "world/nature/tile.h"

namespace {

constexpr float RegionHeight = 6.f;
constexpr int Attempts = 10;  // what each try is given

// Payables claim a band high above the world, so that they keep clear of each other and of nothing else.
Rect Band(float centre, float halfWidth) { return {centre - halfWidth, 50.f, 2.f * halfWidth, 100.f}; }

Rect UnitSquare(const SceneObject& object) { return {object.x() - 0.5f, object.y() - 0.5f, 1.f, 1.f}; }

// The current biome steps in only when the preferred one has no entry for the type. An entry with
// an empty list still wins, and then nothing is placed. The result is a view into the biome's
// data, not a copy.
Scatterer::Templates TemplatesFor(std::string_view typeName, Ref<BiomeData> preferred) {
  const BiomeObjectData* data = preferred ? preferred->GetDataForName(typeName) : nullptr;
  if (!data) data = BiomeData::Current()->GetDataForName(typeName);
  return data ? data->objectOverrides : Scatterer::Templates();
}

// Rounds towards the campfire, then shifts by the offset. With a segment of 4, a campfire at 10
// and an offset of 0.5, an x of 19.5 gives 10 + 8 + 0.5 = 18.5. Within one segment of the campfire
// the rounded part is 0 and the offset is subtracted, on either side.
float SnapToWallGrid(float x, float wallOffset) {
  const float campfire = Managers::Inst()->dominion->CampfireWorldPosition();
  const float snapped = std::trunc((x - campfire) / PopupSegment::SegmentSpace) * PopupSegment::SegmentSpace;
  return campfire + snapped + (snapped > 0.f ? wallOffset : -wallOffset);
}

}  // namespace

void Scatterer::HandleForcedScatterObjects(const LevelConfig& config) {
  for (const Ref<ForcedScatterObject>& point : _level->GetComponentsInChildren<ForcedScatterObject>()) {
    const Templates prefabs = TemplatesFor(point->biomeObjectType, config.levelBiomeOverrides);
    if (!prefabs.empty()) {
      // The chosen template needs a record in the current biome, since record() throws without one
      // and nothing here catches it.
      const Ref<ScatteredObject> prefab = prefabs[_random.Next(0, int(prefabs.size()))];
      const Ref<SceneObject> copy = Instantiate(prefab->object(), point->position(), prefab->rotation(),
                                                _level->GetLayer(prefab->record().layer));
      Cloner::Pin(copy);
      Cloner::RegisterNetworkedObjects(copy);
    }
    // The point goes even when no template was found for it.
    Destroy(point->object());
  }
}

void Scatterer::AddScatteredObjects(std::span<const Ref<Tile>> tiles) {
  for (const BiomeObjectType& type : BiomeHolder::Inst()->GetBiomeObjectTypes()->objectTypes)
    ScatterType(type.name, tiles);
  // Must follow the last type, because the spacing and overlap checks compare uncorrected
  // positions.
  ApplyParallaxCorrection();
}

void Scatterer::ScatterType(const std::string& typeName, std::span<const Ref<Tile>> tiles) {
  const FieldInfo& flag = Tile::ScatterFlag(typeName);
  // The flag is read through an untyped pointer, so the field that bears the type's name must be a
  // bool.
  const auto isWanted = [&](const Tile& tile) { return *static_cast<const bool*>(flag.In(&tile)); };
  for (const RegionRect& region : GetContiguousRegions(tiles, isWanted)) {
    const Templates prefabs = TemplatesFor(typeName, region.biomeOverride);
    // Caught per region, so that a missing record or spacing costs the rest of that region and not
    // the other regions or types. Copies already placed there stay.
    try {
      if (!prefabs.empty()) ScatterObjects(prefabs, region.rect, false);
    } catch (const std::exception& error) {
      Log::Error("Got bad data for: {0}", typeName);
      Log::Error("{0}", error);
    }
  }
}

// A region starts where the condition begins to hold or the biome override changes. With one
// override throughout, wanted tiles over 0-4, 4-8 and 12-16 and an unwanted one over 8-12 give 0-8
// and 12-16. A change of override at 4 would split the first. A change on an unwanted tile adds a
// region of no width.
std::vector<Scatterer::RegionRect> Scatterer::GetContiguousRegions(std::span<const Ref<Tile>> tiles,
                                                                   FunctionRef<bool(const Tile&)> condition) {
  std::vector<RegionRect> regions;
  Ref<BiomeData> previousOverride;
  bool previousHolds = false;
  for (const Ref<Tile>& tile : tiles) {
    const bool holds = condition(*tile);
    if (tile->biomeOverrideData != previousOverride || (holds && !previousHolds)) {
      regions.push_back({{tile->GetLeft(), 0.f, 0.f, 0.f}, tile->biomeOverrideData});
    }
    // The list cannot be empty here: a wanted tile either follows another wanted one or has just
    // opened a region.
    if (holds) regions.back().rect = Rect::MinMax(regions.back().rect.min(), {tile->GetRight(), RegionHeight});
    previousOverride = tile->biomeOverrideData;
    previousHolds = holds;
  }
  return regions;
}

// The first template's record decides how the whole family is laid out, so the family must not be
// empty.
int Scatterer::ScatterObjects(Templates prefabs, const Rect& region, bool deepLog) {
  int placed = 0;
  if (prefabs.front()->record().continuous) {
    placed = ScatterObjectsInRegion(prefabs, region, region.xMin(), region.xMax(), deepLog);
  } else {
    float centre = region.center().x;
    // A success moves `centre` to the copy's actual x, so both walks start from the copy and not
    // from the region's exact middle.
    placed = TryPlaceScatteredObject(prefabs, region, centre, Attempts, deepLog);
    placed += ScatterObjectsInRegion(prefabs, region, centre, region.xMin(), deepLog);
    placed += ScatterObjectsInRegion(prefabs, region, centre, region.xMax(), deepLog);
  }
  if (deepLog) Log::Error("Placed a total of {0} instances from family '{1}'", placed, prefabs.front()->name());
  return placed;
}

int Scatterer::ScatterObjectsInRegion(Templates prefabs, const Rect& region, float start, float end, bool deepLog) {
  const ScatteredObjectData& first = prefabs.front()->record();
  const Ref<Parallax2D> parallax = _level->GetLayer(first.layer)->GetComponent<Parallax2D>();
  // The correction later multiplies x by the ratio, so adjacent copies are set wider apart here. A
  // spacing of 4 at a ratio of 0.5 gives a step of 8 on the ground, which shrinks back to 4.
  const float step = first.adjacent && parallax ? first.spacing / parallax->ratio.x : first.spacing;
  // A step of zero or less would never bring the walk to its end. Written this way round, the test
  // also refuses NaN.
  if (!(step > 0.f)) throw TracedError(Format("{0} has no spacing", first.name()));

  const float direction = start < end ? 1.f : -1.f;
  int placed = 0;
  // Multiplying by the direction lets one comparison serve both ways. From 0 to -10 in steps of 4
  // it tries -4, -8 and -12 if none is placed; the last lies past the end and is left to the
  // bounds check.
  while (direction * end > direction * start) {
    const float stepped = start + direction * step;
    float point = stepped;
    placed += TryPlaceScatteredObject(prefabs, region, point, Attempts, deepLog);
    // A copy snapped back onto the very point where the walk stood would hold it there for ever.
    start = point != start ? point : stepped;
  }
  return placed;
}

// Draws a template and a stray, then refuses the copy if it leaves the region or crowds a claim.
// Both draws precede those checks, so a refused try uses as many as a successful one.
bool Scatterer::TryPlaceScatteredObject(Templates prefabs, const Rect& region, float& startPoint, int attempts,
                                        bool deepLog) {
  const int index = _random.Next(int(prefabs.size()));
  if (attempts <= 0) return false;
  const Ref<ScatteredObject> prefab = prefabs[index];
  const ScatteredObjectData& record = prefab->record();
  const float stray = _random.RandomFloat(-record.irregularity, record.irregularity);
  const float halfWidth = prefab->GetHalfWidth();
  // Caps the stray at the room left in the region: a width of 6 and a half width of 2 allow 1
  // either way. For a template wider than the region this is negative, and the bounds check below
  // then refuses any x.
  const float limit = region.width / 2.f - halfWidth;
  float x = startPoint + Mathf::Clamp(record.spacing * stray, -limit, limit);
  if (record.wallSnap) x = SnapToWallGrid(x, record.wallOffset);
  if (x - halfWidth < region.xMin() + record.distFromRegionEdge ||
      x + halfWidth > region.xMax() - record.distFromRegionEdge)
    return false;

  // It stays inactive until it is known to fit, so that a misfit never enters the realm's rosters.
  const Ref<SceneObject> copy = Instantiate(BiomeData::GetAssetSwap(prefab->object()),
                                            {.parent = _level->GetLayer(record.layer), .active = false});
  copy->setLocalPosition({Dejiggler::RoundToPixels(x), prefab->localPosition().y, prefab->localPosition().z});
  // The first call may survey the whole level, this copy's layer included. Being inactive, the
  // copy is left out and does not crowd itself.
  if (IsCrowded(*copy, record.avoidOverlapWith)) {
    DestroyImmediate(copy);
    return false;
  }
  copy->SetActive(true);
  Cloner::Pin(copy);
  Cloner::RegisterNetworkedObjects(copy);
  // Without a table there is nothing to update: the survey that builds it will find this copy in
  // the level.
  if (_claimsByTag) NoteClaims(*copy);
  startPoint = x;
  if (deepLog) Log::Error("Placed an instance of  family '{0}', index {1}", prefabs.front()->name(), index);
  return true;
}

bool Scatterer::IsCrowded(const SceneObject& copy, const std::vector<std::string>& tags) {
  if (tags.empty()) return false;
  // The survey waits for the first template that avoids a tag, and from then on each placed copy
  // adds its own claims.
  if (!_claimsByTag) {
    _claimsByTag.emplace();
    NoteClaims(*_level->object());
  }
  const Rect wanted = GetOverlapRegion(copy);
  return std::ranges::any_of(tags, [&](const std::string& tag) {
    return std::ranges::any_of((*_claimsByTag)[tag], [&](const Claim& claim) {
      // Against its own tag the copy must clear the other's minimum spacing, otherwise the
      // ordinary claim. With a payable at 0 whose minimum spacing is 5, a copy of the same tag at
      // 5.5 with a pay distance of 1 and no pay offset wants 4.5 to 6.5, which meets -5 to 5, so
      // it is refused.
      return wanted.Overlaps(copy.CompareTag(tag) ? claim.same : claim.others);
    });
  });
}

void Scatterer::NoteClaims(SceneObject& root) {
  root.ForEachInHierarchy([this](SceneObject& object) {
    // Children are visited too, so a tagged part of a copy makes a claim of its own.
    if (!object.activeInHierarchy() || object.CompareTag("Untagged")) return;
    (*_claimsByTag)[object.tag()].push_back({GetOverlapRegion(object), GetOverlapRegionSameObject(object)});
  });
}

Rect Scatterer::GetOverlapRegion(const SceneObject& object) {
  const Ref<Payable> payable = object.GetComponent<Payable>();
  // The band is centred on the point where the player pays, which may lie off the object's own x.
  return payable ? Band(object.x() + payable->playerPayPointOffset.x, payable->playerPayDistance) : UnitSquare(object);
}

Rect Scatterer::GetOverlapRegionSameObject(const SceneObject& object) {
  const Ref<ScatteredObject> scattered = object.GetComponent<ScatteredObject>();
  return scattered ? Band(object.x(), scattered->MinSpacing()) : UnitSquare(object);
}

// Scales the direct children of each parallax layer in place: an x of 20 at a ratio of 0.5 becomes
// 10. A second run would scale them again, and it moves whatever stands in the layer, not just
// scattered copies.
void Scatterer::ApplyParallaxCorrection() {
  for (const ContentLayers value : EnumValues<ContentLayers>()) {
    const Ref<SceneObject> layer = _level->GetLayer(value);
    const Ref<Parallax2D> parallax = layer->GetComponent<Parallax2D>();
    if (!parallax || parallax->ratio.x == 1.f) continue;
    for (const Ref<SceneObject>& child : layer->children()) {
      child->setLocalPosition(Dejiggler::RoundToPixels(child->localPosition() * Vector3(parallax->ratio.x, 1.f, 1.f)));
    }
  }
}
