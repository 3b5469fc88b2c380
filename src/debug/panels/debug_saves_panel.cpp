/*
 * Drives the debug page for saving, loading, faked storage failures and unlocks. Buttons reach the
 * handlers by the names in the REFLECT block, some with an integer argument that is cast back to
 * an enum. The unlock handlers write into the campaign or global save data, and UpdateSavesPanel
 * reads it back while the page is visible, so the marks also follow changes made elsewhere. The
 * slot buttons work differently: ReloadSavePanel rebuilds them when the page opens or the saving
 * flag is toggled here.
 */
#include "debug/panels/debug_saves_panel.h"

#include "common/scene/managers.h"
#include "debug/debug_tools.h"
#include "engine/canvas/button.h"
#include "engine/canvas/text.h"
#include "engine/os/files.h"
#include "flow/game.h"
#include "monarch/player.h"
#include "net/static_calls.h"
#include "platform/stats/stat.h"
#include "realm/dominion.h"
#include "saves/campaign_save_data.h"
#include "saves/filer.h"
#include "saves/global_save_data.h"
#include "saves/serializer_script.h"
#include "world/challenge/challenge_data.h"
#include "world/challenge/challenge_holder.h"
#include "world/challenge/challenge_manager.h"

REFLECT(DebugSavesPanel, Component) {
  FIELD(savesPanel);
  FIELD(slotButtons);
  FIELD(completedSkullChallengeText);
  FIELD(completedPlagueChallengeText);
  FIELD(completedDireChallengeText);
  METHOD(OnButtonSaves);
  METHOD(OnButtonUnlockDiety);
  METHOD(OnButtonUnlockAllDieties);
  METHOD(OnButtonUnlockRuler);
  METHOD(OnButtonUnlockAllAshfieldsRulers);
  METHOD(OnButtonUnlockItem);
  METHOD(OnButtonUnlockAllItems);
  METHOD(OnButtonTriggerCursedCrown);
  BUTTON_ACTION("OnButtonToggleFakeSaveFailure", Filer::fakeSaveFailure ^= true);
  BUTTON_ACTION("OnButtonToggleFakeLoadFailure", Filer::fakeLoadFailure ^= true);
  BUTTON_ACTION("OnButtonProtectCursedChallenges", ChallengeHolder::Inst()->protectCursedChallenges ^= true);
  BUTTON_ACTION("OnButtonUnlockAllLands", CampaignSaveData::current()->DebugUnlockAllLands());
  BUTTON_ACTION("OnButtonSetTechAgeNone", self.SetTechAge(TechnologyAge::None));
  BUTTON_ACTION("OnButtonSetTechAgeStone", self.SetTechAge(TechnologyAge::Stone));
  BUTTON_ACTION("OnButtonSetTechAgeIron", self.SetTechAge(TechnologyAge::Iron));
  BUTTON_ACTION("OnButtonRunSerializerScript",
                self.StartTask(SerializerScript::Run(Files::Home() / "Serializer script"), "SerializerScript"));
}

namespace {

constexpr std::array SlotNames = {"DEFAULT", "SLOT1", "SLOT2", "SLOT3"};
constexpr std::array AshfieldsRulers = {RulerModel::Ysolde, RulerModel::Kageru, RulerModel::Varkon, RulerModel::Osric};
constexpr std::array OfferedAges = {TechnologyAge::None, TechnologyAge::Stone, TechnologyAge::Iron};

CampaignSaveData& Campaign() { return *CampaignSaveData::current(); }

/// What the campaign's biome does not have stays out of reach.
LockState Flipped(LockState state) {
  if (state == LockState::Restricted) return state;
  // Whatever is neither Restricted nor Locked turns Locked, so two presses bring a Locked entry
  // back to where it began.
  return state == LockState::Locked ? LockState::Unlocked : LockState::Locked;
}

/// Turns every O of the label into an X, or back.
void Tick(Text& label, bool ticked) { std::ranges::replace(label.text, ticked ? 'O' : 'X', ticked ? 'X' : 'O'); }

void UpdateCompletedChallengeText(Text& label, ChallengeData::ChallengeType type) {
  // Completed challenges are matched by the number of their type, and one listed more than once
  // still gives a single tick.
  Tick(label, std::ranges::count(GlobalSaveData::loaded()->cursedChallengesCompleted, ToBits(type)) > 0);
}

}  // namespace

void DebugSavesPanel::OnCreate() { StaticCalls::DebugTech.Register(this, &DebugSavesPanel::RecvDebugTech); }

void DebugSavesPanel::OnUpdate() {
  if (savesPanel->activeInHierarchy()) UpdateSavesPanel();
}

void DebugSavesPanel::OnButtonSaves() {
  ReloadSavePanel();
  overlay()->ShowPanel(savesPanel);
}

void DebugSavesPanel::UpdateFakeFailureButtons() {
  LabelOf("OnButtonToggleFakeSaveFailure").text =
      Filer::fakeSaveFailure ? "DISABLE FAKE SAVE FAILURE" : "ENABLE FAKE SAVE FAILURE";
  LabelOf("OnButtonToggleFakeLoadFailure").text =
      Filer::fakeLoadFailure ? "DISABLE FAKE LOAD FAILURE" : "ENABLE FAKE LOAD FAILURE";
}

void DebugSavesPanel::UpdateSavesPanel() {
  UpdateFakeFailureButtons();
  Tick(LabelOf("OnButtonProtectCursedChallenges"), ChallengeHolder::Inst()->protectCursedChallenges);
  UpdateCompletedChallengeText(*completedSkullChallengeText, ChallengeData::ChallengeType::SkullIsland);
  UpdateCompletedChallengeText(*completedPlagueChallengeText, ChallengeData::ChallengeType::PlagueIsland);
  UpdateCompletedChallengeText(*completedDireChallengeText, ChallengeData::ChallengeType::DireIsland);

  // The mark is addressed by handler and argument: a deity with the value 2 goes to
  // OnButtonUnlockDiety(2), and the status Activated shows as A.
  const auto showStatus = [this](const char* method, auto subject, auto status) {
    SetMark(Format("{0}({1})", method, ToBits(subject)), EnumName(status).front());
  };
  for (const Deity deity : {Deity::Archer, Deity::Worker, Deity::Knight, Deity::Farmer}) {
    showStatus("OnButtonUnlockDiety", deity, CampaignSaveData::GetDeityStatus(deity));
  }
  for (const RulerModel ruler : AshfieldsRulers)
    showStatus("OnButtonUnlockRuler", ruler, Campaign().GetRulerStatus(ruler).lockState);
  for (const ItemType item : {ItemType::ThorItem, ItemType::HeimdalItem, ItemType::LokiItem, ItemType::HelItem}) {
    showStatus("OnButtonUnlockItem", item, Campaign().GetRulerItemStatus(item).lockState);
  }
  for (const TechnologyAge age : OfferedAges) {
    // The key is put together from the age's name, so a new entry in OfferedAges needs a button
    // action spelled to match, as Stone has in OnButtonSetTechAgeStone.
    SetButtonToggleStatus("OnButtonSetTechAge" + EnumName(age), Campaign().FurthestUnlockedTech() == age);
  }
}

// Slots

void DebugSavesPanel::ReloadSavePanel() {
  // The container must already hold a button, because the first one is the pattern for the new
  // ones.
  const std::vector<Ref<Button>> old = slotButtons->GetComponentsInChildren<Button>(true);
  for (size_t slot = 0; slot < SlotNames.size(); ++slot) {
    AddButton(old.front(), Format("SAVE {0}", SlotNames[slot]), [this, slot] { SaveSlot(slot); });
    AddButton(old.front(), Format("LOAD {0}", SlotNames[slot]), [slot] { LoadSlot(slot); });
  }
  AddButton(old.front(), Game::SavingEnabled ? "[X] Saving Enabled" : "[ ] Saving Enabled",
            [this] { ToggleSavingEnabled(); });
  // The old buttons go last, since the first of them is needed until the ninth new button is made.
  for (const Ref<Button>& button : old) DestroyImmediate(button->object());
}

void DebugSavesPanel::SaveSlot(size_t slot) {
  // The flag is raised before the save is triggered, and its earlier value decides whether to
  // lower it again; with saving already on, no task starts.
  if (!std::exchange(Game::SavingEnabled, true)) StartTask(DisableSavingAgain());
  if (slot == 0) Managers::Inst()->game->TriggerSave();
}

Task DebugSavesPanel::DisableSavingAgain() {
  co_yield Task::NextFrame();
  // Without this check, a switch to off made during the wait would be flipped back on.
  if (Game::SavingEnabled) ToggleSavingEnabled();
}

void DebugSavesPanel::LoadSlot(size_t slot) {
  const Ref<Game> game = Managers::Inst()->game;
  // Index 0 is the running game, so the numbered slots are one off: SLOT3, at index 3, loads slot
  // 2.
  slot == 0 ? game->Reload() : game->ForceLoadSlot(static_cast<int>(slot) - 1);
}

void DebugSavesPanel::ToggleSavingEnabled() {
  Game::SavingEnabled = !Game::SavingEnabled;
  ReloadSavePanel();
}

// Unlocks

void DebugSavesPanel::OnButtonUnlockDiety(int deityInteger) {
  const auto deity = static_cast<Deity>(deityInteger);
  const DeityStatus status = CampaignSaveData::GetDeityStatus(deity);
  // Each press moves one step up the enum, and Activated wraps to GemLocked. The step relies on
  // the values being consecutive and on Activated being the last.
  const auto next =
      status == DeityStatus::Activated ? DeityStatus::GemLocked : static_cast<DeityStatus>(ToBits(status) + 1);
  Campaign().SetDeityStatus(deity, next);
  if (next == DeityStatus::Activated) Managers::Inst()->dominion->ActivateStatueBuffForCollection(deity);
}

void DebugSavesPanel::OnButtonUnlockAllDieties() {
  for (int deity = 0; deity < ToBits(Deity::Total); ++deity)
    Campaign().SetDeityStatus(static_cast<Deity>(deity), DeityStatus::Activated);
}

void DebugSavesPanel::OnButtonUnlockRuler(int modelInteger) {
  UnlockRulerIfAvailable(static_cast<RulerModel>(modelInteger), Campaign());
}

void DebugSavesPanel::UnlockRulerIfAvailable(RulerModel model, CampaignSaveData& csd) {
  csd.SetRulerLockState(model, Flipped(csd.GetRulerStatus(model).lockState));
}

void DebugSavesPanel::OnButtonUnlockAllAshfieldsRulers() {
  // Each ruler is flipped on its own, so with two locked and two unlocked the pairs trade places.
  for (const RulerModel ruler : AshfieldsRulers) OnButtonUnlockRuler(ToBits(ruler));
}

void DebugSavesPanel::OnButtonUnlockItem(int itemInt) {
  const auto item = static_cast<ItemType>(itemInt);
  Campaign().SetRulerItemLockState(item, Flipped(Campaign().GetRulerItemStatus(item).lockState));
}

void DebugSavesPanel::OnButtonUnlockAllItems() {
  // This bypasses Flipped, so Restricted items are unlocked as well.
  for (int item = 0; item < ToBits(ItemType::Total); ++item)
    Campaign().SetRulerItemLockState(static_cast<ItemType>(item), LockState::Unlocked);
}

void DebugSavesPanel::SetTechAge(TechnologyAge age) {
  // The comparisons rely on the order of the ages. Stone opens stone and shuts iron, Iron opens
  // both and None shuts both, so the age can also be lowered.
  Managers::Inst()->dominion->SetStoneBuildingUnlocked(age >= TechnologyAge::Stone);
  Managers::Inst()->dominion->SetIronBuildingUnlocked(age >= TechnologyAge::Iron);
  Campaign().SetFurthestUnlockedTech(age);
  // The receiver runs SetTechAge too, through RecvDebugTech, but without authority it does not
  // send the message back.
  if (Manager::HasAuth()) StaticCalls::DebugTech.Send(ToBits(age));
}

void DebugSavesPanel::RecvDebugTech(int age) {
  // The number arrives over the network, and one that matches none of the offered ages is dropped
  // before it can reach the save.
  if (std::ranges::count(OfferedAges, static_cast<TechnologyAge>(age))) SetTechAge(static_cast<TechnologyAge>(age));
}

void DebugSavesPanel::OnButtonTriggerCursedCrown() {
  // Read before the ranks are cleared below, as it decides both the new rank and the caption at
  // the end.
  const bool hadCrown = ChallengeManager::CursedCrownChallengesCompleted();
  const ChallengeRank rank = hadCrown ? ChallengeRank::None : ChallengeRank::Cursed;
  GlobalSaveData& saves = *GlobalSaveData::loaded();
  saves.challengeRanks.clear();
  for (const auto& [id, challenge] : ChallengeHolder::Inst()->challenges) {
    if (challenge->challengeType != ChallengeData::ChallengeType::None)
      saves.UpdateHighestChallengeRank(id, rank, false);
  }
  // A campaign that is running a challenge carries a rank of its own, which has to change along
  // with the global ones.
  if (CampaignSaveData* run = saves.FindCampaignForChallengeId(saves.currentChallenge())) {
    run->challengeRank = rank;
    run->UpdateChallengeRank(Stat::Null);
  }
  // Comes after the rank changes, so that the model is set up with them in place.
  Managers::Inst()->dominion->playerOne->SetupPlayerModel();
  LabelOf("OnButtonTriggerCursedCrown").text = hadCrown ? "ACTIVATE CURSED CROWN" : "DEACTIVATE CURSED CROWN";
}
