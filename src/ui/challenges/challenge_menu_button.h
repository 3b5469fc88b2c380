#pragma once

#include "engine/engine.h"
#include "ui/menu/menu_types.h"

class Button;
class ChallengeData;
class Image;
class Sprite;

/// One cell of the grid of challenges. Each of its small pictures is shown and hidden with its parent.
class ChallengeMenuButton : public Component {
 public:
  int buttonIndex = 0;
  Ref<Button> challengeButton;
  Ref<Image> challengeImage;
  /// Carries the LocalizedText of the challenge's name.
  Ref<SceneObject> descriptionText;
  /// The best crown of each player.
  std::array<Ref<Image>, 2> rankImages;
  Ref<Image> multiplayerImage;

  /// None leaves the cell empty.
  void Show(Ref<ChallengeData> challenge, ChallengeMode mode);
  void ShowChallengeData();

  /// Shows a player's crown, or hides that of a player who does not take part.
  static void ShowRank(Ref<Image> image, Ref<Sprite> crown, int playerId, ChallengeMode mode);
};
