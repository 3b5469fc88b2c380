/*
 * Enters its object in CaveHelper's list at the start and takes it out on destruction, leaving the
 * showing and hiding to CaveHelper.
 */
#include "world/cave/cave_hider.h"

#include "common/scene/managers.h"
#include "engine/render/sprite_renderer.h"
#include "world/cave/cave_helper.h"

REFLECT(CaveHiderData) { FIELD(shouldHide); }

REFLECT(CaveHider, Component) { FIELD(shouldHide); }

void CaveHider::OnCreate() {
  // CaveHelper switches the whole object and not the renderer, so a renderer left off would stay
  // unseen.
  if (const auto sprite = GetComponent<SpriteRenderer>()) sprite->setEnabled(true);
}

void CaveHider::OnStart() { Managers::Inst()->caveHelper->AddCaveHider(this); }

void CaveHider::OnDestroy() {
  if (Managers::InstExists() && Managers::Inst()->caveHelper) Managers::Inst()->caveHelper->RemoveCaveHider(this);
}

SavedRecord CaveHider::RetrieveData() { return CaveHiderData{shouldHide}; }

void CaveHider::ApplyData(const SavedRecord& record) { shouldHide = record.As<CaveHiderData>().shouldHide; }
