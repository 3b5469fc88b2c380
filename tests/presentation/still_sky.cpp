/*
 * Builds a switched-off Blender with two fresh states and registers it as the one that Managers
 * hands out.
 */
#include "presentation/still_sky.h"

#include "common/scene/managers.h"
#include "presentation/blend/blender.h"
#include "presentation/blend/blender_state.h"
#include "support/testing.h"

BlenderState& StillSky() {
  const Ref<Blender> blender =
      Spawn("{name: Blender, components: {Blender: {enabled: false}}}")->GetComponent<Blender>();
  // Each player gets a separate state, so writes through the returned reference leave stateP2
  // untouched.
  for (Ref<BlenderState>* state : {&blender->stateP1, &blender->stateP2}) {
    *state = Content::Create<BlenderState>();
    (*state)->SetAllParamsEnabled(true);
  }
  Managers::Inst()->blender = blender;
  return *blender->stateP1;
}
