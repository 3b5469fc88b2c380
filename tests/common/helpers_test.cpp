#include <numeric>
#include <sstream>

#include "common/collections/safe_ref.h"
#include "common/scene/debug_x.h"
#include "common/scene/serialisable_singleton_component.h"
#include "common/text/bitwise.h"
#include "common/text/string_x.h"
#include "common/units/component_cacher.h"
#include "common/units/target_cacher.h"
#include "common/units/util.h"
#include "engine/physics/rigidbody.h"
#include "support/testing.h"
#include "units/damageable.h"
#include "units/little_world.h"
#include "world/randomize/randomize_sprite.h"

/// A singleton that the object serializer may rebuild.
class Beacon : public SerialisableSingletonComponent<Beacon> {};

REFLECT(Beacon, Component) {}

/// Notes whether a beacon is registered when it is destroyed after the beacon beside it.
class BeaconWitness : public Component {
 public:
  static inline std::optional<bool> sawBeacon;
  void OnDestroy() override { sawBeacon = Beacon::InstExists(); }
};

REFLECT(BeaconWitness, Component) {}

/// Keeps a stored reference to one of its children.
class Keeper : public Component {
 public:
  SafeRef<SceneObject> kept;
};

REFLECT(Keeper, Component) { FIELD(kept); }

namespace {

// A template sets both halves of a stored reference, and a copy of the object keeps them, the reference pointing at the
// copy's own child.
TEST(SafeRef, ATemplateSetsTheReferenceAndItsPathAndACopyKeepsBoth) {
  const Ref<SceneObject> original = Spawn(R"(
components: {Keeper: {kept: {_value: ./Child, path: Shelf/Child}}}
children: [{name: Child}]
)");
  const Ref<SceneObject> copy = Instantiate(original);
  const FieldInfo* path = TypeOf<SafeRef<SceneObject>>().FindField("path");
  ASSERT_NE(path, nullptr);
  for (const Ref<SceneObject>& object : {original, copy}) {
    const SafeRef<SceneObject>& kept = object->GetComponent<Keeper>()->kept;
    EXPECT_EQ(kept.Value(), object->FindChild("Child"));
    EXPECT_EQ(*static_cast<const std::string*>(path->In(&kept)), "Shelf/Child");
  }
}

// The aim leads a target by the body that the level's cacher first saw on it; a still target right above is within
// reach of a strong enough throw, though no lead can be worked out for it.
TEST(Aiming, ATargetIsLedByTheBodyThatTheLevelFirstSawOnIt) {
  LittleWorld world;
  const Ref<SceneObject> thrower = Spawn("name: Thrower");
  const Ref<SceneObject> overhead = Spawn("components: {Rigidbody: {}}");
  overhead->setPosition({0.f, 3.f, 0.f});
  EXPECT_TRUE(Util::PredictedTargetInRange(thrower, overhead, 10.f, 1.f, 2.f, 9.81f, 45.f));

  // 8 away, within the 100 / 9.81 that a speed of 10 reaches; led by up to 5 more, it is not.
  const Ref<SceneObject> runner = Spawn("components: {Rigidbody: {}}");
  runner->setPosition({8.f, 0.f, 0.f});
  runner->GetComponent<Rigidbody>()->setVelocity({10.f, 0.f});
  EXPECT_FALSE(Util::PredictedTargetInRange(thrower, runner, 10.f, 1.f, 5.f, 9.81f, 45.f)) << "led out of reach";

  const Ref<SceneObject> late = Spawn("name: Late");
  late->setPosition({8.f, 0.f, 0.f});
  EXPECT_TRUE(Util::PredictedTargetInRange(thrower, late, 10.f, 1.f, 5.f, 9.81f, 45.f));
  late->AddComponent<Rigidbody>()->setVelocity({10.f, 0.f});
  EXPECT_TRUE(Util::PredictedTargetInRange(thrower, late, 10.f, 1.f, 5.f, 9.81f, 45.f))
      << "a body added since the cacher first saw the target is not seen";
}

// An object's components are those it had when it was first asked about; a type's list, made from the scene, also
// keeps the pooled instances cached before it was first asked for.
TEST(ComponentCacher, KeepsWhatItFirstSawAndMissesNothingPlaced) {
  const Ref<ComponentCacher> cacher = Spawn("components: {ComponentCacher: {}}")->GetComponent<ComponentCacher>();
  const Ref<SceneObject> placed = Spawn("components: {TargetCacher: {}}");
  const Ref<SceneObject> pooled = Spawn("components: {TargetCacher: {}}");
  cacher->CacheObject(pooled);
  EXPECT_EQ(cacher->GetAllComponents<TargetCacher>().size(), 2u) << "the placed one is not hidden";

  EXPECT_FALSE(cacher->GetCachedComponent<Damageable>(placed));
  placed->AddComponent<Damageable>();
  EXPECT_FALSE(cacher->GetCachedComponent<Damageable>(placed)) << "not until the next level";
  cacher->OnLevelLoaded();
  EXPECT_TRUE(cacher->GetCachedComponent<Damageable>(placed));
}

// A scope made with a flag sets the assertion mode and gives the old one back; the plain one only turns it off.
TEST(DebugX, AnAssertionScopeRestoresTheModeItFoundAndThePlainOneEndsItOff) {
  ASSERT_TRUE(DebugX::ThrowingAsserts());
  {
    const DebugX::DisposableThrowAsserts scope(false);
    EXPECT_TRUE(scope.prev);
    EXPECT_FALSE(DebugX::ThrowingAsserts());
  }
  EXPECT_TRUE(DebugX::ThrowingAsserts());
  {
    const auto plain = DebugX::ThrowAsserts();
    EXPECT_FALSE(plain.prev);
    EXPECT_TRUE(DebugX::ThrowingAsserts()) << "untouched while it lives";
  }
  EXPECT_FALSE(DebugX::ThrowingAsserts());
}

// The last one created is the instance; destroying any of them lets the next call find one in the scene again, and a
// rebuilt one takes the registration over.
TEST(Singleton, TheLastCreatedIsTheInstanceAndAnyDestructionSendsTheNextCallSearching) {
  const Ref<Beacon> first = Spawn("components: {Beacon: {}}")->GetComponent<Beacon>();
  const Ref<Beacon> second = Spawn("components: {Beacon: {}}")->GetComponent<Beacon>();
  EXPECT_EQ(Beacon::Inst(), second);
  Destroy(first->object());
  RunFrames();
  EXPECT_FALSE(Beacon::InstExists()) << "cleared, although another was registered";
  EXPECT_EQ(Beacon::Inst(), second) << "found in the scene again";

  const Ref<Beacon> rebuilt = Spawn("components: {Beacon: {}}")->GetComponent<Beacon>();
  const Ref<Beacon> later = Spawn("components: {Beacon: {}}")->GetComponent<Beacon>();
  ASSERT_EQ(Beacon::Inst(), later);
  Serializer::CustomMemberBuffer members;
  rebuilt->Decompose(members);
  EXPECT_TRUE(members.entries().empty());
  rebuilt->Recompose(members);
  EXPECT_EQ(Beacon::Inst(), rebuilt);

  const Ref<SceneObject> pair = Spawn("components: {Beacon: {}, BeaconWitness: {}}");
  ASSERT_TRUE(Beacon::InstExists());
  Destroy(pair);
  RunFrames();
  EXPECT_EQ(BeaconWitness::sawBeacon, false) << "the registered one is cleared as it goes";
}

// The searches of scene objects take one right at the position and read direction 0 as either side; those of components
// want one strictly on a side. Neither sees an entry that is empty or gone, as a dropped crown that is not there.
TEST(Nearest, TheTwoFamiliesDifferAtThePositionAndBothPassOverWhatIsGone) {
  const auto at = [](float x) {
    const Ref<SceneObject> object = Spawn("name: Mark");
    object->setPosition({x, 0.f, 0.f});
    return object;
  };
  const Ref<SceneObject> gone = at(-1.f);
  const std::vector<Ref<SceneObject>> marks{nullptr, gone, at(0.f), at(-2.f), at(2.f)};
  Destroy(gone);
  RunFrames();
  const Ref<SceneObject> here = marks[2], left = marks[3], right = marks[4];

  const struct {
    Ref<SceneObject> found, expected;
    const char* what;
  } cases[] = {
      {Util::FindClosestSceneObject(0.5f, marks), here, "nearest of all"},
      {Util::FindClosestSceneObjectOnSide(0.f, marks, -1), here, "objects: the position itself counts"},
      {Util::FindClosestSceneObjectOnSide(0.f, marks, 0), here, "objects: direction 0 is either side"},
      {Util::FindClosestSceneObjectOnSide(0.f, marks, -1, 0.f), nullptr, "objects: strictly within the distance"},
      {Util::FindClosestObjectOnSide(0.f, marks, -1), left, "components: strictly on the side"},
      {Util::FindClosestObjectOnSide(0.f, marks, 0), nullptr, "components: direction 0 selects nothing"},
      {Util::FindClosestSceneObjectOnSameSide(1.5f, marks, 5.f), here,
       "objects: beyond the target, seen from the cutoff"},
      {Util::FindClosestObjectOnSameSide(1.5f, marks, 5.f), right, "components: anywhere on the cutoff's near side"},
  };
  for (const auto& [found, expected, what] : cases) EXPECT_EQ(found, expected) << what;
}

TEST(Aiming, AThrowIsFiniteEvenWhenTheTargetIsTooHighOrRightUnderfoot) {
  struct Case {
    Vector2 target;
    float angle;
  };
  for (const auto& [target, angle] : {Case{{10.f, 0.f}, 45.f}, {{-10.f, 0.f}, 30.f}, {{3.f, 40.f}, 32.f}}) {
    const Vector2 force = Util::GetProjectileForce({0.f, 0.f}, target, angle, 9.81f);
    EXPECT_TRUE(std::isfinite(force.x) && std::isfinite(force.y)) << target.y;
    EXPECT_EQ(Mathf::Sign(force.x), Mathf::Sign(target.x)) << "towards the target";
  }
  const Vector2 level = Util::GetProjectileForce({0.f, 0.f}, {10.f, 0.f}, 45.f, 9.81f);
  EXPECT_NEAR(level.x, level.y, 1e-4f) << "at 45 degrees both parts are equal";
  EXPECT_NEAR(level.x * level.x + level.y * level.y, 10.f * 9.81f, 1e-3f)
      << "the speed that reaches 10 over level ground";
  EXPECT_EQ(Util::GetProjectileForce({2.f, 0.f}, {3.f, 40.f}, 32.f, 9.81f),
            Util::GetProjectileForce({2.f, 0.f}, {3.f, 0.f}, 32.f, 9.81f))
      << "a target too high for the angle is thrown at as over level ground";
  EXPECT_EQ(Util::GetProjectileForce({4.f, 0.f}, {4.f, 2.f}, 45.f, 9.81f), Vector2(0.f)) << "nothing to throw across";
}

TEST(WeightedPick, MoreOddsThanObjectsAnswersNoneRatherThanReadingPastTheEnd) {
  const std::vector<Ref<SceneObject>> objects = {Spawn("name: First"), Spawn("name: Second")};
  const std::array odds = {0, 0, 5};
  LogCapture log;
  EXPECT_FALSE(Util::GetWeightedRandomSceneObject(objects, odds));
  EXPECT_TRUE(log.Contains("Number of objects and number of odds do not match!"));
  const std::array weighted = {0, 3};
  for (int draw = 0; draw < 5; ++draw) EXPECT_EQ(Util::GetWeightedRandomSceneObject(objects, weighted), objects[1]);
  const std::array none = {0, 0};
  EXPECT_FALSE(Util::GetWeightedRandomSceneObject(objects, none));
}

TEST(Bits, ARotationCarriesTheTopBitRoundWithoutSmearingIt) {
  EXPECT_EQ(Bitwise::BitRotate_u32(int(0x80000001u), 1), 3);
  EXPECT_EQ(Bitwise::BitRotate_u32(int(0x80000000u), 4), 8);
  EXPECT_EQ(Bitwise::BitRotate_u32(1, 31), int(0x80000000u));
}

// Widths, positions and the hash count 16-bit units: a character beyond them counts as two, and the hash is the same
// wherever the text is hashed.
TEST(Texts, ACharacterBeyondSixteenBitsCountsAsTwoUnits) {
  const std::string smile = "\xF0\x9F\x98\x80";  // U+1F600
  EXPECT_EQ(StringX::GetHashCode("abc", 0, 3), -96354);
  EXPECT_EQ(StringX::GetHashCode(smile + "a", 0, 3), -54959966);
  EXPECT_EQ(StringX::GetHashCode(smile + "a", 2, 1), -97);
  EXPECT_EQ(StringX::GetHashCode("abc", 0, 0), 0);
  EXPECT_THROW(StringX::GetHashCode("abc", 2, 2), std::out_of_range);

  struct Case {
    std::string text;
    int size;
    std::string written;
    int count;
  };
  for (const Case& fixed : {Case{"abcdef", 4, "abcd", 4}, Case{"ab", 4, "ab  ", 2},
                            Case{smile + "ab", 3, smile + "a", 3}, Case{"a" + smile, 2, "a ", 1}}) {
    std::ostringstream cropped, padded;
    EXPECT_EQ(StringX::WriteCropped(cropped, fixed.size, fixed.text), fixed.count) << fixed.text;
    StringX::WriteFixed(padded, fixed.size, fixed.text);
    EXPECT_EQ(padded.str(), fixed.written) << "half a character is never written";
  }

  EXPECT_EQ(StringX::StringSplitIntoLines("aaa bbb ccc", 4), "aaa \nbbb \nccc");
  EXPECT_EQ(StringX::StringSplitIntoLines(smile + smile + " bb cc", 4), smile + smile + " \nbb cc");
}

TEST(Tuning, ASpriteRandomiserTemplateMayListItsLimitsByVersion) {
  const Ref<RandomizeSprite> random =
      Spawn(
          "components: {SpriteRenderer: {}, RandomizeSprite: {versionLengthLimit: [{version: 3, limit: 2}, "
          "{version: 5, limit: 4}]}}")
          ->GetComponent<RandomizeSprite>();
  ASSERT_EQ(random->versionLengthLimit.size(), 2u);
  EXPECT_EQ(random->versionLengthLimit[1].version, 5);
  EXPECT_EQ(random->versionLengthLimit[1].limit, 4);
}

TEST(TargetLists, ADestroyedTargetIsPassedOverAndAFillSearchesOnUntilItsBufferIsFull) {
  const Ref<TargetCacher> cacher = Spawn("components: {TargetCacher: {}}")->GetComponent<TargetCacher>();
  const auto target = [&](float x) {
    const Ref<Damageable> made = Spawn("components: {Damageable: {}}")->GetComponent<Damageable>();
    made->setX(x);
    cacher->RegisterPriorityTarget(made);
    return made;
  };
  const Ref<Damageable> gone = target(0.5f);
  target(30.f);
  const Ref<Damageable> near = target(2.f);
  const Ref<Damageable> nearer = target(-1.f);
  ASSERT_EQ(cacher->GetClosestPriorityTargetWithinRange(0.f, 5.f), gone) << "its place is now known";
  DestroyImmediate(gone->object());

  EXPECT_EQ(cacher->GetClosestPriorityTargetWithinRange(0.f, 5.f), nearer) << "not hidden behind the gone one";
  int ignoredNone = 0;
  const auto ignore = [&](Ref<Damageable> asked) { return !asked && ++ignoredNone; };
  EXPECT_EQ(cacher->GetClosestPriorityTargetWithinRange(0.f, 5.f, {}, ignore), nearer);
  EXPECT_EQ(ignoredNone, 0) << "the ignore test is never handed a gone target";
  std::array<Ref<Damageable>, 2> buffer;
  ASSERT_EQ(cacher->GetPriorityTargetInRange(0.f, 5.f, buffer), 2) << "past the gone one and the far one";
  EXPECT_EQ(buffer[0], near);
  EXPECT_EQ(buffer[1], nearer);
}

TEST(TargetLists, ASearchSeesWhereATargetHasMovedSinceTheLastOne) {
  const Ref<TargetCacher> cacher = Spawn("components: {TargetCacher: {}}")->GetComponent<TargetCacher>();
  const auto target = [&](float x, bool priority) {
    const Ref<Damageable> made = Spawn("components: {Damageable: {}}")->GetComponent<Damageable>();
    made->setX(x);
    if (priority) cacher->RegisterPriorityTarget(made);
    if (!priority) cacher->RegisterLowPriorityTarget(made);
    return made;
  };
  const Ref<Damageable> first = target(20.f, true);
  const Ref<Damageable> walker = target(30.f, true);
  const Ref<Damageable> rider = target(40.f, true);
  const Ref<Damageable> twice = target(50.f, false);
  cacher->RegisterLowPriorityTarget(twice);
  const Ref<SceneObject> horse = Spawn("name: Horse");
  rider->object()->SetParent(horse, false);
  rider->setX(40.f);
  EXPECT_FALSE(cacher->GetClosestPriorityTargetWithinRange(0.f, 5.f));
  EXPECT_FALSE(cacher->GetClosestLowPriorityTargetWithinRange(0.f, 5.f));

  cacher->DeregisterPriorityTarget(first);  // the others move up the list
  walker->setX(3.f);
  EXPECT_EQ(cacher->GetClosestPriorityTargetWithinRange(0.f, 5.f), walker);
  horse->setX(-38.f);
  EXPECT_EQ(cacher->GetClosestPriorityTargetWithinRange(0.f, 5.f), rider) << "carried along by its parent";
  first->setX(0.f);
  EXPECT_EQ(cacher->GetClosestPriorityTargetWithinRange(0.f, 5.f), rider) << "no longer a target";

  cacher->DeregisterLowPriorityTarget(twice);
  twice->setX(1.f);
  EXPECT_EQ(cacher->GetClosestLowPriorityTargetWithinRange(0.f, 5.f), twice) << "still registered once";
  cacher->DeregisterLowPriorityTarget(twice);
  EXPECT_FALSE(cacher->GetClosestLowPriorityTargetWithinRange(0.f, 5.f));
}

// A shuffle draws from the game's one random source, so that a seed's run replays: the same seed gives the same orders,
// and the draws move that source on.
TEST(Shuffles, TheSameSeedGivesTheSameOrderFromTheOneRandomSource) {
  const auto drawn = [](uint64_t seed) {
    Random::Seed(seed);
    const Random::State seeded = Random::state();
    std::vector<int> shuffled(16), randomized(16);
    std::iota(shuffled.begin(), shuffled.end(), 0);
    std::iota(randomized.begin(), randomized.end(), 0);
    Util::Shuffle(shuffled);
    const Random::State afterShuffle = Random::state();
    Util::RandomizeArray(randomized);
    EXPECT_NE(afterShuffle, seeded) << "Shuffle drew elsewhere";
    EXPECT_NE(Random::state(), afterShuffle) << "RandomizeArray drew elsewhere";
    return std::pair(shuffled, randomized);
  };
  for (const uint64_t seed : {1u, 7u}) EXPECT_EQ(drawn(seed), drawn(seed)) << "seed " << seed;
}

}  // namespace
