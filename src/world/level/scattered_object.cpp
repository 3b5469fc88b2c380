/*
 * Ties a scattered template to its biome's settings, which are found by the object's name. Spacing
 * and MinSpacing fall back on the component's own values when there is no record, while record()
 * throws. On start, an object with a FixedTransform is moved to its content layer and may take its
 * depth from the record.
 */
#include "world/level/scattered_object.h"

#include "common/collections/collections_x.h"
#include "common/scene/managers.h"
#include "common/units/fixed_transform.h"
#include "economy/payable.h"
#include "engine/render/renderer.h"
#include "world/biome/biome_holder.h"
#include "world/level/level.h"
#include "world/nature/gaps.h"

namespace {

// A template over the class, because the two depth fields are declared separately in each class
// and not in the shared settings.
template <class Self>
void DescribeScatterSettings(TypeInfo& table) {
  FIELD(layer);
  FIELD(spacing);
  FIELD(irregularity);
  FIELD(minSpacing);
  FIELD(distFromRegionEdge);
  FIELD(adjacent);
  FIELD(continuous);
  FIELD(wallSnap);
  FIELD(wallOffset);
  FIELD(avoidOverlapWith);
  FIELD(overrideZDepth);
  FIELD(newZDepth);
}

}  // namespace

REFLECT(ScatteredObjectData, Asset) { DescribeScatterSettings<Self>(table); }

REFLECT(ScatteredObject, Component) {
  DescribeScatterSettings<Self>(table);
  FIELD(data);
}

// The match is by object name, so a renamed template or copy loses its record.
Ref<ScatteredObjectData> ScatteredObject::FindRecord() const {
  return CollectionsX::FirstOfName(BiomeHolder::Inst()->curScatterableData, name());
}

const ScatteredObjectData& ScatteredObject::record() const {
  const Ref<ScatteredObjectData> found = FindRecord();
  if (!found) throw TracedError(Format("{0} has no scatter record", name()));
  return *found;
}

float ScatteredObject::Spacing() const {
  const Ref<ScatteredObjectData> found = FindRecord();
  return found ? found->spacing : spacing;
}

float ScatteredObject::MinSpacing() const {
  const Ref<ScatteredObjectData> found = FindRecord();
  return found ? found->minSpacing : minSpacing;
}

// The first component found decides, in this order. A renderer 3 wide gives 1.5, whereas a pay
// distance is already measured from the centre and is not halved. With none of the three the
// object counts as a point.
float ScatteredObject::GetHalfWidth() const {
  if (const auto renderer = GetComponent<Renderer>()) return renderer->bounds().width / 2.f;
  if (const auto payable = GetComponent<Payable>()) return payable->playerPayDistance;
  if (const auto gaps = GetComponent<GAPS>()) return gaps->region.width / 2.f;
  return 0.f;
}

void ScatteredObject::OnStart() {
  const Ref<FixedTransform> pin = GetComponent<FixedTransform>();
  if (!pin) return;
  const Ref<ScatteredObjectData> found = FindRecord();
  const std::string homeName = EnumName(layer);
  // No home means that the parent already bears the layer's name and the object stays where it is.
  const Ref<SceneObject> home =
      parent() && parent()->name() == homeName ? nullptr : Managers::Inst()->level()->GetLayer(layer);
  const bool moves = bool(home);
  if (moves) object()->SetParent(home);
  const bool overridesDepth = found && found->overrideZDepth;
  if (overridesDepth) pin->z = found->newZDepth;
  if (moves || overridesDepth) pin->Fix();
}
