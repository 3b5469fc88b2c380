/*
 * Builds the slot cards anew each time the menu is enabled, because a card's template depends on
 * the biome of its campaign. Each card gets its slot number straight after it is made, and the
 * back button is then placed and linked to the first card.
 */
#include "ui/slots/save_menu.h"

#include "engine/canvas/button.h"
#include "saves/campaign_save_data.h"
#include "saves/global_save_data.h"
#include "ui/slots/save_data_panel.h"
#include "world/biome/biome_data.h"
#include "world/biome/biome_holder.h"

REFLECT(SaveMenu, Component) {
  FIELD(savePanelPrefab);
  FIELD(backButton);
}

namespace {

/// A card looks like its campaign's biome, and an empty one like the biome being played.
Ref<SceneObject> CardTemplateFor(int slot, Ref<SceneObject> plain) {
  if (GlobalSaveData::IsCampaignNew(slot)) return BiomeData::GetAssetSwap(plain);
  const int biome = GlobalSaveData::loaded()->campaigns.at(slot)->biomeIndex;
  const Ref<BiomeSwapData> swaps = BiomeHolder::Inst()->GetBiomeSwapDataForIndex(biome);
  return swaps ? swaps->GetSwap(plain) : plain;
}

}  // namespace

Ref<SaveDataPanel> SaveMenu::GetPanel(int num) const {
  return num == 0 ? slotOne : num == 1 ? slotTwo : num == 2 ? slotThree : nullptr;
}

void SaveMenu::OnEnable() {
  for (int slot = 0; slot < SlotCount; ++slot) {
    Ref<SaveDataPanel>& card = *slots()[slot];
    // Removed at once, so the old cards no longer count among the children below.
    if (card) DestroyImmediate(card->object());
    card = Instantiate(CardTemplateFor(slot, savePanelPrefab->object()), object())->GetComponent<SaveDataPanel>();
    card->SetSlotNum(*this, slot);
  }
  backButton->object()->SetSiblingIndex(object()->childCount() - 1);
  // Must follow SetSlotNum, which decides the face that firstButton reads.
  backButton->navigation.selectOnUp = backButton->navigation.selectOnDown = slotOne->firstButton();
}
