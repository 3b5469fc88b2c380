#pragma once

#include "common/scene/singleton_component.h"
#include "routine/events/skein_value.h"
#include "routine/handles.h"

class Button;
class CanvasGroup;
class RectTransform;

/// The credits roll, as the rest of the game uses it.
class ICredits {
 public:
  /// Takes the seconds of rolling, the background's alpha, and the menu's depth if Back is to end the roll.
  using PlayRoutine = ISkein<float, float, SkeinValueRef<int>, bool>;

  virtual ~ICredits() = default;
  virtual PlayRoutine Play() = 0;
  virtual bool playing() const = 0;
  /// Ends the roll, though not within its first seconds.
  virtual void Abort() = 0;
};

/// Builds the credits from a text, a row a line, and scrolls them through the screen. A blank line is a gap,
/// "left | right" two columns, "!Sprites/Path = height" a picture, and anything else plain text.
class Credits : public SingletonComponent<Credits, ICredits>, public ICredits {
 public:
  std::string content;
  Ref<Button> closeButton;
  Ref<CanvasGroup> canvas;
  /// Holds the rows and their prototypes, and is what scrolls.
  Ref<RectTransform> viewPort;
  Ref<RectTransform> prototypeText;
  Ref<RectTransform> prototypeTwoColumn;
  Ref<RectTransform> prototypeImage;
  Ref<RectTransform> prototypeSpacer;

  PlayRoutine Play() override { return play; }
  bool playing() const override;
  void Abort() override;

  /// How long the roll lasts when it goes with the island's credits music.
  static float MusicLength();

  void Generate();
  void Clear();

  void OnCreate() override;

 private:
  Routine::Steps Play_(float duration, float backgroundAlpha, SkeinValueRef<int> targetDepth, bool& abort);
  bool IsPrototype(Ref<RectTransform> row) const;
  Ref<SceneObject> AddRow(Ref<RectTransform> prototype);
  void AddLine(std::string_view line);
  /// 0 is just below the screen, 1 just above it.
  void ScrollTo(float progress);

  PlayRoutine play;
};
