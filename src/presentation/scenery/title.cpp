/*
 * Plays the title's collapse once a player comes near, and hides its sprites and lights while the
 * menu is open. WatchForMonarch polls the scanner for as long as the title lives and starts
 * Crumble, and _crumbling keeps it from starting a second one. Reset clears that flag, so the
 * title can crumble again. The flag is also what gets serialized, and a title read back as
 * crumbling is destroyed.
 */
#include "presentation/scenery/title.h"

#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/light.h"
#include "engine/render/sprite_renderer.h"
#include "net/byte_buffer.h"
#include "presentation/scenery/debris_group.h"
#include "services/audio/audio_emitter.h"
#include "ui/menu/menu.h"

REFLECT(Title, Component) {
  FIELD(crumblingSound);
  FIELD(crownCrumble);
  FIELD(titleAnimator);
  FIELD(crownAnimators);
  METHOD(OnCrownCrumbleAudio);
  METHOD(OnCrumblingTitleAudio);
}

namespace {

constexpr int ASCrumble = Animator::StringToHash("Crumble");
constexpr int ASStatic = Animator::StringToHash("Static");

constexpr float NoticeRange = 10.f;
constexpr float SecondsBeforeCrumbling = 5.5f;
constexpr float CrumbleSeconds = 16.f;
constexpr float SettleSeconds = 2.f;
constexpr float LightIntensity = 1.5f;

}  // namespace

void Title::OnCreate() {
  _crumbleScanner = Scanner(object(), LayerMask::Of("Player"), NoticeRange, 1.f, 1.f);
  // Lets the scanner notice a player as far behind the title as in front.
  _crumbleScanner.rangeBehind = NoticeRange;
  _debrisGroup = GetComponent<DebrisGroup>();
  Menu::OnMenuOpen.Subscribe(this, &Title::GiveWayToTheMenu);
  Menu::OnMenuHide.Subscribe(this, &Title::ReturnAfterTheMenu);
}

void Title::OnStart() {
  // The menu may have opened before OnCreate subscribed, in which case no event would come for it.
  if (Menu::IsMenuShown()) GiveWayToTheMenu();
  StartTask(WatchForMonarch());
}

Task Title::WatchForMonarch() {
  while (true) {
    // The name is what Reset stops the task by.
    if (!_crumbling && !DebugPreserve && _crumbleScanner.IsAny()) StartTask(Crumble(), "Crumble");
    co_yield Task::Seconds(1.f);
  }
}

Task Title::Crumble() {
  for (const Ref<Animator>& crown : crownAnimators) crown->SetTrigger(ASCrumble);
  // Set before the first wait, so the next poll a second later does not start another collapse.
  _crumbling = true;
  co_yield Task::Seconds(SecondsBeforeCrumbling);

  OnCrumblingTitleAudio();
  titleAnimator->Play(ASCrumble);
  for (float elapsed = 0.f; elapsed < CrumbleSeconds; elapsed += Time::deltaTime()) {
    // Four seconds in, this passes 4 / 16 = 0.25.
    _debrisGroup->CrumblePercentage(elapsed / CrumbleSeconds);
    co_yield Task::NextFrame();
  }
  co_yield Task::Seconds(SettleSeconds);
  // Whatever lies about now lies still: no collider of the title catches anything more.
  for (const Ref<Collider>& collider : GetComponentsInChildren<Collider>()) {
    collider->setEnabled(false);
    if (const Ref<Rigidbody> body = collider->GetComponent<Rigidbody>()) {
      // Without its collider a moving body would fall through the ground, so it is frozen as well.
      body->setKinematic(true);
      body->Halt();
    }
  }
  SetLights(0.f);
}

void Title::Reset() {
  StopTask("Crumble");
  titleAnimator->Play(ASStatic);
  _crumbling = false;
  _debrisGroup->ResetAll();
  SetLights(LightIntensity);
}

void Title::SetLights(float intensity) {
  for (const Ref<Light>& light : GetComponentsInChildren<Light>()) light->intensity = intensity;
}

void Title::GiveWayToTheMenu() {
  // A second call while parts are hidden would find them disabled already, so the first list is
  // kept.
  if (!_hiddenForMenu.empty()) return;
  const auto putOut = [&](const Ref<Component>& part) {
    // Parts that were off before are not listed, and so are not switched on when the menu closes.
    if (!part->enabled()) return;
    part->setEnabled(false);
    _hiddenForMenu.push_back(part);
  };
  for (const Ref<SpriteRenderer>& renderer : GetComponentsInChildren<SpriteRenderer>()) putOut(renderer);
  for (const Ref<Light>& light : GetComponentsInChildren<Light>()) putOut(light);
}

void Title::ReturnAfterTheMenu() {
  for (const Ref<Component>& part : std::exchange(_hiddenForMenu, {})) {
    // A part may have been destroyed while the menu was open.
    if (part) part->setEnabled(true);
  }
}

void Title::OnCrownCrumbleAudio() { crownCrumble->Play(position()); }

void Title::OnCrumblingTitleAudio() { crumblingSound->Play(position()); }

void Title::GetSerializationData() { ByteBuffer::Write(_crumbling); }

void Title::DeserializeFromData() {
  _crumbling = ByteBuffer::ReadBool();
  // The flag is set as the collapse begins, so a title saved halfway through is gone after loading
  // too.
  if (_crumbling) Destroy(object());
}
