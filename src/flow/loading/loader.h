#pragma once

#include "common/scene/singleton_component.h"
#include "routine/handles.h"

class AudioEmitter;
class AudioSource;
class BiomeSelect;
class CampaignSaveData;
class CanvasGroup;
class Image;
class LoaderPlayer;
class Steed;

/// The loading screen as the rest of the program sees it: `Loader::Inst()`.
class ILoader {
 public:
  enum class Step { CheckSave, LoadMainScene, GenerateOrLoad, LoadCinematicScene };

  virtual ~ILoader() = default;

  /// The splash screens of a new campaign, and then its choice of biome.
  virtual ISkeinCallable<> ShowSplashScreens() const = 0;
  virtual ISkeinCallable<> ShowPlayer() const = 0;
  virtual ISkeinCallable<> ShowChallenge() const = 0;
  /// A few seconds in which each press of Pay draws another monarch.
  virtual ISkeinCallable<> AllowPlayerAppearanceReroll() const = 0;
  virtual ISkeinCallable<> Hide() const = 0;

  /// An exhibition build starts its campaign afresh after every run.
  virtual bool isExpo() const = 0;
  virtual bool blockSaving() const = 0;
  virtual bool isActive() const = 0;

  /// Brings the screen up, with the bar at `progress` (0..1) of that step.
  virtual void ShowProgress(Step step, float progress, bool showBar) = 0;
  virtual void TryRerollPlayer(int playerId) = 0;
  virtual void ShowPlayerImmediate() = 0;
  virtual void UpdatePlayerAvatars() = 0;
};

/// The loading screen. It lives in the scene "loader", which stays for the whole program.
class Loader : public SingletonComponent<Loader, ILoader>, public ILoader {
  REFLECTED

 public:
  /// A demonstration build keeps its saves apart, under names of their own.
  static constexpr bool isDemo = false;
  /// What a load is for.
  enum class Task { StartNewGame, LoadGame, NextLand };
  static constexpr int TotalLoadSteps = 3;
  static constexpr float RerollPlayerTimeout = 3.f;

  /// The challenge that an exhibition build plays whatever the save says; -1 before there is a loader.
  static int GetExpoOverideChallengeID();
  static bool HasExpoOverrideChallengeID() { return GetExpoOverideChallengeID() > 0; }

  ISkeinCallable<> ShowSplashScreens() const override { return _showSplashScreens; }
  ISkeinCallable<> ShowPlayer() const override { return _showPlayer; }
  ISkeinCallable<> ShowChallenge() const override { return _showChallenge; }
  ISkeinCallable<> AllowPlayerAppearanceReroll() const override { return _allowPlayerAppearanceReroll; }
  ISkeinCallable<> Hide() const override { return _hide; }
  bool isExpo() const override { return _isExpo; }
  bool blockSaving() const override { return _blockSaving; }
  bool isActive() const override { return _isActive; }
  void ShowProgress(Step step, float progress, bool showBar) override;
  void TryRerollPlayer(int playerId) override;
  void ShowPlayerImmediate() override;
  void UpdatePlayerAvatars() override;

  void OnCreate() override;
  void OnEnable() override;
  void OnUpdate() override;
  void OnDisable() override;

 private:
  Routine::Steps ShowSplashScreens_();
  Routine::Steps ShowSplashScreen_(Ref<CanvasGroup> screen, float duration, float fadeDuration);
  /// `travel` runs from -1 as the screen comes in to 1 as it leaves.
  void SlideSplashScreen(Ref<CanvasGroup> screen, float travel) const;
  Routine::Steps ShowChallenge_();
  Routine::Steps ShowPlayer_();
  Routine::Steps AllowPlayerAppearanceReroll_();
  Routine::Steps Hide_();

  Ref<LoaderPlayer> PreviewOf(int playerId) const { return playerId == 0 ? loaderPlayerP1 : loaderPlayerP2; }
  void DressFromCampaign(int playerId);
  void PlacePlayerOne();
  static Ref<Steed> GetPlayerOverrideSteed(int player, const CampaignSaveData& campaign);

  bool singleBiome = false;  ///< A build with one biome offers no choice.
  bool _isExpo = false;
  bool _blockSaving = false;
  int expoOverrideChallengeID = -1;

  std::vector<Ref<CanvasGroup>> splashScreens;
  Ref<AudioSource> splashSource;
  float splashDelay = 0.5f;
  float splashScreenXOffset = 500.f;         ///< How far the front layer travels as it fades.
  float splashScreenParallaxFactor = 0.25f;  ///< The back layer's share of that.
  bool splashScrollRight = false;

  std::vector<Ref<CanvasGroup>> biomeScreens;  ///< One for each biome.
  std::vector<Ref<AudioSource>> biomeSources;

  Ref<CanvasGroup> challengeGroup;
  Ref<Image> challengeImage;
  Ref<AudioSource> challengeSource;

  Ref<SceneObject> progressBar;
  Ref<Image> progressFill;

  Ref<LoaderPlayer> loaderPlayerP1;
  Ref<LoaderPlayer> loaderPlayerP2;
  float P1CoopXPos = 60.f;
  float P1SingleplayerXPos = 0.f;
  Ref<AudioEmitter> rerollAudio;

  ISkein<> _showSplashScreens;
  ISkein<> _showPlayer;
  ISkein<> _showChallenge;
  ISkein<> _allowPlayerAppearanceReroll;
  ISkein<> _hide;
  ISkein<Ref<CanvasGroup>, float, float> showOneSplash;
  Ref<CanvasGroup> _canvasGroup;
  Ref<BiomeSelect> _biomeSelect;
  bool _isActive = false;
};
