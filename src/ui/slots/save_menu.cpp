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

Ref<SaveDataPanel> SaveMenu::GetPanel(int num) const { return num >= 0 && num < SlotCount ? _slots[num] : nullptr; }

void SaveMenu::OnEnable() {
  for (int slot = 0; slot < SlotCount; ++slot) {
    if (_slots[slot]) DestroyImmediate(_slots[slot]->object());
    _slots[slot] =
        Instantiate(CardTemplateFor(slot, savePanelPrefab->object()), object())->GetComponent<SaveDataPanel>();
    _slots[slot]->SetSlotNum(*this, slot);
  }
  backButton->object()->SetSiblingIndex(object()->childCount() - 1);
  backButton->navigation.selectOnUp = backButton->navigation.selectOnDown = _slots[0]->firstButton();
}
