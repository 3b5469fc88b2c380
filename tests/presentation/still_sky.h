#pragma once

class BlenderState;

/// A blender that holds its looks where the test puts them: player one's look, every parameter enabled at 0.
BlenderState& StillSky();
