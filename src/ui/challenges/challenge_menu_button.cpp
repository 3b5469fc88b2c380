/*
 * Fills one cell of the grid from a challenge and passes a press on it up to the menu. Show sets
 * the whole cell in one go and leaves the crowns to ShowRank, once for each player.
 * ShowChallengeData hands over just the cell's index, so it is the menu that decides which
 * challenge the index stands for.
 */
#include "ui/challenges/challenge_menu_button.h"

#include "engine/canvas/button.h"
#include "engine/canvas/image.h"
#include "saves/global_save_data.h"
#include "services/text/localized_text.h"
#include "ui/challenges/challenge_menu.h"
#include "world/challenge/challenge_data.h"
#include "world/challenge/challenge_holder.h"

REFLECT(ChallengeMenuButton, Component) {
  FIELD(buttonIndex);
  FIELD(challengeButton);
  FIELD(challengeImage);
  FIELD(descriptionText);
  FIELD(rankImages);
  FIELD(multiplayerImage);
  METHOD(ShowChallengeData);
}

void ChallengeMenuButton::ShowChallengeData() {
  GetComponentInParent<ChallengeMenu>()->ShowChallengeDetails(buttonIndex);
}

// Player 0 is shown in either mode, player 1 in multiplayer alone. The crown is set even while its
// parent is hidden.
void ChallengeMenuButton::ShowRank(Ref<Image> image, Ref<Sprite> crown, int playerId, ChallengeMode mode) {
  image->parent()->SetActive(playerId == 0 || mode == ChallengeMode::Multiplayer);
  image->sprite = crown;
}

void ChallengeMenuButton::Show(Ref<ChallengeData> challenge, ChallengeMode mode) {
  // A challenge that exists but is not Available still shows its picture, mode icon and crowns; it
  // merely cannot be pressed and has no name.
  const bool isOpen = challenge && challenge->challengeState == ChallengeData::State::Available;
  challengeButton->interactable = isOpen;
  challengeImage->object()->SetActive(bool(challenge));
  for (const Ref<Image>& image : {rankImages[0], rankImages[1], multiplayerImage})
    image->parent()->SetActive(bool(challenge));
  // A cell left over keeps its name as it stands.
  if (!challenge) return;
  descriptionText->SetActive(isOpen);

  const Ref<ChallengeHolder> holder = ChallengeHolder::Inst();
  const bool multiplayer = mode == ChallengeMode::Multiplayer;
  challengeImage->sprite = challenge->menuSmallImage;
  descriptionText->GetComponent<LocalizedText>()->SetKey(challenge->challengeNameLocIDChallenge.locId, true);
  multiplayerImage->sprite = multiplayer ? holder->largeMultiplayerIcon : holder->largeSinglePlayerIcon;
  for (const int player : {0, 1}) {
    // Ranks are looked up by mode, so one challenge can wear different crowns under the two tabs.
    const ChallengeRank best = GlobalSaveData::loaded()->GetHighestRankForChallenge(challenge->id, multiplayer, player);
    ShowRank(rankImages[player], holder->GetConfigForChallengeRank(best).rankButtonIcon, player, mode);
  }
}
