/*
 * Recolours a figure's sprite once, on creation, and needs a SpriteRendererFX on the same object.
 */
#include "citizens/skin_recolor.h"

#include "common/color/color_functions.h"
#include "presentation/sprites/sprite_renderer_fx.h"

REFLECT(SkinRecolor, Component) {}

void SkinRecolor::OnCreate() { GetComponent<SpriteRendererFX>()->setRecolorB(ColorFunctions::RandomSkinColor()); }
