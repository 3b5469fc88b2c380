/*
 * Sends object graphs through Serializer in memory and checks the result, the exact bytes and the
 * behaviour on damaged input. Most tests build a graph, write it to a byte vector and compare what
 * is read back, including shared objects, cycles, boxed values, scene instances and components. A
 * call made without a retention must leave the serializer uninitialised again, whether it succeeds
 * or throws, and several tests check this. Graphs that own themselves are taken apart by hand once
 * they are no longer needed.
 */
#include "reflection/serializer/serializer.h"

#include "engine/content/content.h"
#include "reflection/serializer/sample_graph.h"
#include "support/testing.h"

using Serial::Make;
using Serial::Ptr;

namespace {

struct SzHidden : Serial::Shared {
  int32_t value = 0;
};

struct SzExample : Serial::Shared {
  std::string label;
  int32_t count = 0;
};

struct SzLeaf : Serial::Shared {
  int32_t n = 0;
};
struct SzMany : Serial::Shared {
  std::vector<Ptr<SzLeaf>> leaves;
};

}  // namespace

REFLECT(SzHidden, Serial::Shared) {
  table.With(Serializer::Exclude());
  FIELD(value);
}
REFLECT(SzExample, Serial::Shared) {
  FIELD(label);
  FIELD(count);
}
REFLECT(SzLeaf, Serial::Shared) { FIELD(n); }
REFLECT(SzMany, Serial::Shared) { FIELD(leaves); }

namespace {

// The bytes are gone when this returns, so the graph handed back cannot lean on the memory it was
// read from.
template <class T = Serial::Shared>
Serial::Graph<T> RoundTrip(const Serial::Shared* root) {
  const std::vector<uint8_t> bytes = Serializer::SerializeToMemory(root);
  return Serializer::DeserialiseFromMemory<T>(bytes);
}

std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}
// Copies the number in the host's byte order, so on a little-endian machine Int(5) gives 5, 0, 0,
// 0.
std::vector<uint8_t> Int(int32_t value) {
  std::vector<uint8_t> bytes(4);
  std::memcpy(bytes.data(), &value, 4);
  return bytes;
}
// Uses the serializer's own writer, so the expected streams fix where strings stand without
// repeating how their length is encoded.
std::vector<uint8_t> Text(std::string_view text) {
  BinaryWriter writer;
  writer.WriteString(text);
  return writer.TakeBytes();
}

}  // namespace

TEST(Serializer, AGraphReadsBackEqualWithItsSharingAndCycles) {
  const SampleGraph sample;
  const Ptr<SzNode>& a = sample.a;
  const auto graph = RoundTrip<SzNode>(a.get());
  SzNode& ra = *graph;
  ASSERT_TRUE(ra.other);
  SzNode& rb = *ra.other;
  // Identity is compared here, not equality: the two nodes must refer to each other again instead
  // of being copied at every reference.
  EXPECT_EQ(rb.other.get(), &ra);
  EXPECT_EQ(ra.label, "shared words");
  EXPECT_EQ(rb.label, "shared words");
  EXPECT_EQ(ra.count, -5);
  // An empty string and a missing one must stay distinct, so "maybe" holds "" while "blank" holds
  // nothing.
  EXPECT_EQ(ra.maybe, std::optional<std::string>(""));
  EXPECT_EQ(ra.blank, std::nullopt);
  EXPECT_EQ(ra.outer.inner.leaf, 2.5f);
  EXPECT_EQ(ra.outer.tag, -3);
  EXPECT_EQ(ra.numbers, a->numbers);
  ASSERT_EQ(ra.structs.size(), 2u);
  EXPECT_EQ(ra.structs[1].inner.leaf, 2.f);
  EXPECT_EQ(ra.structs[1].tag, 2);
  EXPECT_EQ(ra.moods, a->moods);
  ASSERT_EQ(ra.children.size(), 3u);
  // The list mixes a reference to the other node, a null and a reference back to the root, and all
  // three have to keep their positions.
  EXPECT_EQ(ra.children[0].get(), &rb);
  EXPECT_FALSE(ra.children[1]);
  EXPECT_EQ(ra.children[2].get(), &ra);
  EXPECT_EQ(ra.scores, a->scores);
  EXPECT_EQ(ra.mood, SzMood::Alarmed);
  EXPECT_EQ(ra.when, a->when);
  EXPECT_EQ(ra.letter, u'\u20ac');
  EXPECT_TRUE(ra.flag);
  EXPECT_EQ(ra.ratio, 0.125);
  EXPECT_EQ(ra.bytes, a->bytes);
  EXPECT_EQ(ra.secret, 7) << "an excluded field keeps its default";
  EXPECT_FALSE(rb.maybe);
  const auto* box = dynamic_cast<Serial::Boxed*>(ra.any.get());
  ASSERT_TRUE(box);
  EXPECT_EQ(box->As<SzOuter>().inner.leaf, 9.f);
  const auto* color = dynamic_cast<Serial::Boxed*>(rb.any.get());
  ASSERT_TRUE(color);
  EXPECT_EQ(color->As<Color>().b, 0.3f);
  // Nothing retained the serializer here, so both calls must have released what they set up.
  EXPECT_FALSE(Serializer::initialised());
}

TEST(Serializer, TheStreamHasTheDocumentedLayout) {
  auto root = Make<SzExample>();
  root->label = "hi";
  root->count = 5;
  // The counts 0 and 2 come first, the second being the number of objects. Object 0 is the
  // SzExample: its type name, its field count of 2, then a name, a code byte, a value and a zero
  // byte for each field. The label has code 1 and the index 1, which points to the string stored
  // as the next object; the count has code 9 and its value 5 in place.
  const std::vector<uint8_t> expected = Concat({Int(0),
                                                Int(2),
                                                Text("SzExample"),
                                                Int(2),
                                                Text(".label"),
                                                {1},
                                                Int(1),
                                                {0},
                                                Text(".count"),
                                                {9},
                                                Int(5),
                                                {0},
                                                Text("string"),
                                                Text("hi")});
  EXPECT_EQ(Serializer::SerializeToMemory(root.get()), expected);

  // A null root is a valid stream of two zero counts, eight bytes in all, and reads back as an
  // empty graph.
  EXPECT_EQ(Serializer::SerializeToMemory(nullptr), std::vector<uint8_t>(8, 0));
  EXPECT_FALSE(Serializer::DeserialiseFromMemory(std::vector<uint8_t>(8, 0)));

  // Trailing bytes are ignored.
  std::vector<uint8_t> padded = Serializer::SerializeToMemory(root.get(), 200);
  EXPECT_EQ(padded.size(), 200u);
  EXPECT_EQ(Serializer::DeserialiseFromMemory<SzExample>(padded)->label, "hi");
}

// A boxed enumeration handed over as the root is an object of its own: its type's name, then its number in eight
// bytes, which a read turns back into the enumeration.
TEST(Serializer, ABoxedEnumerationIsAnObjectOfItsNumberInEightBytes) {
  const auto mood = Serial::Boxed::Of(SzMood::Alarmed);
  LogCapture log;
  const std::vector<uint8_t> bytes = Serializer::SerializeToMemory(mood.get());
  // There is no field count here, since the value follows the type name directly. Alarmed is 2,
  // hence a 2 and seven zeros.
  EXPECT_EQ(bytes, Concat({Int(0), Int(1), Text("SzMood"), {2, 0, 0, 0, 0, 0, 0, 0}}));
  EXPECT_EQ(log.Count("ENUM AS OBJECT!"), 1);
  const auto graph = Serializer::DeserialiseFromMemory<Serial::Boxed>(bytes);
  ASSERT_TRUE(graph);
  EXPECT_EQ(graph->As<SzMood>(), SzMood::Alarmed);
}

TEST(Serializer, ASelfReferenceAndAnExcludedObjectAreStoredAsIndices) {
  auto a = Make<SzNode>();
  a->other = a;
  a->any = Make<SzHidden>();
  const auto graph = RoundTrip<SzNode>(a.get());
  EXPECT_EQ(graph->other.get(), graph.get());
  EXPECT_FALSE(graph->any) << "an excluded object leaves the member as the new object has it";
  // The node owns itself through "other", so without this reset it would never be freed.
  a->other.reset();
}

TEST(Serializer, BrokenStreamsFailWholeAndCleanly) {
  auto root = Make<SzNode>();
  root->label = "words";
  root->numbers = {1, 2, 3};
  root->structs = {{{1.f}, 1}};
  root->children = {Make<SzNode>()};
  const std::vector<uint8_t> bytes = Serializer::SerializeToMemory(root.get());
  LogCapture log;
  // Every possible cut is tried, from no bytes at all to one byte short. None may give a partial
  // graph or leave the serializer initialised.
  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    const std::span<const uint8_t> part(bytes.data(), cut);
    EXPECT_THROW(Serializer::DeserialiseFromMemory(part), std::exception) << cut;
    EXPECT_FALSE(Serializer::initialised());
  }

  // Unlike the cuts above, which may end in any standard exception, each of these streams must be
  // refused with a SerializerError. The first claims a million objects in a stream of eight bytes,
  // so the count has to be checked against what the stream can hold.
  const std::vector<std::vector<uint8_t>> hostile = {
      Concat({Int(0), Int(1000000)}),                                           // more objects than bytes
      Concat({Int(-1)}),                                                        // a negative count
      Concat({Int(0), Int(1), Text("NoSuchType"), Int(0)}),                     // an unregistered type
      Concat({Int(0), Int(1), Text("int[]"), Int(5), Int(2), Int(1), Int(2)}),  // a length against its count
      Concat({Int(0), Int(1), Text("SzExample"), Int(1), Text(".label"), {1}, Int(3), {0}}),  // an index outside
      Concat({Int(0), Int(1), Text("SzExample"), Int(1), Text(".label"), {77}, {0}}),         // an unknown code
  };
  for (const auto& stream : hostile) {
    EXPECT_THROW(Serializer::DeserialiseFromMemory(stream), SerializerError);
    EXPECT_FALSE(Serializer::initialised());
  }
}

TEST(Serializer, MemoryWindowsUseTheBytesFromTheStart) {
  auto root = Make<SzExample>();
  root->label = "window";
  const std::vector<uint8_t> stream = Serializer::SerializeToMemory(root.get());
  std::vector<uint8_t> memory(stream.size() + 10, 0xee);
  // Writing starts at byte 4 of a buffer that is ten bytes longer than the stream, which leaves
  // six bytes behind it. The third argument clears those, so the last byte turns from 0xee to 0,
  // while the bytes before the start stay untouched. The returned length does not include the
  // offset.
  const int written = Serializer::SerializeToMemory(root.get(), memory, true, 4, 0);
  EXPECT_EQ(written, static_cast<int>(stream.size()));
  EXPECT_EQ(memory[0], 0xee);
  EXPECT_EQ(memory.back(), 0);
  EXPECT_EQ(Serializer::DeserialiseFromMemory<SzExample>(memory, 4)->label, "window");
  // One byte too few must be an error, never a shortened stream.
  std::vector<uint8_t> small(stream.size() - 1);
  EXPECT_THROW(Serializer::SerializeToMemory(root.get(), small, false, 0, 0), SerializerError);
}

TEST(Serializer, ATablePastItsCapacityGrowsByHalfOnce) {
  auto many = Make<SzMany>();
  // The leaves alone number 65536, so with the root the graph is past the initial capacity.
  // Growing by half gives 65536 + 32768 = 98304.
  for (int i = 0; i < 65536; ++i) many->leaves.push_back(Make<SzLeaf>());
  LogCapture log;
  // Held across both operations so that the enlarged table is still there for the read. That is
  // why the message count stays at 1 afterwards.
  Serializer::Retain(true);
  const std::vector<uint8_t> bytes = Serializer::SerializeToMemory(many.get());
  EXPECT_EQ(Serializer::objectCapacity(), 98304u);
  EXPECT_EQ(log.Count("Serializer increased its object capacity from 65536 to 98304"), 1);
  const auto graph = Serializer::DeserialiseFromMemory<SzMany>(bytes);
  EXPECT_EQ(graph->leaves.size(), 65536u);
  EXPECT_EQ(log.Count("increased its object capacity"), 1);
  Serializer::Release(true);
}

TEST(Serializer, AMarkedInstanceInsideAnotherIsMadeAgainWithItsParentWhicheverComesFirst) {
  for (const bool innerFirst : {true, false}) {
    auto places = Make<SzPlaces>();
    const Ref<SceneObject> outer = MakeSampleInstances(*places, innerFirst, "Keep", "Gate");
    const std::vector<uint8_t> bytes = Serializer::SerializeToMemory(places.get());
    // The originals must be gone before the read, so that what it returns can only be newly made
    // instances. The frames let the destruction take effect.
    Destroy(outer);
    RunFrames();

    const auto graph = Serializer::DeserialiseFromMemory<SzPlaces>(bytes);
    // The two members swap roles with innerFirst. In one pass the child is met before its parent,
    // in the other after it, and both have to end in the same hierarchy.
    const Ref<SceneObject> newInner = innerFirst ? graph->first : graph->second;
    const Ref<SceneObject> newOuter = innerFirst ? graph->second : graph->first;
    ASSERT_TRUE(newInner) << innerFirst;
    ASSERT_TRUE(newOuter);
    EXPECT_EQ(newInner->parent(), newOuter);
    EXPECT_EQ(newInner->name(), "Gate");
    // Position and rotation are compared with a tolerance, since they may pick up rounding on the
    // way through the parent's transform.
    EXPECT_NEAR(newInner->position().x, 5.f, 1e-4f);
    EXPECT_NEAR(newInner->rotation(), 30.f, 1e-3f);
    EXPECT_EQ(newInner->localScale().x, 2.f);
    EXPECT_EQ(newOuter->position().x, 3.f);
    Destroy(newOuter);
    RunFrames();
  }
}

TEST(Serializer, AMarkWithoutAPathFailsTheWrite) {
  // The object carries the prefab mark but gives no path, so a read could not tell what to make
  // again. The write must therefore refuse it.
  Content::Define("Tests/SzPathless", "components: {Serializer_Prefab: {}}");
  const Ref<SceneObject> object = Instantiate(Content::Load<SceneObject>("Tests/SzPathless"));
  auto places = Make<SzPlaces>();
  places->first = object;
  LogCapture log;
  EXPECT_THROW(Serializer::SerializeToMemory(places.get()), SerializerError);
  EXPECT_FALSE(Serializer::initialised());
}

namespace {
/// Hands over a number and an object of its own under names of its choosing.
struct SzComposer : Serial::Shared, Serializer::ISelfComposer {
  int32_t stored = 0;
  int32_t hidden = 0;
  Ptr<SzLeaf> hiddenLeaf;
  bool recomposed = false;
  void Decompose(Serializer::IMemberSink& members) override {
    members["hidden"].number = tprimitive(hidden);
    members["leaf"].object = hiddenLeaf.shared();
  }
  void Recompose(const Serializer::IMemberSource& members) override {
    // Set so that the test can tell that this ran; otherwise the expectations below could be
    // skipped without notice.
    recomposed = true;
    hidden = members.Get<int32_t>("hidden");
    EXPECT_TRUE(members.TryGet("leaf", hiddenLeaf));
    EXPECT_THROW(members.Get<int32_t>("missing"), SerializerError);
    // The type must match exactly. A number stored as 32 bits is not widened to 64, and a name
    // that was never stored also throws instead of giving a default.
    EXPECT_THROW(members.Get<int64_t>("hidden"), SerializerError);
  }
};
class SzSwitch : public Component {
 public:
  int32_t level = 0;
};
class SzQuietSwitch : public Component {
 public:
  int32_t level = 0;
};
struct SzSwitches : Serial::Shared {
  Ref<SzSwitch> loud;
  Ref<SzQuietSwitch> quiet;
};
}  // namespace
REFLECT(SzComposer, Serial::Shared) { FIELD(stored); }
REFLECT(SzSwitch, Component) { FIELD(level); }
REFLECT(SzQuietSwitch, Component) {
  // Keeps the enabled state of this component out of the stream, while its own fields are still
  // stored.
  table.With(Serializer::ExcludeEnabled());
  FIELD(level);
}
REFLECT(SzSwitches, Serial::Shared) {
  FIELD(loud);
  FIELD(quiet);
}

TEST(Serializer, ASelfComposerGetsItsOwnMembersBackAfterTheFields) {
  auto composer = Make<SzComposer>();
  composer->stored = 1;
  composer->hidden = 2;
  composer->hiddenLeaf = Make<SzLeaf>();
  composer->hiddenLeaf->n = 3;
  const auto graph = RoundTrip<SzComposer>(composer.get());
  EXPECT_TRUE(graph->recomposed);
  EXPECT_EQ(graph->stored, 1);
  EXPECT_EQ(graph->hidden, 2);
  ASSERT_TRUE(graph->hiddenLeaf);
  EXPECT_EQ(graph->hiddenLeaf->n, 3);
}

TEST(Serializer, ComponentsAreFoundByPlaceAndTakeTheirStateAndFields) {
  const Ref<SceneObject> object = Spawn("name: Lever\ncomponents: {SzSwitch: {level: 4}, SzQuietSwitch: {level: 5}}");
  auto switches = Make<SzSwitches>();
  switches->loud = object->GetComponent<SzSwitch>();
  switches->quiet = object->GetComponent<SzQuietSwitch>();
  switches->loud->setEnabled(false);
  const std::vector<uint8_t> bytes = Serializer::SerializeToMemory(switches.get());
  // Everything stored is now changed to another value, so the read has to do the restoring itself.
  // The quiet switch is disabled only after the write, to show that its state is left as it is
  // found.
  switches->loud->setEnabled(true);
  switches->loud->level = 0;
  switches->quiet->level = 0;
  switches->quiet->setEnabled(false);

  const auto graph = Serializer::DeserialiseFromMemory<SzSwitches>(bytes);
  ASSERT_TRUE(graph->loud);
  EXPECT_EQ(graph->loud.get(), switches->loud.get()) << "the same component, found by its object's place";
  EXPECT_FALSE(graph->loud->enabled());
  EXPECT_EQ(graph->loud->level, 4);
  EXPECT_EQ(graph->quiet->level, 5);
  EXPECT_FALSE(graph->quiet->enabled()) << "a component without its enabled member keeps its state";

  Destroy(object);
  RunFrames();
  // With the object destroyed, nothing stands at the stored place. The read still succeeds and
  // leaves the reference empty.
  const auto gone = Serializer::DeserialiseFromMemory<SzSwitches>(bytes);
  EXPECT_FALSE(gone->loud);
}
