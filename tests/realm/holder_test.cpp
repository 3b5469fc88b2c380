#include "realm/holder.h"

#include "common/scene/managers.h"
#include "enemies/waves/wave.h"
#include "engine/audio/audio_clip.h"
#include "services/audio/audio_emitter.h"
#include "support/testing.h"

namespace {

// The holder names the waves that the island has loaded; one that nothing has asked for stays unread, mistake and all.
TEST(HolderWaves, NamesTheWavesLoadedBeforeItAndReadsNoOther) {
  Content::Define("Tests/Waves/Calm", "{type: Wave, numTrolls: 2}");
  Content::Define("Tests/Waves/Unasked", "{type: Wave, numTrols: 2}");
  const Ref<Wave> calm = Content::Load<Wave>("Tests/Waves/Calm");

  Spawn("{components: {Managers: {}}, children: [{name: Holder, components: {Holder: {}}}]}");
  const Ref<Holder> holder = Managers::Inst()->holder;
  ASSERT_TRUE(holder);
  EXPECT_EQ(holder->GetWave("Calm"), calm);
  EXPECT_FALSE(holder->GetWave("Unasked"));
}

// The schedule and its saves know a wave or a track by its name alone, so two of one name are a fault of the content;
// the first of them (by path for waves, in the holder's list for tracks) keeps the name.
TEST(HolderWaves, TwoWavesOrTracksOfOneNameAreAFaultAndTheFirstKeepsIt) {
  Content::Define("Tests/Waves/A/Calm", "{type: Wave, numTrolls: 2}");
  Content::Define("Tests/Waves/B/Calm", "{type: Wave, numTrolls: 9}");
  const Ref<Wave> calm = Content::Load<Wave>("Tests/Waves/A/Calm");
  Content::Load<Wave>("Tests/Waves/B/Calm");
  Content::Define("Tests/Music/Night", "{extends: Audio/Track, components: {AudioEmitter: {clips: [Music/Night]}}}");
  Content::Define("Tests/Other/Night", "{extends: Audio/Track, components: {AudioEmitter: {clips: [Music/Ride]}}}");

  LogCapture log(LogCapture::ExpectFaults);
  Spawn(
      "{components: {Managers: {}}, children: [{name: Holder, components: {Holder: "
      "{music: [Tests/Music/Night, Tests/Other/Night]}}}]}");
  const Ref<Holder> holder = Managers::Inst()->holder;
  ASSERT_TRUE(holder);
  int faults = 0;
  for (const Log::Entry& entry : log.entries) {
    faults += entry.level == Log::Level::Fault && entry.message.find("There are two of the name") != std::string::npos;
  }
  EXPECT_EQ(faults, 2) << "one for the waves, one for the tracks";
  EXPECT_EQ(holder->GetWave("Calm"), calm);
  ASSERT_TRUE(holder->GetMusic("Night"));
  EXPECT_EQ(holder->GetMusic("Night")->clips.at(0)->name(), "Night");
}

}  // namespace
