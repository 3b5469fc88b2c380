#pragma once

/// The kind of controller whose glyphs and wording the hints use. Glyph animators know these numbers.
enum class ControlScheme { Xbox = 1, PS = 2, Keyboard = 4, Touch = 8, SiriRemote = 16, Switch = 32 };
