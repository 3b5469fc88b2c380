/*
 * Gives a wall piece its sprite, random for the middle and fixed for an edge, after BiomeData has
 * had the chance to swap it; AcquireSiblingComponents must run first, because Show writes to the
 * renderer that it finds.
 */
#include "presentation/scenery/background_wall.h"

#include "common/units/random_x.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "world/biome/biome_data.h"

REFLECT(BackgroundWall, Component) {
  FIELD(middleSectionSprites);
  FIELD(edgeSectionSprite);
}

void BackgroundWall::AcquireSiblingComponents() { spriteRenderer = GetComponent<SpriteRenderer>(); }

void BackgroundWall::SetMiddlePiece() { Show(RandomX::RandomElement(middleSectionSprites)); }

void BackgroundWall::SetEdgePiece() {
  isEdge = true;
  Show(edgeSectionSprite);
}

void BackgroundWall::Show(Ref<Sprite> sprite) { spriteRenderer->sprite = BiomeData::GetAssetSwap(sprite); }
