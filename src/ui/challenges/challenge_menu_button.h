#pragma once

#include "engine/engine.h"
#include "ui/menu/menu_types.h"

class Button;
class ChallengeData;
class Image;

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
};
