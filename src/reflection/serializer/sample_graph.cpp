/*
 * Registers the sample types with reflection, so that the serializer can walk their fields, and
 * fills two kinds of sample. One is a cyclic graph of two nodes, which its destructor takes apart
 * again. The other is a pair of scene objects, one inside the other, made from templates that are
 * defined on demand.
 */
#include "reflection/serializer/sample_graph.h"

#include "engine/content/content.h"

REFLECT(SzInner) { FIELD(leaf); }
REFLECT(SzOuter) {
  FIELD(inner);
  FIELD(tag);
}
ENUM_NAMES(SzMood, Calm, Wary, Alarmed);
REFLECT(SzNode, Serial::Shared) {
  FIELD(label);
  FIELD(count);
  FIELD(other);
  FIELD(any);
  FIELD(maybe);
  FIELD(blank);
  FIELD(outer);
  FIELD(numbers);
  FIELD(structs);
  FIELD(moods);
  FIELD(children);
  FIELD(scores);
  FIELD(mood);
  FIELD(when);
  FIELD(letter);
  FIELD(flag);
  FIELD(ratio);
  FIELD(bytes);
  FIELD(secret).With(Serializer::Exclude());
}

REFLECT(SzSaved, Serial::Shared) {
  FIELD(name);
  FIELD(coins);
  FIELD(extra);
}
REFLECT(SzOrphan) {}
REFLECT(SzPlaces, Serial::Shared) {
  FIELD(first);
  FIELD(second);
}
REFLECT(SzLogged, Serial::Shared) {
  FIELD(self);
  FIELD(kids);
  FIELD(n);
  FIELD(tag);
}

void DefineSampleTemplates() {
  for (const char* path : {"Samples/SzOuterTemplate", "Samples/SzInnerTemplate"}) {
    // A path that is already defined is skipped, so every call that makes instances may come
    // through here.
    if (!Content::Exists(path))
      Content::Define(path, std::string("components: {Serializer_Prefab: {resourcePath: ") + path + "}}");
  }
}

Ref<SceneObject> MakeSampleInstances(SzPlaces& places, bool innerFirst, std::string_view outerName,
                                     std::string_view innerName) {
  DefineSampleTemplates();
  const Ref<SceneObject> outer = Instantiate(Content::Load<SceneObject>("Samples/SzOuterTemplate"));
  outer->setName(std::string(outerName));
  outer->setPosition({3.f, 4.f, 0.f});
  const Ref<SceneObject> inner = Instantiate(Content::Load<SceneObject>("Samples/SzInnerTemplate"), outer);
  inner->setName(std::string(innerName));
  inner->setPosition({5.f, 4.f, 0.f});
  inner->setRotation(30.f);
  inner->setLocalScale({2.f, 1.f, 1.f});
  places.first = innerFirst ? inner : outer;
  places.second = innerFirst ? outer : inner;
  return outer;
}

SampleGraph::SampleGraph() {
  a->label = "shared words";
  b->label = "shared words";
  a->other = b;
  b->other = a;
  a->count = -5;
  // An empty text is set here while `blank` stays without a value, so the two optional states
  // differ in one node.
  a->maybe = "";
  a->outer = {{2.5f}, -3};
  a->numbers = {1, -2, 300000};
  a->structs = {{{1.f}, 1}, {{2.f}, 2}};
  a->moods = {SzMood::Wary, SzMood::Alarmed};
  // The list holds a null and the node itself besides b, which adds a cycle of length one.
  a->children = {b, nullptr, a};
  a->scores = {{"one", 1}, {"two", 2}};
  a->mood = SzMood::Alarmed;
  a->when = {637000000000000000};
  a->letter = u'\u20ac';
  a->flag = true;
  a->ratio = 0.125;
  a->bytes = {0, 255, 7};
  // The member starts at 7, so a node read back shows 7 instead of 99.
  a->secret = 99;
  a->any = Serial::Boxed::Of(SzOuter{{9.f}, 4});
  b->any = Serial::Boxed::Of(Color{0.1f, 0.2f, 0.3f, 0.4f});
}

SampleGraph::~SampleGraph() {
  a->other.reset();
  b->other.reset();
  // The list refers to a itself, so resetting `other` alone would keep a alive.
  a->children.clear();
}
