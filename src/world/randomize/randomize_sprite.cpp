/*
 * Draws a sprite index, a mirroring, a chance of hiding and a sideways shift, and puts them on the
 * renderer. Pick settles the index and flip, and Show applies the result and raises
 * OnRandSelected; Roll runs them for one object, RandomizeInTandem for a group. A child that
 * matches its parent copies the parent's result, so the parent has to pick first. Saves and
 * network messages carry just the pick and flip, and return through Restore.
 */
#include "world/randomize/randomize_sprite.h"

#include "common/units/tuning_records.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "net/byte_buffer.h"
#include "presentation/camera/dejiggler.h"
#include "world/biome/biome_data.h"

REFLECT(RandomizeSprite, Component) {
  FIELD(sprites);
  FIELD(allowFlip);
  FIELD(matchParent);
  FIELD(deactivationProbability);
  FIELD(shiftX);
  FIELD(ignoreBiome);
  FIELD(randomizeOnAwake);
  FIELD(randomizeOnce);
  FIELD(allowNonDeterministic);
  FIELD(randomPick);
  FIELD(flip);
  FIELD(versionLengthLimit);
}

void RandomizeSprite::OnCreate() {
  if (randomizeOnAwake) Randomize();
}

Ref<SpriteRenderer> RandomizeSprite::renderer() {
  if (!_spriteRenderer) _spriteRenderer = GetComponent<SpriteRenderer>();
  return _spriteRenderer;
}

std::span<const Ref<Sprite>> RandomizeSprite::choices() {
  return sprites.empty() && renderer()->sprite ? renderer()->sprite->strip() : sprites;
}

Ref<RandomizeSprite> RandomizeSprite::ParentRandomizer() const {
  // The search starts one level up, as otherwise the component would find itself.
  return parent()->GetComponentInParent<RandomizeSprite>(true);
}

void RandomizeSprite::Randomize() {
  if (allowNonDeterministic) Roll({});
}

void RandomizeSprite::Roll(Randomizer::Dice dice) {
  // Only a seeded roll sets hasRandomized, so unseeded rolls can repeat until a seeded one has
  // been made.
  if (!enabled() || (randomizeOnce && hasRandomized)) return;
  if (matchParent && ParentRandomizer()->randomPick == -1) {
    if (dice.isSeeded()) {
      ParentRandomizer()->Roll(dice);
    } else {
      ParentRandomizer()->Randomize();  // the unseeded form, with its own consent
    }
  }
  Pick(dice);
  // This draw is taken even at probability 0, so tuning the probability does not shift later draws
  // from the same seed. The shift's draw is conditional, so giving shiftX its first positive value
  // does.
  const float deactivationDraw = dice.Range(0.f, 1.f);
  Show(deactivationDraw, shiftX > 0.f ? dice.Range(-shiftX, shiftX) : 0.f, dice.isSeeded());
}

void RandomizeSprite::Pick(Randomizer::Dice dice) {
  if (matchParent) {
    randomPick = ParentRandomizer()->randomPick;
    flip = ParentRandomizer()->flip;
    return;
  }
  flip = allowFlip && dice.Range(0.f, 1.f) < 0.5f ? -1 : 1;
  randomPick = dice.Index(choices().size());
}

void RandomizeSprite::Show(float deactivationDraw, float shift, bool isSeeded) {
  // A copied pick can exceed this object's own choices: if the parent picked 4 and there are three
  // sprites here, the sprite stays but the flip still applies.
  if (randomPick >= 0 && randomPick < int(choices().size())) {
    const Ref<Sprite> chosen = choices()[randomPick];
    renderer()->sprite = ignoreBiome ? chosen : BiomeData::GetAssetSwap(chosen);
  }
  if (deactivationDraw < deactivationProbability) renderer()->setEnabled(false);
  renderer()->flipX = flip == -1;
  if (shiftX > 0.f) setLocalPosition(Dejiggler::RoundToPixels(localPosition() + Vector3(shift, 0.f, 0.f)));
  hasRandomized |= isSeeded;
  OnRandSelected(randomPick);
}

void RandomizeSprite::RandomizeInTandem(CountedRandom& rand, std::span<const Ref<RandomizeSprite>> randoms) {
  if (randoms.empty()) return;
  RandomizeSprite& first = *randoms.front();
  if (first.matchParent && first.ParentRandomizer()->randomPick == -1) {
    std::vector<Ref<RandomizeSprite>> parents;
    // The first member decides for the group: if it matches a parent, every member needs a
    // RandomizeSprite above it.
    for (const Ref<RandomizeSprite>& member : randoms) parents.push_back(member->ParentRandomizer());
    RandomizeInTandem(rand, parents);
  }
  const Randomizer::Dice dice(rand);
  first.Pick(dice);
  const float deactivationDraw = dice.Range(0.f, 1.f);
  // Drawn even if the first member has no shift; Show ignores the value for members whose shiftX
  // is 0.
  const float shift = dice.Range(-first.shiftX, first.shiftX);
  for (const Ref<RandomizeSprite>& member : randoms) {
    member->randomPick = first.randomPick;
    member->flip = first.flip;
    member->Show(deactivationDraw, shift, true);
  }
}

void RandomizeSprite::ForceOverride(int index) {
  if (index < 0 || index >= int(choices().size())) return;
  randomPick = index;
  renderer()->sprite = BiomeData::GetAssetSwap(choices()[index]);
  renderer()->flipX = flip == -1;
}

void RandomizeSprite::Restore(int pick, int savedFlip) {
  // The flip has to be set before ForceOverride, which reads it to mirror the renderer.
  flip = savedFlip;
  ForceOverride(pick);
  for (const Ref<RandomizeSprite>& follower : GetComponentsInChildren<RandomizeSprite>()) {
    // Followers that are still allowed to roll copy the restored pick, but draw their hiding and
    // shift afresh.
    if (follower->matchParent) follower->Randomize();
  }
}

SavedRecord RandomizeSprite::RetrieveData() { return RandSpriteData{randomPick, flip}; }

void RandomizeSprite::ApplyData(const SavedRecord& record) {
  const auto data = record.As<RandSpriteData>();
  Restore(data.selectedSpriteId, data.flip);
}

void RandomizeSprite::GetSerializationData() { ByteBuffer::Write(flip, randomPick); }

void RandomizeSprite::DeserializeFromData() {
  RandSpriteData data;
  // The order, flip and then pick, must match the write in GetSerializationData.
  ByteBuffer::ReadInto(data.flip, data.selectedSpriteId);
  Restore(data.selectedSpriteId, data.flip);
}
