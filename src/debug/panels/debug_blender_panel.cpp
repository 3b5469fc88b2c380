/*
 * Builds a button for each colour state of the current biome and, on the second page, shows the
 * blender's status as text. `SetCurBiomeIndex` only records a change; `InitializeBlenderStates`
 * compares it with the last index built and does the work.
 */
#include "debug/panels/debug_blender_panel.h"

#include "common/scene/managers.h"
#include "debug/debug_tools.h"
#include "engine/canvas/button.h"
#include "engine/canvas/layout.h"
#include "engine/canvas/text.h"
#include "presentation/blend/blender.h"
#include "world/biome/biome_holder.h"

REFLECT(DebugBlenderPanel, Component) {
  FIELD(blenderPanel);
  FIELD(blenderPanelAlt);
  FIELD(blenderText);
  METHOD_AS("OnButtonBlender", self.overlay()->ShowPanelInTurn(self.blenderPanel, self.blenderPanelAlt));
}

namespace {

constexpr float FadeSeconds = 1.f;

// Both players' stacks get the state, so a split screen changes as a whole.
void PushBlenderState(Ref<BlenderState> state) {
  Managers::Inst()->blender->AddStateP1(state, FadeSeconds);
  Managers::Inst()->blender->AddStateP2(state, FadeSeconds);
}

}  // namespace

void DebugBlenderPanel::InitializeBlenderStates() {
  // Both indices start at -1, so nothing is built before a biome has been set.
  if (_lastBiomeIndex == _curBiomeIndex) return;
  const Ref<GridLayout> layout = blenderPanel->GetComponentInChildren<GridLayout>(true);
  const Ref<SceneObject> grid = layout ? layout->object() : blenderPanel;
  Ref<Button> prototype;
  // Walks a copy of the list, since destroying a child may alter the original. Buttons of the
  // previous biome go, and the prototype stays for the next build.
  for (const Ref<SceneObject>& child : std::vector(grid->children())) {
    if (child->name() != "Prototype") {
      Destroy(child);
    } else if (!prototype) {
      prototype = child->GetComponent<Button>();
    }
  }
  if (!prototype) prototype = blenderPanel->GetComponentInChildren<Button>(true);
  prototype->object()->SetActive(true);
  std::vector<Ref<BlenderState>> states =
      Content::LoadAll<BlenderState>("Blender/" + BiomeHolder::Inst()->GetBiomePathByIndex());
  std::erase_if(states,
                [](const Ref<BlenderState>& state) { return state->category == BlenderState::Category::Weather; });
  InitializeMultiButtonPanel(prototype, states, PushBlenderState);
  _lastBiomeIndex = _curBiomeIndex;
}

void DebugBlenderPanel::OnUpdate() {
  // The status text is built only while its page can be seen.
  if (!blenderPanelAlt->activeInHierarchy()) return;
  const Ref<Blender> blender = Managers::InstExists() ? Managers::Inst()->blender : nullptr;
  blenderText->text = blender ? blender->GetStatusText() : "No blender";
}
