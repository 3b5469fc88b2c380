#pragma once

#include "common/units/tuning_records.h"
#include "net/rpcable.h"
#include "saves/persistent.h"
#include "world/randomize/randomizer.h"

class Sprite;
class SpriteRenderer;

/// Shows one of several sprites, perhaps mirrored and shifted. The pick is saved and reaches a joining client.
class RandomizeSprite : public Component, public IRandomizer, public Persistent::IBehaviour, public IRPCable {
 public:
  void Randomize() override;
  void Randomize(CountedRandom& rand) override { Roll(rand); }
  /// Gives them all one result, drawn for the first.
  static void RandomizeInTandem(CountedRandom& rand, std::span<const Ref<RandomizeSprite>> randoms);
  /// An index outside the choices changes nothing.
  void ForceOverride(int index);

  SavedRecord RetrieveData() override;
  void ApplyData(const SavedRecord& record) override;
  void GetSerializationData() override;
  void DeserializeFromData() override;

  void OnCreate() override;

  Event<int> OnRandSelected;

  std::vector<Ref<Sprite>> sprites;  ///< Left empty: all the frames of the strip that the renderer shows.
  bool allowFlip = false;
  bool matchParent = false;  ///< Takes the pick of the nearest one above it.
  float deactivationProbability = 0.f;
  float shiftX = 0.f;
  bool ignoreBiome = false;

  bool randomizeOnAwake = false;
  bool randomizeOnce = true;  ///< A seeded pick is final.
  bool allowNonDeterministic = true;

  int randomPick = 0;  ///< -1 asks a matching child to have this one pick first.
  int flip = 1;
  bool hasRandomized = false;
  /// How many sprites there were to choose from up to a version of the game; kept with the tuning, not read.
  std::vector<RandVersionLengthLimit> versionLengthLimit;

 private:
  Ref<SpriteRenderer> renderer();
  std::span<const Ref<Sprite>> choices();
  Ref<RandomizeSprite> ParentRandomizer() const;
  void Roll(Randomizer::Dice dice);
  void Pick(Randomizer::Dice dice);
  void Show(float deactivationDraw, float shift, bool isSeeded);
  void Restore(int pick, int savedFlip);

  Ref<SpriteRenderer> _spriteRenderer;
};
