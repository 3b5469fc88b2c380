#pragma once

#include "common/scene/singleton_component.h"
#include "platform/user_profile_platform.h"

class Animator;
class Canvas;
class CanvasGroup;
class Graphic;
class Image;
class LocalizedText;
class SpriteRenderer;
class Text;

/// All that the game knows of who is playing, whatever the platform. Without a platform layer nobody is signed in, and
/// saving is allowed.
class IEngagement {
 public:
  enum class ButtonPress { WithoutSignInYes, WithoutSignInNo };

  virtual ~IEngagement() = default;

  /// Signs a user in and greets them.
  virtual ISkein<ButtonPress> Show() = 0;
  virtual ISkein<ButtonPress> ShowSoft() = 0;
  /// False once another user has signed in, whose saves must not be written over.
  virtual bool UserIndexUpToDate() const = 0;
  virtual void InvalidateCurrentUser() = 0;
  virtual bool IsUserSignedIn() const = 0;
  virtual void ShowLeaderboards() = 0;
  virtual void RegisterUserProfilePlatform(Ref<IUserProfilePlatform> profilePlatform) = 0;
  virtual void HideEngagementText() = 0;
  virtual void ShowAchievements() = 0;
  /// Takes note of a sign-in that did not go through `Show`.
  virtual void CatchupToFastSignin(int userIndex) = 0;
  virtual std::string GetUsername() const = 0;
};

/// The sign-in screen, and the link to the platform's layer.
class Engagement : public SingletonComponent<Engagement, IEngagement>, public IEngagement {
 public:
  /// A key of the settings: the player has chosen to play without signing in.
  static constexpr const char* noUserSelectedPreviously = "NO_USER_CONFIRMED";
  /// A device preference: the player has refused to sign in, so the next start does not ask.
  static constexpr const char* InitialSignInDenied = "INITIAL_SIGN_IN_DENIED";
  static constexpr const char* MainScene = "main";

  /// At most 16 characters, and only those that the game's fonts have.
  static std::string TrimUsername(std::string_view name);

  ISkein<ButtonPress> Show() override;
  ISkein<ButtonPress> ShowSoft() override;
  bool UserIndexUpToDate() const override { return !profilePlatform || userIndex == profilePlatform->userIndex(); }
  void InvalidateCurrentUser() override;
  bool IsUserSignedIn() const override { return profilePlatform && profilePlatform->userSignedIn(); }
  void ShowLeaderboards() override;
  void RegisterUserProfilePlatform(Ref<IUserProfilePlatform> platform) override { profilePlatform = platform; }
  void HideEngagementText() override;
  void ShowAchievements() override;
  void CatchupToFastSignin(int userIndex) override;
  std::string GetUsername() const override { return IsUserSignedIn() ? profilePlatform->GetUsername() : ""; }

  void OnButtonWithoutUserYes();
  void OnButtonWithoutUserNo();

  // Fades in real time.
  static Routine::Steps FadeText(Ref<Graphic> text, float endAlpha, float startAlpha, float duration);
  static Routine::Steps FadeImage(Ref<Graphic> sprite, float endAlpha, float startAlpha, float duration);
  static Routine::Steps FadeSprite(Ref<SpriteRenderer> sprite, float endAlpha, float startAlpha, float duration);
  static Routine::Steps FadePanel(Ref<CanvasGroup> panel, float targetAlpha, float duration);
  // From 0 to fully seen, or from where it is to gone.
  static void FadeInText(Ref<Graphic> text, float duration);
  static void FadeOutText(Ref<Graphic> text, float duration);
  static void FadeInSprite(Ref<Graphic> sprite, float duration);
  static void FadeOutSprite(Ref<Graphic> sprite, float duration);
  static void FadeInSprite(Ref<SpriteRenderer> sprite, float duration);
  static void FadeOutSprite(Ref<SpriteRenderer> sprite, float duration);

  void OnCreate() override;
  void OnDisable() override;
  void OnUpdate() override;

  Ref<LocalizedText> promptText;
  Ref<LocalizedText> softPromptText;
  Ref<Text> usernameText;
  Ref<CanvasGroup> noUserPanel;
  Ref<LocalizedText> noUserPanelMessage;
  Ref<Text> betaWarningText;
  Ref<Image> glyph;
  Ref<Image> disconnGlyph;

 private:
  REFLECTED

  Routine::Steps Show_(ButtonPress buttonPress);
  static Routine::Steps ShowSoft_(ButtonPress buttonPress);
  void RefreshUserPanel() const;
  void UpdateGlyph();

  Ref<Canvas> _canvas;
  Ref<Animator> _animator;
  Ref<IUserProfilePlatform> profilePlatform;
  std::string _currentGameUserID;  ///< Whom the screen greeted last.
  int userIndex = 0;               ///< The layer's, at the last sign-in.
  bool _visible = false;           ///< The prompt's letters wobble.
  ISkein<ButtonPress> show;
  ISkein<ButtonPress> showSoft;
};
