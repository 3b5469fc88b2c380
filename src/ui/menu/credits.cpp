/*
 * Builds the credits rows from a text and plays them as one routine: build, start the music, fade
 * in, scroll by real time, fade out and switch off. The rows are copies of prototypes that live
 * under the same viewPort, and each run clears and rebuilds them. Abort and a drop in the menu's
 * depth both end only the scrolling loop, so the fade-out and the clean-up still follow.
 */
#include "ui/menu/credits.h"

#include <charconv>

#include "common/scene/managers.h"
#include "engine/audio/audio_clip.h"
#include "engine/canvas/button.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/image.h"
#include "engine/canvas/layout.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text.h"
#include "engine/os/device.h"
#include "engine/render/sprite.h"
#include "flow/game.h"
#include "routine/ready_made/skein_ui.h"
#include "services/audio/audio_emitter.h"
#include "services/audio/audio_manager.h"
#include "ui/menu/menu.h"
#include "ui/menu/panel_stack.h"

REFLECT(Credits, Component) {
  FIELD(content);
  FIELD(closeButton);
  FIELD(canvas);
  FIELD(viewPort);
  FIELD(prototypeText);
  FIELD(prototypeTwoColumn);
  FIELD(prototypeImage);
  FIELD(prototypeSpacer);
  METHOD_AS("OnButtonClose", (self.Abort(), Menu::Inst()->HideOne()));
}

// The names follow the order of Play_'s parameters. Abort reaches the last one by position,
// through SetArg3, so moving a parameter means changing that call too.
ROUTINE(Credits::Play_).Slots("duration", "backgroundAlpha", "targetDepth", "abort");

namespace {

constexpr float FadeInSeconds = 1.5f;
constexpr float FadeOutSeconds = 2.f;
constexpr float MusicFadeSeconds = 1.f;
constexpr float UnskippableSeconds = 6.f;

std::string Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  // For " Ann " the first letter is at 1 and the last at 3, so 3 characters are taken. A text of
  // blanks alone gives an empty string.
  return first == text.npos ? "" : std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

/// The first two pieces, trimmed.
std::pair<std::string, std::string> SplitAt(std::string_view text, char separator) {
  // Without a separator the whole text becomes the first piece and the second is empty. "A | B |
  // C" gives "A" and "B", and the rest is dropped.
  const size_t cut = text.find(separator);
  const std::string_view rest = cut == text.npos ? "" : text.substr(cut + 1);
  return {Trimmed(text.substr(0, cut)), Trimmed(rest.substr(0, rest.find(separator)))};
}

Wait Fade(Ref<CanvasGroup> canvas, float from, float to, float seconds) {
  return Skein::Create<&SkeinUI::Fade>()->Call(SkeinUI::FadeParams{.canvas = canvas,
                                                                   .startAlpha = from,
                                                                   .endAlpha = to,
                                                                   .duration = seconds,
                                                                   .easeType = MathfX::SineRemapEaseType::In});
}

}  // namespace

void Credits::OnCreate() {
  SingletonComponent::OnCreate();
  closeButton->object()->SetActive(Device::IsMobile());
  play = Skein::Create<&Credits::Play_>(this);
  object()->SetActive(false);
}

float Credits::MusicLength() { return Managers::Inst()->game->creditsMusic->clips.at(0)->length(); }

bool Credits::playing() const { return play->started(); }

void Credits::Abort() {
  if (activeInHierarchy()) play->SetArg3(true);
}

Routine::Steps Credits::Play_(float duration, float, SkeinValueRef<int> targetDepth, bool& abort) {
  Generate();
  // The content is moved below the screen before the object is switched on, so the place where the
  // last roll ended does not show.
  ScrollTo(0.f);
  Managers::Inst()->audioManager->PlayTrack(Managers::Inst()->game->creditsMusic);
  const std::optional<PanelLevel> level = targetDepth ? std::optional(PanelLevel::Open(*targetDepth)) : std::nullopt;
  object()->SetActive(true);
  co_yield Fade(canvas, 0.f, 1.f, FadeInSeconds);

  // A request made during the fade-in is dropped here. One made 2 seconds into the scroll is kept,
  // and ends the roll once elapsed passes 6.
  abort = false;
  // A duration of zero skips the loop, so the division below never meets it.
  for (float elapsed = 0.f; elapsed < duration;) {
    co_yield Wait::ForUpdate;
    if ((level && level->isClosed()) || (abort && elapsed > UnskippableSeconds)) break;
    elapsed += Time::realDeltaTime();
    ScrollTo(elapsed / duration);
  }

  co_yield Fade(canvas, 1.f, 0.f, FadeOutSeconds);
  // If Back ended the roll, the depth has already dropped, and lowering it again would close the
  // panel beneath as well.
  if (level && !level->isClosed()) targetDepth->setValue(level->level() - 1);
  Managers::Inst()->audioManager->FadeCurrentTrack();
  co_yield Wait::For().RealSeconds(MusicFadeSeconds);
  object()->SetActive(false);
}

void Credits::ScrollTo(float progress) {
  // At 0 the content's top edge lies on the bottom of the screen, at 0.5 the middles meet, and at
  // 1 its bottom edge lies on the top. The pivot is a share of the content's own height, so this
  // holds for any number of rows.
  viewPort->anchorMin = {0.f, progress};
  viewPort->anchorMax = {1.f, progress};
  viewPort->pivot = {0.f, 1.f - progress};
}

bool Credits::IsPrototype(Ref<RectTransform> row) const {
  return row == prototypeText || row == prototypeTwoColumn || row == prototypeImage || row == prototypeSpacer;
}

void Credits::Clear() {
  // The loop walks a copy of the list, since destroying a row changes the children. Prototypes are
  // only hidden, as later rows are copied from them.
  for (const Ref<SceneObject>& row : std::vector(viewPort->object()->children())) {
    IsPrototype(row->GetComponent<RectTransform>()) ? row->SetActive(false) : DestroyImmediate(row);
  }
}

void Credits::Generate() {
  Clear();
  // The test includes content.size(), so a text that ends in a line break, or is empty, gives one
  // last blank line and thus a gap.
  for (size_t start = 0; start <= content.size();) {
    const size_t end = std::min(content.find('\n', start), content.size());
    std::string_view line = std::string_view(content).substr(start, end - start);
    if (line.ends_with('\r')) line.remove_suffix(1);
    AddLine(line);
    start = end + 1;
  }
}

Ref<SceneObject> Credits::AddRow(Ref<RectTransform> prototype) {
  return Instantiate(prototype->object(), {.parent = viewPort->object(), .active = true});
}

void Credits::AddLine(std::string_view line) {
  if (Trimmed(line).empty()) {
    // The order of the tests matters: a line that starts with "!" but contains "|" becomes two
    // columns.
    AddRow(prototypeSpacer);
  } else if (line.find('|') != line.npos) {
    const auto [left, right] = SplitAt(line, '|');
    const Ref<SceneObject> row = AddRow(prototypeTwoColumn);
    row->FindChild("Left")->GetComponent<Text>()->text = left;
    row->FindChild("Right")->GetComponent<Text>()->text = right;
  } else if (line.starts_with('!')) {
    const auto [path, heightText] = SplitAt(line.substr(1), '=');
    const Ref<SceneObject> row = AddRow(prototypeImage);
    row->GetComponent<Image>()->sprite = Content::Find<Sprite>(path);
    // Leading digits are enough, so "120px" gives 120. With no number the row keeps the
    // prototype's height.
    if (int height = 0;
        std::from_chars(heightText.data(), heightText.data() + heightText.size(), height).ec == std::errc()) {
      row->GetComponent<LayoutElement>()->preferredHeight = static_cast<float>(height);
    }
  } else {
    AddRow(prototypeText)->GetComponent<Text>()->text = line;
  }
}
