/*
 * Pins down which types and fields the serializer takes, and how marks on types, rules added at
 * run time and external constructors change that. The structs at the top are reflected with
 * different marks, and the tests then ask for the resulting field tables or send a graph through
 * memory and look at what is left. A Retained guard keeps the serializer initialised throughout
 * each test, because rules and tables are shared static state that several calls in a row rely on.
 */
#include "reflection/serializer/serializer.h"
#include "support/testing.h"

using Serial::Make;
using Serial::Ptr;

namespace {

struct SzLeafPair {
  float leaf = 0.f;
};
struct SzMiddle {
  SzLeafPair inner;
};
struct SzRuleBase : Serial::Shared {
  int32_t baseField = 0;
};
struct SzRuleDerived : SzRuleBase {
  SzMiddle outer;
  int32_t derivedField = 0;
};
struct SzGuarded : Serial::Shared {
  int32_t plain = 1;
  int32_t invited = 2;
  int32_t both = 3;
};
struct SzGuardedChild : SzGuarded {
  int32_t childPlain = 4;
};
struct SzBarred : Serial::Shared {};
struct SzBarredChild : SzBarred {};
struct SzFamilyBarred : Serial::Shared {};
struct SzFamilyChild : SzFamilyBarred {};
struct SzHolder : Serial::Shared {
  Ptr<Serial::Shared> a;
  Ptr<Serial::Shared> b;
  Ptr<Serial::Shared> c;
  Ptr<Serial::Shared> d;
  std::vector<Ptr<SzBarred>> barredList;
};

// Stores a fixed 42 ahead of the fields of a SzLeafPair. Reconstruct has to read exactly the four
// bytes that Deconstruct wrote, or the fields after them would be read from the wrong place. The
// 42 is easy to find in the stream and differs from the leaf value used in the test.
struct SzCountingConstructor final : Serializer::IExternalConstructor {
  void Deconstruct(const void*, const TypeInfo&, BinaryWriter& writer) const override { writer.Write(int32_t{42}); }
  void Reconstruct(const TypeInfo&, BinaryReader& reader, void* into) const override {
    static_cast<SzLeafPair*>(into)->leaf = static_cast<float>(reader.Read<int32_t>());
  }
};

}  // namespace

REFLECT(SzLeafPair) { FIELD(leaf); }
REFLECT(SzMiddle) { FIELD(inner); }
REFLECT(SzRuleBase, Serial::Shared) { FIELD(baseField); }
REFLECT(SzRuleDerived, SzRuleBase) {
  FIELD(outer);
  FIELD(derivedField);
}
// Once all fields are excluded, only IncludeField brings one back. So "plain" drops out, "invited"
// stays, and "both" stays despite its Exclude mark.
REFLECT(SzGuarded, Serial::Shared) {
  table.With(Serializer::ExcludeAllFields());
  FIELD(plain);
  FIELD(invited).With(Serializer::IncludeField());
  FIELD(both).With(Serializer::IncludeField()).With(Serializer::Exclude());
}
// The child has no mark of its own, yet childPlain is left out: the base's ExcludeAllFields
// reaches derived types too.
REFLECT(SzGuardedChild, SzGuarded) { FIELD(childPlain); }
// Exclude bars this exact type only, so SzBarredChild can still be stored. ExcludeAssignablesTo,
// used on SzFamilyBarred, bars the derived types as well.
REFLECT(SzBarred, Serial::Shared) { table.With(Serializer::Exclude()); }
REFLECT(SzBarredChild, SzBarred) {}
REFLECT(SzFamilyBarred, Serial::Shared) { table.With(Serializer::ExcludeAssignablesTo()); }
REFLECT(SzFamilyChild, SzFamilyBarred) {}
REFLECT(SzHolder, Serial::Shared) {
  FIELD(a);
  FIELD(b);
  FIELD(c);
  FIELD(d);
  FIELD(barredList);
}

namespace {

std::vector<std::string> NamesOf(const TypeInfo& type) {
  std::vector<std::string> names;
  for (const auto& entry : Serializer::GetTypeProperties(&type)->fields) names.push_back(entry.fullName);
  return names;
}

// Pairs the retention with a release in the destructor, so a test that returns early still gives
// it back.
struct Retained {
  Retained() { Serializer::Retain(true); }
  ~Retained() { Serializer::Release(true); }
};

}  // namespace

TEST(SerializerRules, FieldsAreFlattenedDerivedFirstAndSetThroughTheirStructures) {
  const Retained retained;
  // Nested structures do not appear as entries themselves. Each contributes its innermost fields
  // under a dotted path, so outer, inner and leaf become the one name ".outer.inner.leaf".
  EXPECT_THAT(NamesOf(TypeOf<SzRuleDerived>()),
              testing::ElementsAre(".outer.inner.leaf", ".derivedField", ".baseField"));
  auto object = Make<SzRuleDerived>();
  object->outer.inner.leaf = 1.5f;
  object->baseField = 3;
  const auto graph = Serializer::DeserialiseFromMemory<SzRuleDerived>(Serializer::SerializeToMemory(object.get()));
  EXPECT_EQ(graph->outer.inner.leaf, 1.5f);
  EXPECT_EQ(graph->baseField, 3);
}

TEST(SerializerRules, ExcludeAllFieldsConsultsOnlyIncludeField) {
  const Retained retained;
  EXPECT_THAT(NamesOf(TypeOf<SzGuarded>()), testing::ElementsAre(".invited", ".both"));
  EXPECT_THAT(NamesOf(TypeOf<SzGuardedChild>()), testing::ElementsAre(".invited", ".both"));
  // Each level's table covers its bases, so the base's fields come once per level.
  EXPECT_EQ(Serializer::GetIncludedFields(TypeOf<SzGuardedChild>()).size(), 4u);
}

TEST(SerializerRules, ExclusionFollowsTheTypeAndItsFamilyAsMarked) {
  const Retained retained;
  struct Case {
    const TypeInfo* type;
    bool excluded;
  };
  // A list counts as excluded when its element type is, and Curve is excluded without any mark in
  // these tests.
  for (const Case& c :
       {Case{&TypeOf<SzBarred>(), true}, Case{&TypeOf<SzBarredChild>(), false}, Case{&TypeOf<SzFamilyBarred>(), true},
        Case{&TypeOf<SzFamilyChild>(), true}, Case{&TypeOf<std::vector<Ptr<SzBarred>>>(), true},
        Case{&TypeOf<Curve>(), true}, Case{&TypeOf<SzRuleBase>(), false}}) {
    EXPECT_EQ(Serializer::ExcludedBySerializer(*c.type), c.excluded) << c.type->name;
  }
  auto holder = Make<SzHolder>();
  holder->a = Make<SzBarred>();
  holder->b = Make<SzBarredChild>();
  holder->c = Make<SzFamilyChild>();
  holder->barredList = {Make<SzBarred>()};
  const auto graph = Serializer::DeserialiseFromMemory<SzHolder>(Serializer::SerializeToMemory(holder.get()));
  // An excluded object does not fail the write. Its member is simply empty after the read, while
  // "b", whose type only derives from an excluded one, returns with its full type.
  EXPECT_FALSE(graph->a);
  EXPECT_TRUE(dynamic_cast<SzBarredChild*>(graph->b.get()));
  EXPECT_FALSE(graph->c);
  EXPECT_TRUE(graph->barredList.empty());
}

TEST(SerializerRules, RulesAddedWhileRetainedApplyAndRemoveByType) {
  const Retained retained;
  Serializer::AddExclude<SzRuleBase>();
  EXPECT_TRUE(Serializer::ExcludedBySerializer(TypeOf<SzRuleBase>()));
  Serializer::RemoveExclude<SzRuleBase>();
  EXPECT_FALSE(Serializer::ExcludedBySerializer(TypeOf<SzRuleBase>()));
  Serializer::AddExcludeAssignablesTo<SzRuleBase>();
  // The same rule is added twice on purpose. Each removal takes away one entry, so the derived
  // type stays excluded until the second removal below.
  Serializer::AddExcludeAssignablesTo<SzRuleBase>();
  Serializer::RemoveExcludeAssignablesTo<SzRuleBase>();
  EXPECT_TRUE(Serializer::ExcludedBySerializer(TypeOf<SzRuleDerived>())) << "only the first of two is removed";
  Serializer::RemoveExcludeAssignablesTo<SzRuleBase>();

  Serializer::AddExternalConstructor<SzLeafPair>(std::make_shared<SzCountingConstructor>());
  auto holder = Make<SzHolder>();
  holder->d = Serial::Boxed::Of(SzLeafPair{1.f});
  const std::vector<uint8_t> bytes = Serializer::SerializeToMemory(holder.get());
  const auto graph = Serializer::DeserialiseFromMemory<SzHolder>(bytes);
  // The constructor's data comes first and the stored field then overrides it.
  EXPECT_EQ(static_cast<Serial::Boxed&>(*graph->d).As<SzLeafPair>().leaf, 1.f);
  // Looks for 42 as four little-endian bytes; a search that finds nothing would return the end.
  EXPECT_NE(std::ranges::search(bytes, std::vector<uint8_t>{42, 0, 0, 0}).begin(), bytes.end());
  // The argument is a new instance, not the one that was added, so removal cannot depend on the
  // same pointer. The stream then shrinks by exactly the four bytes of the 42.
  Serializer::RemoveExternalConstructor<SzLeafPair>(std::make_shared<SzCountingConstructor>());
  const std::vector<uint8_t> plain = Serializer::SerializeToMemory(holder.get());
  EXPECT_EQ(plain.size() + 4, bytes.size());
}

TEST(SerializerRules, PrecachingBuildsTheTablesOfWhatTheRootsReach) {
  const Retained retained;
  Serializer::PrecacheTypes({&TypeOf<SzHolder>()}, {&TypeOf<SzGuarded>()});
  EXPECT_TRUE(Serializer::GetTypeProperties(&TypeOf<SzHolder>()));
  // A null type gives a null table instead of an exception.
  EXPECT_EQ(Serializer::GetTypeProperties(nullptr), nullptr);
  EXPECT_EQ(Serializer::GetDefaultComparerType(TypeOf<SzHolder>()),
            Serializer::GetDefaultComparerType(TypeOf<SzGuarded>()));
}
