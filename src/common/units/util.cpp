/*
 * Holds stateless helpers: weighted draws, clock and numeral text, polygon centroids, debug
 * outlines and thin wrappers round the screen, input and device services. Nothing is kept between
 * calls, so the order of calls is free; the weighted draws do advance a random source. Both time
 * formatters split their hours in one helper, and the object picker builds on the index draw.
 */
#include "common/units/util.h"

#include <numeric>

#include "engine/canvas/rect_transform.h"
#include "engine/input/input.h"
#include "engine/os/device.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/debug_lines.h"
#include "engine/render/window.h"
#include "platform/phones/android_obb_utils.h"
#include "world/counted_random.h"

namespace {

// Returned for silence, where the logarithm would give minus infinity.
constexpr float kSilenceDecibels = -144.f;

// Both parts round down: 13.75 gives 13 and 45, and -0.5 gives -1 and 30.
std::pair<int, int> HoursAndMinutes(float time) {
  const int hours = Mathf::FloorToInt(time);
  return {hours, Mathf::FloorToInt((time - static_cast<float>(hours)) * 60.f)};
}

}  // namespace

namespace Util {

// Takes the weights off the draw in turn until it falls below zero. With odds 2, 0, 3 a draw of 2
// goes to 0, 0, then -3, which picks index 2. A weight of 0 can't be picked.
int GetWeightedIndex(std::span<const int> odds, CountedRandom* rand) {
  const int total = std::reduce(odds.begin(), odds.end());
  int draw = Random::Range(0, total);
  // The shared generator has already advanced by one draw, even when `rand` replaces the result.
  if (rand) draw = rand->Next(0, total);
  for (int index = 0; index < std::ssize(odds); ++index) {
    draw -= odds[index];
    if (draw < 0) return index;
  }
  // Reached when the odds are empty or all 0.
  return -1;
}

Ref<SceneObject> GetWeightedRandomSceneObject(std::span<const Ref<SceneObject>> objects, std::span<const int> odds) {
  // A mismatch is only logged; the bounds check below then turns an index past the objects into
  // null.
  if (objects.size() != odds.size()) Log::Error("Number of objects and number of odds do not match!");
  const int index = GetWeightedIndex(odds);
  return index >= 0 && index < std::ssize(objects) ? objects[index] : nullptr;
}

std::string TimeToString(float time) {
  const auto [hours, minutes] = HoursAndMinutes(time);
  return Format("{0:D2}:{1:D2}", hours, minutes);
}

std::string DurationToString(float time, bool) {
  const auto [hours, minutes] = HoursAndMinutes(time);
  // Minutes below 1 are left out: 1.5 gives 1h30m, 2 gives 2h.
  return Format(minutes >= 1 ? "{0}h{1:D2}m" : "{0}h", hours, minutes);
}

std::string RomanNumeral(int n) {
  // Descending, with the subtractive pairs as entries of their own, so the greedy loop needs no
  // special cases: 1994 becomes M, CM, XC, IV. Zero and negative numbers give an empty text.
  constexpr std::array RomanValues{1000, 900, 500, 400, 100, 90, 50, 40, 10, 9, 5, 4, 1};
  constexpr std::array RomanLetters{"M", "CM", "D", "CD", "C", "XC", "L", "XL", "X", "IX", "V", "IV", "I"};
  std::string numeral;
  for (size_t i = 0; i < RomanValues.size(); ++i) {
    for (; n >= RomanValues[i]; n -= RomanValues[i]) numeral += RomanLetters[i];
  }
  return numeral;
}

std::string ColliderInfo2D(std::string_view name, Ref<Rigidbody> body, Ref<Collider> collider) {
  return Format("{0} ({1} {2} {3} {4})", name, body && body->isKinematic() ? "Kinematic" : "", body ? "Rigidbody" : "",
                collider && collider->isTrigger() ? "Trigger" : "", collider ? "Collider 2D" : "");
}

std::string ColliderInfo2D(Ref<SceneObject> object) {
  return ColliderInfo2D(object->name(), object->GetComponent<Rigidbody>(), object->GetComponent<Collider>());
}

// Full volume is 0 dB, and 0.1 is -20 dB.
float LinearToDecibel(float volume) { return volume > 0.f ? 20.f * std::log10(volume) : kSilenceDecibels; }

Vector2 GetCentroid(std::span<const Vector2> points) {
  constexpr float kLeastArea = 1e-7f;
  float area = 0.f;
  Vector2 sum(0.f);
  for (size_t i = 0; i < points.size(); ++i) {
    const Vector2 point = points[i];
    // Adding the size first keeps the unsigned index from wrapping below zero at the first point.
    const Vector2 previous = points[(i + points.size() - 1) % points.size()];
    const float cross = point.x * previous.y - point.y * previous.x;
    area += cross;
    sum += (point + previous) * cross;
  }
  // `area` is twice the signed area, so its sign cancels against that of `sum` and either winding
  // works.
  return std::abs(area) < kLeastArea ? Vector2(0.f) : sum / (3.f * area);
}

void SetLayerRecursively(Ref<SceneObject> obj, int newLayer) {
  if (obj) obj->ForEachInHierarchy([=](SceneObject& member) { member.setLayer(newLayer); });
}

bool ContainsScreenPosition(Ref<RectTransform> rectangle, Vector2 screenPosition) {
  return rectangle->ContainsScreenPoint(screenPosition);
}

void DrawOutline(const Rect& area, Color color) {
  // In order round the rectangle, so joining neighbours draws edges and not diagonals.
  const std::array corners{area.min(), Vector2(area.xMax(), area.y), area.max(), Vector2(area.x, area.yMax())};
  for (size_t i = 0; i < corners.size(); ++i) DebugLines::Add(corners[i], corners[(i + 1) % corners.size()], color);
}

void DrawHitBox(Ref<SceneMember> member, const Rect& hitBox) {
  // The hit box is relative to the member's position.
  DrawOutline({member->x() + hitBox.x, member->y() + hitBox.y, hitBox.width, hitBox.height},
              Color::red.WithAlpha(0.5f));
}

float DeviceDiagonalSizeInInches() {
  const float dpi = std::trunc(Input::dpi());
  // A density below 1 truncates to 0 and counts as unknown, which also avoids dividing by zero.
  if (dpi == 0.f) return 0.f;
  const Resolution display = Screen::currentResolution();
  const float inches = glm::length(Vector2(display.width, display.height) / dpi);
  Log::Info("Getting device inches: {0}", inches);
  return inches;
}

// An attitude of exactly zero counts as having no gyroscope.
bool HasGyroscope() { return Input::gyroscope().isPresent && Input::gyroscope().attitude != Vector3(0.f); }

int GetSDKLevel() { return AndroidObbUtils::installation().sdkLevel; }

void OpenUrl(std::string_view url) { Device::OpenUrl(url); }

}  // namespace Util
