#pragma once

#include <array>
#include <cstdint>
#include <string>

/// The console's data-platform events, one sender each, with the fields of the event manifest in their order. The
/// game sends none of them; each sender returns at once.
namespace DataPlatform {

using Guid = std::array<uint8_t, 16>;

struct Events {
  using Text = const std::string&;

  static void SendAchievementUnlock(Text, const Guid&, Text) {}
  static void SendGameProgress(Text, const Guid&, float) {}
  static void SendHeroStatCoinsSpent(Text, const Guid&, int) {}
  static void SendHeroStatLargestStash(Text, const Guid&, int) {}
  static void SendHeroStatMonstersDefeated(Text, const Guid&, int) {}
  static void SendHeroStatMostDaysSurvived(Text, const Guid&, int) {}
  static void SendHeroStatSpeedLand1(Text, const Guid&, int) {}
  static void SendHeroStatSpeedLand2(Text, const Guid&, int) {}
  static void SendHeroStatSpeedLand3(Text, const Guid&, int) {}
  static void SendHeroStatSpeedLand4(Text, const Guid&, int) {}
  static void SendHeroStatSpeedLand5(Text, const Guid&, int) {}
  static void SendMediaUsage(Text /*AppSessionId*/, Text /*AppSessionStartDateTime*/, uint32_t /*UserIdType*/,
                             Text /*UserId*/, Text /*SubscriptionTierType*/, Text /*SubscriptionTier*/,
                             Text /*MediaType*/, Text /*ProviderId*/, Text /*ProviderMediaId*/,
                             Text /*ProviderMediaInstanceId*/, const Guid& /*BingId*/, uint64_t /*MediaLengthMs*/,
                             uint32_t /*MediaControlAction*/, float /*PlaybackSpeed*/, uint64_t /*MediaPositionMs*/,
                             uint64_t /*PlaybackDurationMs*/, Text /*AcquisitionType*/, Text /*AcquisitionContext*/,
                             Text /*AcquisitionContextType*/, Text /*AcquisitionContextId*/, int /*PlaybackIsStream*/,
                             int /*PlaybackIsTethered*/, Text /*MarketplaceLocation*/, Text /*ContentLocale*/,
                             float /*TimeZoneOffset*/, uint32_t /*ScreenState*/) {}
  static void SendMultiplayerRoundStart(Text /*UserId*/, const Guid& /*RoundId*/, int /*SectionId*/,
                                        const Guid& /*PlayerSessionId*/, Text /*MultiplayerCorrelationId*/,
                                        int /*GameplayModeId*/, int /*MatchTypeId*/, int /*DifficultyLevelId*/) {}
  static void SendMultiplayerRoundEnd(Text, const Guid&, int, const Guid&, Text, int, int, int, float /*TimeInSeconds*/,
                                      int /*ExitStatusId*/) {}
  static void SendObjectiveStart(Text /*UserId*/, int /*SectionId*/, const Guid& /*PlayerSessionId*/,
                                 Text /*MultiplayerCorrelationId*/, int /*GameplayModeId*/, int /*DifficultyLevelId*/,
                                 int /*ObjectiveId*/) {}
  static void SendObjectiveEnd(Text, int, const Guid&, Text, int, int, int, int /*ExitStatusId*/) {}
  static void SendPageAction(Text /*UserId*/, const Guid& /*PlayerSessionId*/, int /*ActionTypeId*/,
                             int /*ActionInputMethodId*/, Text /*Page*/, Text /*TemplateId*/, Text /*DestinationPage*/,
                             Text /*Content*/) {}
  static void SendPageView(Text /*UserId*/, const Guid& /*PlayerSessionId*/, Text /*Page*/, Text /*RefererPage*/,
                           int /*PageTypeId*/, Text /*PageTags*/, Text /*TemplateId*/, Text /*Content*/) {}
  static void SendPlayerSessionStart(Text /*UserId*/, const Guid& /*PlayerSessionId*/,
                                     Text /*MultiplayerCorrelationId*/, int /*GameplayModeId*/,
                                     int /*DifficultyLevelId*/) {}
  static void SendPlayerSessionPause(Text /*UserId*/, const Guid& /*PlayerSessionId*/,
                                     Text /*MultiplayerCorrelationId*/) {}
  static void SendPlayerSessionResume(Text, const Guid&, Text, int /*GameplayModeId*/, int /*DifficultyLevelId*/) {}
  static void SendPlayerSessionEnd(Text, const Guid&, Text, int /*GameplayModeId*/, int /*DifficultyLevelId*/,
                                   int /*ExitStatusId*/) {}
  static void SendSectionStart(Text /*UserId*/, int /*SectionId*/, const Guid& /*PlayerSessionId*/,
                               Text /*MultiplayerCorrelationId*/, int /*GameplayModeId*/, int /*DifficultyLevelId*/) {}
  static void SendSectionEnd(Text, int, const Guid&, Text, int, int, int /*ExitStatusId*/) {}
  static void SendStartLand(Text /*UserId*/, const Guid& /*PlayerSessionId*/, int /*CurrentLand*/) {}
};

}  // namespace DataPlatform
