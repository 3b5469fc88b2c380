#pragma once

enum class BoatState {
  Pushing,               ///< Workers push it along the shore to the sail position.
  WaitingForPlayer,      ///< Moored; the bell calls passengers aboard.
  WaitingForPassengers,  ///< The monarch is aboard and the last hermits are on their way.
  Sailing
};
