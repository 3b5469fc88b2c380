#pragma once

#include "reflection/serializer/serializer.h"

// Samples with something of every kind that the serializer stores, for its tests, its fuzz target and the script
// that checks it in the running game.

struct SzInner {
  float leaf = 0.f;
};
struct SzOuter {
  SzInner inner;
  int16_t tag = 0;
};
enum class SzMood : uint8_t { Calm, Wary, Alarmed };

class SzNode : public Serial::Shared {
 public:
  std::string label;
  int32_t count = 0;
  Serial::Ptr<SzNode> other;
  Serial::Ptr<Serial::Shared> any;
  std::optional<std::string> maybe;
  std::optional<std::string> blank;
  SzOuter outer;
  std::vector<int32_t> numbers;
  std::vector<SzOuter> structs;
  std::vector<SzMood> moods;
  std::vector<Serial::Ptr<SzNode>> children;
  std::map<std::string, int32_t> scores;
  SzMood mood = SzMood::Calm;
  Serial::DateTime when;
  char16_t letter = u'a';
  bool flag = false;
  double ratio = 0.0;
  std::vector<uint8_t> bytes;
  int32_t secret = 7;  ///< Excluded from the stream.
};

/// Two nodes that refer to each other and share a string, with a value in every other member.
struct SampleGraph {
  SampleGraph();
  /// Breaks the cycles, so that the nodes are freed.
  ~SampleGraph();

  Serial::Ptr<SzNode> a = Serial::Make<SzNode>();
  Serial::Ptr<SzNode> b = Serial::Make<SzNode>();
};

/// What a slot holds. `extra` may hold an orphan, whose table does not name the graph's base, so that no graph can hold
/// it and its save fails midway.
struct SzSaved : Serial::Shared {
  std::string name;
  int32_t coins = 0;
  Serial::Ptr<Serial::Shared> extra;
};
struct SzOrphan : Serial::Shared {};

/// Two scene objects, which a read finds again by their place or makes again from their templates.
struct SzPlaces : Serial::Shared {
  Ref<SceneObject> first;
  Ref<SceneObject> second;
};
/// Two templates marked for re-creation, "Samples/SzOuterTemplate" and "Samples/SzInnerTemplate". Defined once.
void DefineSampleTemplates();
/// An instance of the outer template at (3, 4) with one of the inner template inside it at (5, 4), turned 30 degrees
/// and twice as wide, named as given; `places` holds the inner one first or second. Gives the outer one.
Ref<SceneObject> MakeSampleInstances(SzPlaces& places, bool innerFirst, std::string_view outerName,
                                     std::string_view innerName);

/// Refers to itself and to its children, for the serializer's log.
struct SzLogged : Serial::Shared {
  Serial::Ptr<SzLogged> self;
  std::vector<Serial::Ptr<SzLogged>> kids;
  int32_t n = 3;
  std::string tag = "shared";
};
