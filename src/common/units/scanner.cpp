/*
 * Finds objects in a box around an observer through physics overlap queries, either at a limited
 * rate with remembered results or once on demand. The getters go through Refresh, which replaces
 * the remembered list once the interval has passed and otherwise only drops what is gone; Accepts
 * decides what enters that list. The static scans share the box computation but keep no state, and
 * filter by tags at most.
 */
#include "common/units/scanner.h"

#include "common/collections/array_x.h"
#include "common/units/util.h"
#include "engine/physics/physics.h"
#include "units/damageable.h"

namespace {

// Just under the ground, whatever the observer's own height.
constexpr float kScanFloor = 0.5f;

bool HasAnyTag(const SceneObject& object, const Scanner::TagList& tags) {
  return tags.empty() || ArrayX::Contains(tags, object.tag());
}

/// The objects of the first `capacity` colliders in the area, as far as they are accepted.
template <int capacity>
ScanResults<capacity> Overlap(const Rect& area, LayerMask layers, FunctionRef<bool(Ref<SceneObject>)> accept) {
  // The query fills the buffer before anything is filtered, so rejected colliders use up capacity
  // too. An object hit through two colliders is added twice.
  std::array<Ref<Collider>, capacity> colliders;
  const int count = Physics::OverlapArea(area.min(), area.max(), layers, colliders);
  ScanResults<capacity> results;
  for (const Ref<Collider>& collider : std::span(colliders).first(count)) {
    if (collider && accept(collider->object())) results.Add(collider->object());
  }
  return results;
}

}  // namespace

Scanner::Scanner(Ref<SceneObject> observer, LayerMask layers, float range, float maxRate, float height,
                 bool excludeDead)
    : observer(observer),
      range(range),
      rangeBehind(range),
      _layers(layers),
      _height(height),
      _excludeDead(excludeDead),
      _interval(1.f / maxRate) {
  // With a `maxRate` of 4 the interval is 0.25 s and the first scan falls due 0 to 0.25 s from
  // now; until then the getters find nothing.
  _lastRefresh = Time::time() - Random::Range(0.f, _interval);  // spreads a crowd's scans over the frames
}

void Scanner::Refresh() {
  if (observer && Time::time() >= _lastRefresh + _interval) {
    // Stamped before the scan: if a condition throws, the old results stay and the next try waits
    // a full interval.
    _lastRefresh = Time::time();
    _filtered = Overlap<MaxResults>(Area(), _layers, [this](Ref<SceneObject> object) { return Accepts(object); });
  }
  // Done on every call, even between scans. An object that merely left the box stays listed until
  // the next scan.
  _filtered.DropInactive();
}

bool Scanner::Accepts(Ref<SceneObject> object) const {
  if (_excludeDead) {
    const Ref<Damageable> damageable = object->GetComponent<Damageable>();
    if (!damageable || damageable->isDead) return false;
  }
  // The extra condition runs last, so it sees only objects that passed the other tests.
  return HasAnyTag(*object, _tags) && (!additionalRequirements || additionalRequirements(object));
}

ScanResults<Scanner::MaxResults> Scanner::GetAll() {
  Refresh();
  return _filtered;
}

Ref<SceneObject> Scanner::GetClosest() {
  Refresh();
  return _filtered.empty() ? nullptr : Util::FindClosestObject(observer->x(), _filtered);
}

Ref<SceneObject> Scanner::GetAny() {
  Refresh();
  return _filtered.empty() ? nullptr : _filtered[0];
}

int Scanner::GetCount() {
  Refresh();
  return _filtered.size();
}

Rect Scanner::Area() const {
  return ComputeCorners(observer->localScale(), observer->position(), range, rangeBehind, _height);
}

// The sign of `scale.x` is the facing, and its size stretches both ranges. At x 10 with scale -1,
// range 4 and rangeBehind 2, ahead is 6 and behind is 12; min and max then order the corners,
// giving 6 to 12. Facing right with rangeBehind -1, the box runs from 11 to 14.
Rect Scanner::ComputeCorners(Vector3 scale, Vector3 pos, float range, float rangeBehind, float height) {
  const Vector2 ahead(pos.x + scale.x * range, pos.y + height);
  const Vector2 behind(pos.x - scale.x * rangeBehind, kScanFloor);
  return Rect::MinMax(glm::min(ahead, behind), glm::max(ahead, behind));
}

void Scanner::DrawGizmo() const { Util::DrawOutline(Area(), Color::yellow); }

ScanResults<Scanner::MaxStaticResults> Scanner::ScanAll(Vector3 scale, Vector3 pos, float range, LayerMask layers,
                                                        const TagList& tags, float rangeBehind, float height) {
  return Overlap<MaxStaticResults>(ComputeCorners(scale, pos, range, rangeBehind, height), layers,
                                   [&](Ref<SceneObject> object) { return HasAnyTag(*object, tags); });
}

ScanResults<Scanner::MaxStaticResults> Scanner::ScanAll(Ref<SceneObject> observer, float range, LayerMask layers,
                                                        const TagList& tags, float rangeBehind, float height) {
  return ScanAll(observer->localScale(), observer->position(), range, layers, tags, rangeBehind, height);
}

Ref<SceneObject> Scanner::ScanClosest(Ref<SceneObject> observer, float range, LayerMask layers, const TagList& tags,
                                      float rangeBehind, float height) {
  const auto found = ScanAll(observer, range, layers, tags, rangeBehind, height);
  // Measures over the whole position, whereas GetClosest goes by x alone.
  const auto distance = [&](const Ref<SceneObject>& object) {
    return glm::distance(object->position(), observer->position());
  };
  return found.empty() ? nullptr : *std::ranges::min_element(found, {}, distance);
}

Ref<SceneObject> Scanner::ScanAny(Ref<SceneObject> observer, float range, LayerMask layers, const TagList& tags,
                                  float rangeBehind, float height) {
  // An empty list would match everything; the overloads without tags serve that case.
  if (tags.empty()) throw std::invalid_argument("Scanner.ScanAny needs the tags that it looks for");
  const auto found = ScanAll(observer, range, layers, tags, rangeBehind, height);
  return found.empty() ? nullptr : found[0];
}

Ref<SceneObject> Scanner::ScanAny(Ref<SceneObject> observer, float range, LayerMask layers, float rangeBehind,
                                  float height) {
  return ScanAny(observer->localScale(), observer->position(), range, layers, rangeBehind, height);
}

Ref<SceneObject> Scanner::ScanAny(Vector3 scale, Vector3 pos, float range, LayerMask layers, float rangeBehind,
                                  float height) {
  const Rect area = ComputeCorners(scale, pos, range, rangeBehind, height);
  // Without tags to test, a single collider is enough, so no result list is built.
  const Ref<Collider> found = Physics::OverlapArea(area.min(), area.max(), layers);
  return found ? found->object() : nullptr;
}
