/*
 * Gives the layers their text names. The level looks up its child objects by these texts, so each
 * must match an object's name letter for letter.
 */
#include "world/content_layers.h"

#include "engine/engine.h"

ENUM_NAMES(ContentLayers, BackgroundFarLayer, BackgroundNearLayer, GameLayer, ForegroundFarLayer, ForegroundNearLayer,
           BackdropFarLayer, BackdropNearLayer, BackgroundMonumentLayer, ExtremeForeground, ForestCurtainNearLayer,
           ForestCurtainMidLayer, ForestCurtainFarLayer, BackgroundMonumentNearLayer, BackgroundMonumentFarLayer,
           BackgroundMidLayer, ForegroundMidLayer, BackdropCloserLayer, BackgroundExtremeNearLayer,
           BackgroundExtremeFarLayer);
