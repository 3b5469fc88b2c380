/*
 * Fills four debug labels while the director panel is on screen: the schedule, the spawning
 * forecast and two columns of music statistics. OnUpdate polls for visibility and the text is
 * rebuilt from the live managers each time, so the labels hold no state of their own. The set of
 * tracks is the exception: OnButtonDirector gathers it from the day assets before it opens the
 * panel, and UpdateMusic then reads it. The forecast goes through AddSpawninfoToText once for each
 * of four consecutive days.
 */
#include "debug/panels/debug_director_panel.h"

#include "common/scene/managers.h"
#include "common/units/util.h"
#include "debug/debug_tools.h"
#include "enemies/waves/enemy_manager.h"
#include "enemies/waves/wave.h"
#include "engine/canvas/text.h"
#include "flow/game.h"
#include "realm/clock/day.h"
#include "realm/director.h"
#include "saves/campaign_save_data.h"
#include "services/audio/audio_emitter.h"
#include "services/audio/audio_manager.h"
#include "world/biome/biome_holder.h"

REFLECT(DebugDirectorPanel, Component) {
  FIELD(directorPanel);
  FIELD(directorStatusText);
  FIELD(spawningStatusText);
  FIELD(musicNamePanel);
  FIELD(musicPlayedCountPanel);
  METHOD(OnButtonDirector);
}

namespace {

constexpr std::array DayLabels = {"Yesterday", "Today", "Tomorrow", "Tomorrow +1"};

// The three day counts are separate clocks: islandDays feeds the stealer curve alone,
// multiplierDays the ramp-up, and day the rest. The caller must shift them together for the text
// to describe one date.
std::string AddSpawninfoToText(int day, int islandDays, int multiplierDays) {
  const Ref<Director> director = Managers::Inst()->director;
  const Ref<WaveProfile> profile = director->GetWaveProfileForDay(day);
  const DayType type = director->GetDay(day);
  // The chosen wave is dereferenced at once, so the profile must hold a wave for the day's type; a
  // type other than boss or recovery uses the regular one.
  const Wave& wave = *(type == DayType::bossDay       ? profile->bossWave
                       : type == DayType::recoveryDay ? profile->recoveryWave
                                                      : profile->regularWave);

  const DifficultyData& difficulty =
      BiomeHolder::Inst()->difficultyLevels.at(CampaignSaveData::current()->difficultyLevel);
  const float multiplier = director->GetWaveRampupMultiplier(multiplierDays) * difficulty.difficultyMultiplier;
  const auto plain = [](const Curve& curve, int at) { return Mathf::Round(curve.Evaluate(static_cast<float>(at))); };
  // The curve value is rounded before scaling and the product is rounded again. A value of 2.4
  // with a multiplier of 1.5 gives 2, then 3, whereas scaling first would give 3.6 and so 4.
  const auto count = [&](const Curve& curve, int at) { return Mathf::RoundToInt(plain(curve, at) * multiplier); };
  // The gauntlet figure goes through plain, so the multiplier does not touch it.
  return Format("\n<b>Multiplier: {0}</b>", multiplier) +
         Format("\nNum Trolls: {0} Tough: {1}", count(wave.numTrolls, day), count(wave.numToughTrolls, day)) +
         Format("\nNum Bosses: {0} W/Stealers: {1} Tough: {2}", count(wave.numBosses, day),
                count(wave.numBossWithStealers, day), plain(wave.numGauntletBosses, day)) +
         Format("\nNum Stealers: {0}", count(wave.numStealers, islandDays)) +
         Format("\nNum Squids: {0}", count(wave.numSquids, day)) +
         Format("\nNum Crushers: {0}", count(wave.numCrushers, day));
}

}  // namespace

void DebugDirectorPanel::OnButtonDirector() {
  for (const Ref<Day>& day : Content::LoadAll<Day>("Data/Days")) {
    for (const TrackPlay& track : day->tracks) {
      // The set drops repeats, so a track shared by several days, or a second press of the button,
      // adds no extra row.
      if (track.soundTrack) musicEmitters.insert(track.soundTrack);
    }
  }
  overlay()->ShowPanel(directorPanel);
}

void DebugDirectorPanel::OnUpdate() {
  if (directorPanel->activeInHierarchy()) UpdateDirectorPanel();
}

void DebugDirectorPanel::UpdateDirectorPanel() {
  if (!Managers::InstExists() || !Managers::Inst()->director) return;
  if (Managers::Inst()->audioManager) UpdateMusic();
  UpdateSchedule();
  if (Managers::Inst()->game->currentLevelConfig) UpdateSpawning();
}

void DebugDirectorPanel::UpdateMusic() {
  // Both columns are emptied together and gain one line per track, so that the rows stay side by
  // side.
  musicNamePanel->text = musicPlayedCountPanel->text = "";
  for (const Ref<AudioEmitter>& track : musicEmitters) {
    const AudioManager::MusicPlayStats* known = Managers::Inst()->audioManager->musicTracksPlayStats.Find(track);
    const AudioManager::MusicPlayStats stats = known ? *known : AudioManager::MusicPlayStats{};
    // Played outranks queued: a track with one play and two queued shows green.
    const char* colour = stats.numPlayed > 0   ? "<color=#00ff00ff>"
                         : stats.numQueued > 0 ? "<color=#ffa700ff>"
                                               : "<color=#ff0000ff>";
    musicNamePanel->text += Format("{0}{1}</color>\n", colour, track->name());
    musicPlayedCountPanel->text += Format("{2}{0}/{1}</color>\n", stats.numPlayed, stats.numQueued, colour);
  }
}

void DebugDirectorPanel::UpdateSchedule() {
  const Ref<Director> director = Managers::Inst()->director;
  std::string& text = directorStatusText->text;
  text = Format("Day {0} {1} {2}", director->CurrentSchedulerDay(), Util::TimeToString(director->currentTime()),
                director->CurrentSeason());
  for (const DirectorEvent& event : director->events()) text += "\n" + event.ToString();
}

void DebugDirectorPanel::UpdateSpawning() {
  const Ref<Director> director = Managers::Inst()->director;
  const Ref<EnemyManager> enemies = Managers::Inst()->enemies;
  std::string& text = spawningStatusText->text;
  text = Format("Day used for spawn graph: {0}", director->CurrentDayForSpawning());
  text += Format("\nDay used for spawn day: {0}", director->CurrentSchedulerDay());
  text += Format("\nDay used for crown stealer: {0}", director->CurrentIslandDays());
  text += Format("\nDay used for season: {0}", director->CurrentSeasonDay());
  text += Format("\nDay used for multiplier: {0}", director->CurrentDaysSinceFirstLandingThisReign());
  text += Format("\nDifficulty multiplier: <b>{0}</b>", CampaignSaveData::current()->difficultyLevel);

  // The bound is inclusive, so both arrays need an entry at the index of BossWithStealer.
  for (int type = 0; type <= ToBits(EnemyType::BossWithStealer); ++type) {
    const int today = enemies->spawnedToday[type];
    const int yesterday = enemies->spawnedYesterday[type];
    if (today > 0 || yesterday > 0)
      text += Format("\n{2} t: {0} y: {1}", today, yesterday, static_cast<EnemyType>(type));
  }
  // The offset runs in step with the labels and shifts all three day counts. On scheduler day 10
  // the blocks cover days 9, 10, 11 and 12.
  for (int offset = -1; const char* label : DayLabels) {
    const int day = director->CurrentSchedulerDay() + offset;
    text += Format("\n----{2} day {0} {1} )", day, director->GetDay(day), label);
    text += AddSpawninfoToText(day, director->CurrentIslandDays() + offset,
                               director->CurrentDaysSinceFirstLandingThisReign() + offset);
    ++offset;
  }
}
