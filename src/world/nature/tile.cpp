/*
 * Holds what a ground tile allows: whether it has ground, whether it takes snow, and which kinds
 * of scenery may be scattered on it. Scatter flags are looked up by name through reflection, so
 * the field list below is part of how the code works. Loading and network reads only set fields;
 * ApplyNoGround then has to run for the picture to follow.
 */
#include "world/nature/tile.h"

#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "net/byte_buffer.h"
#include "presentation/weather/snow.h"
#include "world/biome/biome_data.h"
#include "world/randomize/randomize_sprite.h"
#include "world/world.h"

REFLECT(TileOverrideData) {
  FIELD(version);
  FIELD(toggleName);
  FIELD(enable);
}

REFLECT(TileData) {
  FIELD(noGround);
  FIELD(noSnow);
  FIELD(snow);
}

// ScatterFlag searches these names, so a flag that is renamed or left out here makes its lookup
// throw.
REFLECT(Tile, Component) {
  FIELD(noGround);
  FIELD(noSnow);
  FIELD(biomeOverrideData);
  FIELD(noGroundPlaceholder);
  FIELD(versionOverrides);
  FIELD(scatterTree);
  FIELD(scatterGlowingTree);
  FIELD(scatterHumanoidTrees);
  FIELD(scatterTreeBG);
  FIELD(scatterTreeCurtain);
  FIELD(scatterTreeCurtainMid);
  FIELD(scatterTreeCurtainFar);
  FIELD(scatterShrub);
  FIELD(scatterShrubBirds);
  FIELD(scatterShrubBig);
  FIELD(scatterShrubBigBG);
  FIELD(scatterFireflies);
  FIELD(scatterLightBeamBG);
  FIELD(scatterMoss);
  FIELD(scatterRoots);
  FIELD(scatterWaterReed);
  FIELD(scatterWaterStatue);
  FIELD(scatterExtremeForegroundItems);
  FIELD(scatterWall);
  FIELD(scatterTower);
  FIELD(scatterFarmhouse);
  FIELD(scatterRocks);
  FIELD(scatterHill);
  FIELD(scatterBackdropNear);
  FIELD(scatterBackdropFar);
}

float Tile::GetWidth() const { return GetComponent<SpriteRenderer>()->sprite->bounds().width; }

// Spaces are dropped, so `Shrub Big` finds scatterShrubBig, and `Forest Decoration` is sent to the
// same flag. Upper and lower case must match the field.
const FieldInfo& Tile::ScatterFlag(std::string_view objectType) {
  std::string flagName = "scatter" + std::string(objectType);
  std::erase(flagName, ' ');
  const FieldInfo* flag =
      TypeOf<Tile>().FindField(flagName == "scatterForestDecoration" ? "scatterShrubBig" : flagName);
  if (!flag) throw TracedError(Format("Tiles have no flag {0}", flagName));
  return *flag;
}

void Tile::ApplyNoGround() {
  const Ref<SpriteRenderer> picture = GetComponent<SpriteRenderer>();
  picture->setEnabled(!noGround);
  if (noGround) {
    // The world gets the renderer that was just disabled, and no new sprite is drawn for it.
    World::Current()->AddGroundlessTile(picture);
  } else if (const auto randomizer = GetComponent<RandomizeSprite>()) {
    randomizer->Randomize();
  }
}

SavedRecord Tile::RetrieveData() { return TileData{noGround, noSnow, snow}; }

void Tile::ApplyData(const SavedRecord& record) {
  const auto data = record.As<TileData>();
  noGround = data.noGround;
  noSnow = data.noSnow;
  snow = data.snow.GetComponent<Snow>();
}

// Sends less than a save record holds: noSnow and the snow reference are left out.
void Tile::GetSerializationData() { ByteBuffer::Write(noGround); }

void Tile::DeserializeFromData() { noGround = ByteBuffer::ReadBool(); }
