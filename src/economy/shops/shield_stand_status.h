#pragma once

enum class ShieldStandStatus {
  Empty,
  Available,  ///< A shield waits on the stand.
  Taken,      ///< Its holder lives, and the banner flies.
  Broken      ///< Its holder has died, and the banner is torn.
};
