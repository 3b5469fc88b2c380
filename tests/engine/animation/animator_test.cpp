/*
 * Runs animators by whole frames, or by hand with Advance, and checks the events, state changes
 * and field values that come out. The first tests share one controller, whose events and hook
 * write into one list, so the list shows the order between them. The others define controllers of
 * their own or check the game's prefabs.
 */
#include "engine/animation/animator.h"

#include "engine/animation/state_hook.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "support/testing.h"

using testing::ElementsAre;
using testing::HasSubstr;

namespace {
std::vector<std::string> heard;
}

struct AnimatedPuppet : Component {
  void Step() { heard.push_back("Step"); }
  void Say(std::string word) { heard.push_back(word); }
  void Vanish() { object()->SetActive(false); }
  Color tint;
};
REFLECT(AnimatedPuppet, Component) {
  FIELD(tint);
  METHOD(Step);
  METHOD(Say);
  METHOD(Vanish);
}

struct PuppetHook : StateHook {
  void OnStateEnter(Ref<Animator>, const AnimatorStateInfo&) override { heard.push_back("enter " + label); }
  void OnStateExit(Ref<Animator>, const AnimatorStateInfo&) override { heard.push_back("exit " + label); }
  std::string label;
};
REFLECT(PuppetHook, StateHook) { FIELD(label); }

namespace {

constexpr char kPuppet[] = R"yaml(
type: AnimatorController
parameters: {Speed: float, Attack: trigger, Hurt: trigger, Asleep: bool}
states:
  Stand: {to: {Walk: Speed > 0.1 and not Asleep, Strike: Attack}}
  Walk: {length: 0.5, to: {Stand: Speed <= 0.1 or Asleep}, events: {0: Say(left), 0.5: Step}}
  Strike: {length: 0.5, next: Stand, events: {0.4: Say(hit), 1: Say(done)}, hooks: [{type: PuppetHook, label: strike}]}
  Fall: {loop: false, events: {0.5: Vanish, 0.6: Say(late)}}
  Sleep:
    loop: false
    fields: {"Hat:y": {0: 1, 1: 3}, "Hat:active": {0: true, 0.9: false}, AnimatedPuppet.tint.a: {0: 1, 1: 0}}
any: {Fall: Hurt, Sleep: Asleep}
)yaml";

Ref<Animator> SpawnPuppet() {
  // The definition comes before Spawn, which looks the controller up by this path.
  Content::Define("Animators/Puppet", kPuppet);
  return Spawn("{components: {AnimatedPuppet: {}, Animator: {controller: Animators/Puppet}}, children: [{name: Hat}]}")
      ->GetComponent<Animator>();
}

TEST(Animator, TriggerPlaysAClipOnceAndItsEventsFireWithoutARenderer) {
  const Ref<Animator> animator = SpawnPuppet();
  animator->SetTrigger("Attack");
  RunFrames();
  EXPECT_TRUE(animator->IsInTransition());
  EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Strike"));
  EXPECT_FALSE(animator->GetBool("Attack"));

  // Strike is over after half of this second. Had the trigger not been used up on entering, Stand
  // would lead to Strike again and the list would hold a second round.
  RunSeconds(1.f);
  EXPECT_THAT(heard, ElementsAre("enter strike", "hit", "done", "exit strike"));
  EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Stand"));
}

TEST(Animator, ALongFrameSkipsNoEventOfAnyLoop) {
  const Ref<Animator> animator = SpawnPuppet();
  animator->SetFloat("Speed", 1.f);
  // Walk takes 0.5 s, with events at its start and middle. Together the two calls cover 1.25 s,
  // which is two loops and a half, and so three pairs of left and Step.
  animator->Advance(1.f);
  animator->Advance(0.25f);
  EXPECT_THAT(heard, ElementsAre("left", "Step", "left", "Step", "left", "Step"));
}

TEST(Animator, DeactivatingEndsTheEventsAndStartsTheNextLifeAfresh) {
  const Ref<Animator> animator = SpawnPuppet();
  animator->SetFloat("Speed", 1.f);
  animator->SetTrigger("Hurt");
  animator->Advance(1.f);
  // Neither the Speed from before nor this trigger, set while the object is inactive, may survive:
  // the first would lead to Walk and say left, the second would enter Strike.
  animator->SetTrigger("Attack");
  animator->object()->SetActive(true);
  RunFrames(5);
  EXPECT_TRUE(heard.empty());
  EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Stand"));
}

TEST(Animator, FieldsBlendOrStepAndAHeldBoolDoesNotRestartItsState) {
  const Ref<Animator> animator = SpawnPuppet();
  const Ref<SceneObject> hat = animator->FindChild("Hat");
  animator->SetBool("Asleep", true);
  // Halfway through, y is 1 + (3 - 1) * 0.5 = 2. A bool cannot blend, so the hat keeps the value
  // of its key at 0 until 0.9 is reached.
  animator->Advance(0.5f);
  EXPECT_FLOAT_EQ(hat->localPosition().y, 2.f);
  EXPECT_FLOAT_EQ(animator->GetComponent<AnimatedPuppet>()->tint.a, 0.5f);
  EXPECT_TRUE(hat->activeSelf());
  animator->Advance(5.f);
  EXPECT_FLOAT_EQ(hat->localPosition().y, 3.f);
  EXPECT_FALSE(hat->activeSelf());
}

TEST(Animator, PlayingAtATimeSkipsEarlierEventsAndOnlyUnscaledAnimatorsRunInAPause) {
  const Ref<Animator> animator = SpawnPuppet();
  animator->Play("Walk", 0.25f);
  // Walk leaves for Stand while Speed is 0.1 or less, so Speed is raised before a frame runs.
  animator->SetFloat("Speed", 1.f);
  Time::setTimeScale(0.f);
  RunFrames(12);
  EXPECT_TRUE(heard.empty());
  animator->unscaledTime = true;
  RunFrames(12);
  EXPECT_THAT(heard, ElementsAre("Step"));
}

TEST(Animator, AVariantSwapsTheSheetWithoutInterruptingTheClip) {
  Content::Define("Animators/Plain", R"(
type: AnimatorController
sheet: Sprites/Citizens/Archer
parameters: {Speed: float}
states: {Stand: {strip: idle, to: {Back: Speed > 1}}, Back: {strip: walk.last-0, loop: false}})");
  Content::Define("Animators/Helmed",
                  "{extends: Animators/Plain, sheet: Sprites/Citizens/Soldier, strips: {walk: run}}");
  const auto object = Spawn("components: {SpriteRenderer: {}, Animator: {controller: Animators/Plain}}");
  const auto animator = object->GetComponent<Animator>();
  animator->SetFloat("Speed", 2.f);
  animator->Advance(0.99f);
  EXPECT_EQ(object->GetComponent<SpriteRenderer>()->sprite, Content::Load<Sprite>("Sprites/Citizens/Archer#walk.0"));

  animator->SetController(Content::Load<AnimatorController>("Animators/Helmed"));
  // No time passes here, so the picture shows that the state and the place in the clip were kept.
  // The strip runs backwards: begun afresh it would show its last picture, not picture 0.
  animator->Advance(0.f);
  EXPECT_EQ(object->GetComponent<SpriteRenderer>()->sprite, Content::Load<Sprite>("Sprites/Citizens/Soldier#run.0"));
  EXPECT_EQ(animator->GetFloat("Speed"), 2.f);
}

TEST(Animator, MistakesInAControllerNameTheirLine) {
  const std::pair<const char*, const char*> cases[] = {
      {"{to: {Stand: Sped > 1}}", "unknown animator parameter 'Sped'"},
      {"{next: Sit}", "unknown animator state 'Sit'"},
      {"{lenght: 2}", "no key 'lenght'"},
      {"{fields: {AnimatedPuppet.hue: 1}}", "unknown field 'hue'"},
  };
  int number = 0;
  for (const auto& [state, problem] : cases) {
    const LogCapture log(LogCapture::ExpectFaults);
    const std::string path = Format("Animators/Faulty{0}", ++number);
    // The state stands on the third line of the text, hence the :3 expected in the message.
    Content::Define(path, std::string("type: AnimatorController\nstates:\n  Stand: ") + state);
    Content::Find<AnimatorController>(path);
    ASSERT_FALSE(log.entries.empty()) << state;
    EXPECT_THAT(log.entries[0].message, testing::AllOf(HasSubstr(problem), HasSubstr(":3")));
  }
}

TEST(Animator, EveryTemplateHasWhatItsControllerAsksFor) {
  for (const Ref<SceneObject>& prefab : Content::LoadAll<SceneObject>("Prefabs")) {
    for (const Ref<Animator>& animator : prefab->GetComponentsInChildren<Animator>(true)) {
      for (const std::string& problem : animator->FindProblems()) ADD_FAILURE() << problem;
    }
  }
}

}  // namespace
