#pragma once

#include <bit>

#include "common/collections/safe_ref.h"
#include "common/units/side.h"
#include "engine/os/bytes.h"
#include "engine/os/calendar.h"

class Collider;
class CountedRandom;
class Rigidbody;
class RectTransform;

/// A stored reference to an object's place in the hierarchy, with room for a path beside it.
using Transform_SafeRef = SafeRef<SceneObject>;

/// Stateless helpers that units, buildings and menus share.
namespace Util {

inline constexpr float OneOverSqrtTwo = 0.70710677f;
inline constexpr float GYRO_MIN_DELTA_ANGLE_Y = 20.f;
/// The height of the ground's surface.
inline constexpr float GroundY = 0.875f;
/// The publisher's privacy page; empty when the build has none.
std::string PrivacyPolicyUrl();

// Sides

using ::Opposite;
inline bool OnSideOf(float a, Side side, float b) { return side == Side::Left ? a < b : a > b; }
inline Side SideApproximately(float a) { return SideOf(a); }
inline Side SideApproximately(Ref<SceneMember> member) { return SideOf(member->x()); }
/// Strictly, and with the points in either order.
inline bool Between(float target, float pointA, float pointB) {
  return target > std::min(pointA, pointB) && target < std::max(pointA, pointB);
}

// The nearest along x, in any collection of Refs. The first wins a tie, and what has been destroyed is skipped.

/// Among those that `accept` and that lie strictly nearer than `maxDistance`.
template <class Collection, class Predicate>
auto FindClosest(float closeTo, const Collection& candidates, Predicate accept, float maxDistance = Mathf::Infinity) {
  std::remove_cvref_t<decltype(*std::begin(candidates))> closest;
  for (const auto& candidate : candidates) {
    if (!candidate) continue;
    const float distance = std::abs(candidate->x() - closeTo);
    if (distance >= maxDistance || !accept(candidate)) continue;
    closest = candidate;
    maxDistance = distance;
  }
  return closest;
}

auto FindClosestObject(float targetPosition, const auto& candidates) {
  return FindClosest(targetPosition, candidates, [](const auto&) { return true; });
}
/// Strictly on the side of `cutoff` that `direction` points to.
auto FindClosestObjectOnSideOfCutoff(float closeTo, const auto& candidates, int direction, float cutoff,
                                     float maxDistance = Mathf::Infinity) {
  const auto isOnSide = [&](const auto& candidate) { return (candidate->x() - cutoff) * direction > 0.f; };
  return FindClosest(closeTo, candidates, isOnSide, maxDistance);
}
auto FindClosestObjectOnSide(float closeTo, const auto& candidates, int direction,
                             float maxDistance = Mathf::Infinity) {
  return FindClosestObjectOnSideOfCutoff(closeTo, candidates, direction, closeTo, maxDistance);
}
/// Anywhere on the same side of `cutoff` as `closeTo`.
auto FindClosestObjectOnSameSide(float closeTo, const auto& candidates, float cutoff,
                                 float maxDistance = Mathf::Infinity) {
  return FindClosestObjectOnSideOfCutoff(closeTo, candidates, closeTo < cutoff ? -1 : 1, cutoff, maxDistance);
}

Ref<SceneObject> FindClosestSceneObject(float targetPosition, const auto& objects) {
  return FindClosestObject(targetPosition, objects);
}
/// Unlike the searches above, it takes an object right at the position, and direction 0 means either side.
Ref<SceneObject> FindClosestSceneObjectOnSide(float targetPosition, const auto& objects, int direction,
                                              float maxDistance = Mathf::Infinity) {
  const auto isOnSide = [&](const auto& object) { return (object->x() - targetPosition) * direction >= 0.f; };
  return FindClosest(targetPosition, objects, isOnSide, maxDistance);
}
/// On the far side of the position, seen from `cutoff`.
Ref<SceneObject> FindClosestSceneObjectOnSameSide(float targetPosition, const auto& objects, float cutoff,
                                                  float maxDistance = Mathf::Infinity) {
  return FindClosestSceneObjectOnSide(targetPosition, objects, targetPosition < cutoff ? -1 : 1, maxDistance);
}

// Aiming

/// Whether a projectile of that speed can reach the target at some angle.
bool TargetInRange(Ref<SceneObject> source, Ref<SceneObject> target, float maxForce);
/// The same, for where the target will be when the projectile arrives.
bool PredictedTargetInRange(Ref<SceneObject> source, Ref<SceneObject> target, float maxForce, float leadVelocityFactor,
                            float maxLead, float gravity, float launchAngle);
/// Whether the target is in range now, will be after `predictAheadTime`, or passes through meanwhile.
bool PredictWithinAttackRange(Ref<SceneObject> self, float attackRange, float predictAheadTime,
                              Ref<SceneObject> target);
/// The velocity of a throw that leaves `initialAngle` degrees from the vertical. `gravity` is a positive magnitude.
Vector2 GetProjectileForce(Vector2 shooter, Vector2 target, float initialAngle, float gravity);
/// The directions of the two arcs to a target relative to the launch. Out of reach, both are 45 degrees and the answer
/// is false. `gravity` is a y component, and -1 stands for the world's.
bool ComputeTrajectoryAngle(Vector2 target, float force, Vector2& lowShot, Vector2& highShot, float gravity = -1.f);
/// Evenly spaced along x, and relative to the launch.
std::vector<Vector2> PointsOnParabola(Vector2 startForce, Vector2 target, int samples);
/// Whether the arc meets a collider before it gets as far as the target.
bool ParabolaCast(Vector2 startForce, Vector2 startPosition, Vector2 relativeTarget, LayerMask layerMask);

// Chance

inline bool FlipCoin() { return Random::Value() > 0.5f; }

template <class T>
struct RandomWeight {
  T result{};
  int weight = 0;

  REFLECT_INLINE(RandomWeight) {
    FIELD(result);
    FIELD(weight);
  }
};

/// An index drawn by the odds, from `rand` if it is given; -1 when all odds are 0.
int GetWeightedIndex(std::span<const int> odds, CountedRandom* rand = nullptr);
Ref<SceneObject> GetWeightedRandomSceneObject(std::span<const Ref<SceneObject>> objects, std::span<const int> odds);
template <class T>
T GetWeightedRandom(const std::vector<RandomWeight<T>>& weights, CountedRandom* rand = nullptr) {
  std::vector<int> odds;
  for (const RandomWeight<T>& entry : weights) odds.push_back(entry.weight);
  return weights.at(std::max(0, GetWeightedIndex(odds, rand))).result;
}

void Shuffle(auto& list) {
  for (int count = static_cast<int>(std::size(list)); count > 1; --count) {
    std::ranges::swap(list[Random::Range(0, count)], list[count - 1]);
  }
}
/// From the front: each item changes places with one at or after it.
void RandomizeArray(auto& items) {
  const int length = static_cast<int>(std::size(items));
  for (int i = 0; i < length - 1; ++i) std::ranges::swap(items[i], items[Random::Range(i, length)]);
}

// Text. Times are in game hours.

std::string TimeToString(float time);                       ///< 13:45
std::string DurationToString(float time, bool isDuration);  ///< 1h30m, whether or not `isDuration`
std::string RomanNumeral(int n);
inline std::string ConvertToUtcIso(DateTime moment) { return Calendar::ToIso(moment); }
std::string ColliderInfo2D(std::string_view name, Ref<Rigidbody> body, Ref<Collider> collider);
std::string ColliderInfo2D(Ref<SceneObject> object);

std::string ListToString(const auto& list) {
  std::string text;
  for (const auto& item : list) text += Format("{0}, ", item);
  return text;
}
std::string DictToString(const auto& map) {
  std::string text;
  for (const auto& [key, value] : map) text += Format("{0} : {1}\n", key, value);
  return text;
}
std::string JoinDictKeys(std::string_view separator, const auto& map) {
  std::string text;
  for (const auto& entry : map) text.append(separator).append(entry.first);
  return text.erase(0, separator.size());
}

// Numbers and shapes

inline float Time24(float time) { return time - std::floor(time / 24.f) * 24.f; }
float LinearToDecibel(float volume);
inline Rect RectUnion(const Rect& a, const Rect& b) {
  return Rect::MinMax(glm::min(a.min(), b.min()), glm::max(a.max(), b.max()));
}
/// Of a polygon; zero when it has no area.
Vector2 GetCentroid(std::span<const Vector2> points);
inline Vector3 NewWithValues(Vector3 vector, std::optional<float> newX, std::optional<float> newY = {},
                             std::optional<float> newZ = {}) {
  return {newX.value_or(vector.x), newY.value_or(vector.y), newZ.value_or(vector.z)};
}

// Collections

std::optional<std::string> GetKeyFromValue(const auto& value, const auto& map) {
  for (const auto& [key, candidate] : map) {
    if (candidate == value) return key;
  }
  return std::nullopt;
}
template <class T>
std::vector<T> SubArray(const std::vector<T>& data, int startPositionIndex, int length) {
  if (startPositionIndex < 0 || length < 0 || length > std::ssize(data) - startPositionIndex) {
    throw std::out_of_range("SubArray");
  }
  return {data.begin() + startPositionIndex, data.begin() + startPositionIndex + length};
}
template <class T>
void AddMultiple(std::vector<T>& list, const std::type_identity_t<T>& item, int amount) {
  list.insert(list.end(), std::max(0, amount), item);
}
/// The bytes of a plain structure as they lie in memory, and back.
template <class T>
Bytes GetBytes(const T& value) {
  const auto bytes = std::bit_cast<std::array<uint8_t, sizeof(T)>>(value);
  return {bytes.begin(), bytes.end()};
}
template <class T>
T FromBytes(ByteView bytes) {
  std::array<uint8_t, sizeof(T)> image;
  if (bytes.size() < image.size()) throw std::out_of_range("FromBytes");
  std::ranges::copy(bytes.first(image.size()), image.begin());
  return std::bit_cast<T>(image);
}

// The scene and the device

void SetLayerRecursively(Ref<SceneObject> obj, int newLayer);
/// For anything with a `color`: a sprite renderer, or a graphic of the interface.
void SetColorAlpha(const auto& tinted, float newAlpha) { tinted->color.a = newAlpha; }
bool ContainsScreenPosition(Ref<RectTransform> rectangle, Vector2 screenPosition);
/// On the parent or anywhere below it.
template <class T>
Ref<T> GetComponentInSibling(Ref<SceneMember> self, bool includeInactive = false) {
  return self->parent()->GetComponentInChildren<T>(includeInactive);
}
/// For finding faults, as debug lines.
void DrawOutline(const Rect& area, Color color);
void DrawHitBox(Ref<SceneMember> member, const Rect& hitBox);

/// 0 when the screen's density is not known.
float DeviceDiagonalSizeInInches();
bool HasGyroscope();
/// The version of an Android phone's system, as the phone layer reads it; 0 where there is none.
int GetSDKLevel();
void OpenUrl(std::string_view url);

}  // namespace Util
