/*
 * Gives each telemetry event a typed signature with an empty body, so a call has no effect beyond
 * building its arguments. The senders are static, keep no state and can be called in any order,
 * without an instance of the struct. Arguments are matched by position alone, and many neighbours
 * share a type, so the compiler accepts two of them swapped. The player session usually comes
 * second, but the round, objective and section senders put other ids before it, and the media
 * sender takes none.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string>

/// The console's data-platform events, one sender each, with the fields of the event manifest in their order. The
/// game sends none of them; each sender returns at once.
namespace DataPlatform {

using Guid = std::array<uint8_t, 16>;

// Groups the senders under one name; there is nothing to construct. The Text alias binds to a
// std::string without copying it, but a string literal still builds a temporary string for the
// length of the call.
struct Events {
  using Text = const std::string&;

  // UserId and XboxID are both text with the session between them, so exchanging the two compiles.
  static void SendAchievementUnlock([[maybe_unused]] Text UserId, [[maybe_unused]] const Guid& PlayerSessionId,
                                    [[maybe_unused]] Text XboxID) {}
  // CompletionPercent is a float, and an int passed here is converted: 40 arrives as 40.0.
  static void SendGameProgress([[maybe_unused]] Text UserId, [[maybe_unused]] const Guid& PlayerSessionId,
                               [[maybe_unused]] float CompletionPercent) {}
  // The hero statistics from here to the fifth land share one signature: user, session and one
  // int. Only the sender's name tells them apart, so a call to the wrong one compiles without a
  // complaint.
  static void SendHeroStatCoinsSpent([[maybe_unused]] Text UserId, [[maybe_unused]] const Guid& PlayerSessionId,
                                     [[maybe_unused]] int Amount) {}
  static void SendHeroStatLargestStash([[maybe_unused]] Text UserId, [[maybe_unused]] const Guid& PlayerSessionId,
                                       [[maybe_unused]] int StashSize) {}
  static void SendHeroStatMonstersDefeated([[maybe_unused]] Text UserId, [[maybe_unused]] const Guid& PlayerSessionId,
                                           [[maybe_unused]] int MonstersDefeated) {}
  static void SendHeroStatMostDaysSurvived([[maybe_unused]] Text UserId, [[maybe_unused]] const Guid& PlayerSessionId,
                                           [[maybe_unused]] int DaysSurvived) {}
  // Each of the five lands has its own sender and no land number among its arguments. A caller
  // that holds the land as a number has to choose the sender itself, for example the third for
  // land 3.
  static void SendHeroStatSpeedLand1([[maybe_unused]] Text UserId, [[maybe_unused]] const Guid& PlayerSessionId,
                                     [[maybe_unused]] int Days) {}
  static void SendHeroStatSpeedLand2([[maybe_unused]] Text UserId, [[maybe_unused]] const Guid& PlayerSessionId,
                                     [[maybe_unused]] int Days) {}
  static void SendHeroStatSpeedLand3([[maybe_unused]] Text UserId, [[maybe_unused]] const Guid& PlayerSessionId,
                                     [[maybe_unused]] int Days) {}
  static void SendHeroStatSpeedLand4([[maybe_unused]] Text UserId, [[maybe_unused]] const Guid& PlayerSessionId,
                                     [[maybe_unused]] int Days) {}
  static void SendHeroStatSpeedLand5([[maybe_unused]] Text UserId, [[maybe_unused]] const Guid& PlayerSessionId,
                                     [[maybe_unused]] int Days) {}
  // The longest list, with 26 arguments and runs of up to six texts in a row, where a slip in the
  // order goes unnoticed. Names ending in Ms are 64-bit counts of milliseconds, so a position of
  // 90 seconds is 90000. The unsigned arguments turn a negative int into a large number: -1
  // becomes 4294967295 in a 32-bit one. The two PlaybackIs arguments are ints, not bools; a bool
  // passed there arrives as 0 or 1.
  static void SendMediaUsage([[maybe_unused]] Text AppSessionId, [[maybe_unused]] Text AppSessionStartDateTime,
                             [[maybe_unused]] uint32_t UserIdType, [[maybe_unused]] Text UserId,
                             [[maybe_unused]] Text SubscriptionTierType, [[maybe_unused]] Text SubscriptionTier,
                             [[maybe_unused]] Text MediaType, [[maybe_unused]] Text ProviderId,
                             [[maybe_unused]] Text ProviderMediaId, [[maybe_unused]] Text ProviderMediaInstanceId,
                             [[maybe_unused]] const Guid& BingId, [[maybe_unused]] uint64_t MediaLengthMs,
                             [[maybe_unused]] uint32_t MediaControlAction, [[maybe_unused]] float PlaybackSpeed,
                             [[maybe_unused]] uint64_t MediaPositionMs, [[maybe_unused]] uint64_t PlaybackDurationMs,
                             [[maybe_unused]] Text AcquisitionType, [[maybe_unused]] Text AcquisitionContext,
                             [[maybe_unused]] Text AcquisitionContextType, [[maybe_unused]] Text AcquisitionContextId,
                             [[maybe_unused]] int PlaybackIsStream, [[maybe_unused]] int PlaybackIsTethered,
                             [[maybe_unused]] Text MarketplaceLocation, [[maybe_unused]] Text ContentLocale,
                             [[maybe_unused]] float TimeZoneOffset, [[maybe_unused]] uint32_t ScreenState) {}
  // RoundId and PlayerSessionId have the same type, with SectionId between them. The round comes
  // first here, unlike in the session senders, where the player session follows the user directly.
  static void SendMultiplayerRoundStart([[maybe_unused]] Text UserId, [[maybe_unused]] const Guid& RoundId,
                                        [[maybe_unused]] int SectionId, [[maybe_unused]] const Guid& PlayerSessionId,
                                        [[maybe_unused]] Text MultiplayerCorrelationId,
                                        [[maybe_unused]] int GameplayModeId, [[maybe_unused]] int MatchTypeId,
                                        [[maybe_unused]] int DifficultyLevelId) {}
  // Repeats the arguments of the round's start in the same order and adds the time and the exit
  // status. Those last two convert into each other silently: swapped, a time of 12.5 would arrive
  // as exit status 12.
  static void SendMultiplayerRoundEnd([[maybe_unused]] Text UserId, [[maybe_unused]] const Guid& RoundId,
                                      [[maybe_unused]] int SectionId, [[maybe_unused]] const Guid& PlayerSessionId,
                                      [[maybe_unused]] Text MultiplayerCorrelationId,
                                      [[maybe_unused]] int GameplayModeId, [[maybe_unused]] int MatchTypeId,
                                      [[maybe_unused]] int DifficultyLevelId, [[maybe_unused]] float TimeInSeconds,
                                      [[maybe_unused]] int ExitStatusId) {}
  // SectionId stands before the session here, whereas the round senders place a round id ahead of
  // it. There is no match type, so the difficulty follows the gameplay mode directly.
  static void SendObjectiveStart([[maybe_unused]] Text UserId, [[maybe_unused]] int SectionId,
                                 [[maybe_unused]] const Guid& PlayerSessionId,
                                 [[maybe_unused]] Text MultiplayerCorrelationId, [[maybe_unused]] int GameplayModeId,
                                 [[maybe_unused]] int DifficultyLevelId, [[maybe_unused]] int ObjectiveId) {}
  // The start's arguments with ExitStatusId appended. The last four are all ints, so their order
  // needs checking at each call.
  static void SendObjectiveEnd([[maybe_unused]] Text UserId, [[maybe_unused]] int SectionId,
                               [[maybe_unused]] const Guid& PlayerSessionId,
                               [[maybe_unused]] Text MultiplayerCorrelationId, [[maybe_unused]] int GameplayModeId,
                               [[maybe_unused]] int DifficultyLevelId, [[maybe_unused]] int ObjectiveId,
                               [[maybe_unused]] int ExitStatusId) {}
  // The two action ids come before the page, while the page view sender takes its page right after
  // the session. The four texts at the end are told apart only by position.
  static void SendPageAction([[maybe_unused]] Text UserId, [[maybe_unused]] const Guid& PlayerSessionId,
                             [[maybe_unused]] int ActionTypeId, [[maybe_unused]] int ActionInputMethodId,
                             [[maybe_unused]] Text Page, [[maybe_unused]] Text TemplateId,
                             [[maybe_unused]] Text DestinationPage, [[maybe_unused]] Text Content) {}
  // Page is the one being viewed and RefererPage follows it; both are texts, so reversing them
  // compiles. PageTypeId separates them from the remaining texts.
  static void SendPageView([[maybe_unused]] Text UserId, [[maybe_unused]] const Guid& PlayerSessionId,
                           [[maybe_unused]] Text Page, [[maybe_unused]] Text RefererPage,
                           [[maybe_unused]] int PageTypeId, [[maybe_unused]] Text PageTags,
                           [[maybe_unused]] Text TemplateId, [[maybe_unused]] Text Content) {}
  // Takes the gameplay mode and the difficulty as ints, in that order. The resume sender has an
  // identical signature, so the two can be mistaken for each other without an error.
  static void SendPlayerSessionStart([[maybe_unused]] Text UserId, [[maybe_unused]] const Guid& PlayerSessionId,
                                     [[maybe_unused]] Text MultiplayerCorrelationId,
                                     [[maybe_unused]] int GameplayModeId, [[maybe_unused]] int DifficultyLevelId) {}
  // Carries no mode or difficulty, unlike the start, resume and end of a session.
  static void SendPlayerSessionPause([[maybe_unused]] Text UserId, [[maybe_unused]] const Guid& PlayerSessionId,
                                     [[maybe_unused]] Text MultiplayerCorrelationId) {}
  static void SendPlayerSessionResume([[maybe_unused]] Text UserId, [[maybe_unused]] const Guid& PlayerSessionId,
                                      [[maybe_unused]] Text MultiplayerCorrelationId,
                                      [[maybe_unused]] int GameplayModeId, [[maybe_unused]] int DifficultyLevelId) {}
  // The arguments of the session's start with ExitStatusId added at the end.
  static void SendPlayerSessionEnd([[maybe_unused]] Text UserId, [[maybe_unused]] const Guid& PlayerSessionId,
                                   [[maybe_unused]] Text MultiplayerCorrelationId, [[maybe_unused]] int GameplayModeId,
                                   [[maybe_unused]] int DifficultyLevelId, [[maybe_unused]] int ExitStatusId) {}
  // SectionId comes second and the session third, the reverse of the session senders. Because the
  // types differ, that particular swap does not compile.
  static void SendSectionStart([[maybe_unused]] Text UserId, [[maybe_unused]] int SectionId,
                               [[maybe_unused]] const Guid& PlayerSessionId,
                               [[maybe_unused]] Text MultiplayerCorrelationId, [[maybe_unused]] int GameplayModeId,
                               [[maybe_unused]] int DifficultyLevelId) {}
  // Adds ExitStatusId to the section's start, which leaves three neighbouring ints at the end.
  static void SendSectionEnd([[maybe_unused]] Text UserId, [[maybe_unused]] int SectionId,
                             [[maybe_unused]] const Guid& PlayerSessionId,
                             [[maybe_unused]] Text MultiplayerCorrelationId, [[maybe_unused]] int GameplayModeId,
                             [[maybe_unused]] int DifficultyLevelId, [[maybe_unused]] int ExitStatusId) {}
  // The land is an argument here, so one sender serves them all, unlike the five speed senders
  // above.
  static void SendStartLand([[maybe_unused]] Text UserId, [[maybe_unused]] const Guid& PlayerSessionId,
                            [[maybe_unused]] int CurrentLand) {}
};

}  // namespace DataPlatform
