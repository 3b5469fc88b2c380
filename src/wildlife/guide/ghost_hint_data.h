#pragma once

#include "platform/stats/achievement.h"
#include "services/text/filtered_loc_id.h"

class Payable;
class Sprite;

/// The control that a hint's glyph shows.
enum class GlyphAction {
  None = -1,
  Move = 0,
  Throw = 1,
  Pay = 2,
  Run = 4,
  SkipIntro = 5,
  PayAlt = 6,
  TriggerRulerAbility = 7
};

enum class GhostMovementStyle {
  Default,        ///< The ghost goes back to fetch a monarch who wanders off.
  StayAtTrigger,  ///< Once there, it waits.
};

/// One lesson of the guide ghost: when it is given, what it says, and what it allows meanwhile. Saves name it as
/// "Ghost/NAME".
class GhostHintData : public Asset {
 public:
  enum class Criteria {
    StatsOnly,
    Grazing,  ///< Also needs a tired steed and grass nearby, which is then the hint's place.
  };
  enum class PlayerFollow { ClosestPlayer, PlayerOneOnly, PlayerTwoOnly };
  enum class PaymentBehaviour {
    Unrestricted,
    RestrictToDroppingProximity,  ///< Coins can only be dropped, and only at the hint.
    RestrictToPayingObject,       ///< Coins can only be paid, and only to what the hint is about.
    TotalRestriction,
  };
  enum class BeckonBehaviour {
    WorldSpace,  ///< The ghost calls now and then to a monarch who looks away.
    LockedToGhost,
    None,
  };
  enum class HintTextBehaviour { OnObject, OnGhost, None };
  enum class MovementBehaviour { Default, HangAroundPlayer, Chase };

  /// What the hint is about, as the present biome has it.
  Ref<Payable> PayableLink() const;

  // When
  bool isValid = true;
  int priority = 0;  ///< The lowest goes first.
  bool displayInChallenges = false;
  bool autoLoad = false;  ///< It needs no trigger in the world.
  Criteria unlockCriteria = Criteria::StatsOnly;
  std::vector<AchievementRequirement> statRequirements;
  PlayerFollow playerFollow = PlayerFollow::ClosestPlayer;
  bool waitForPlayer = false;  ///< The ghost first waits where it is for the monarch to come by.

  // What it says
  FilteredLocID PlayerNotPresentHintlocIdHint;
  FilteredLocID PlayerPresentHintlocIdHint;
  FilteredLocID PlayerBeckonHintlocIdHint;
  GlyphAction glyphAction = GlyphAction::None;
  Vector3 offsetFromGhost;
  BeckonBehaviour beckonBehaviour = BeckonBehaviour::WorldSpace;
  HintTextBehaviour hintTextBehaviour = HintTextBehaviour::OnObject;

  // What the ghost does
  GhostMovementStyle ghostMovementStyle = GhostMovementStyle::Default;
  MovementBehaviour movementBehaviour = MovementBehaviour::Default;
  bool shouldPoint = true;
  Ref<Sprite> carryingSprite;
  Color carryignSpriteColor = Color::white;

  // What it changes
  int coinsTopUp = 0;
  PaymentBehaviour paymentBehaviour = PaymentBehaviour::Unrestricted;
  std::string payableTag;  ///< Stands in for a link.
  Ref<Payable> _payableLink;
  float clockSpeedModifier = 1.f;

  /// Counted after `minimumDisplayTime`; without one, when the hint ends because its requirements no longer hold.
  Stat statToIncrement = Stat::Null;
  float minimumDisplayTime = 0.f;

  std::string info;  ///< A note for the authors.
};
