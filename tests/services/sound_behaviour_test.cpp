#include "services/audio/sound_behaviour.h"

#include "engine/animation/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "routine/events/skein_behaviour_time.h"
#include "support/testing.h"

namespace {

int PlayingFires() {
  const Ref<AudioClip> fire = Content::Load<AudioClip>("Sounds/Buildings/FireLoop");
  int playing = 0;
  for (const Ref<AudioSource>& source : Scenes::FindComponents<AudioSource>()) {
    playing += source->isPlaying() && source->clip == fire;
  }
  return playing;
}

// A state's sound starts as the state is entered and, kept in step with the animation, again each time the state comes
// round; leaving the state stops the one that it started last.
TEST(SoundBehaviour, PlaysOnEntryAndWhenKeptInStepEachTimeTheStateComesRound) {
  SkeinBehaviourTime::CreateDefault();
  Spawn("components: {AudioListener: {}}");
  for (const auto& [sync, heard] : {std::pair{false, 1}, std::pair{true, 4}}) {
    SCOPED_TRACE(sync);
    const std::string_view kept = sync ? "true" : "false";
    const std::string path = Format("Animators/Humming{0}", kept);
    Content::Define(path, Format(R"(
type: AnimatorController
parameters: {{Hum: bool}}
states:
  Still: {{to: {{Humming: Hum}}}}
  Humming:
    length: 0.5
    to: {{Still: not Hum}}
    hooks: [{{type: SoundBehaviour, clip: Audio/Buildings/FireLoop, syncToAnimation: {0}}}]
)",
                                 kept));
    const Ref<Animator> animator =
        Spawn(Format("components: {{Animator: {{controller: {0}}}}}", path))->GetComponent<Animator>();
    animator->SetBool("Hum", true);
    RunSeconds(1.6f);
    EXPECT_EQ(PlayingFires(), heard);
    animator->SetBool("Hum", false);
    RunFrames(2);
    EXPECT_EQ(PlayingFires(), heard - 1);
    for (const Ref<AudioSource>& source : Scenes::FindComponents<AudioSource>()) source->Stop();
  }
}

}  // namespace
