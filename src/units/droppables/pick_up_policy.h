#pragma once

/// Who may take a dropped item. Left alone, a policy relaxes step by step towards `Anybody`.
enum class PickUpPolicy {
  Anybody,
  AnybodyExceptDropper,
  OnlyClaimer,
  AnyPlayer,
  Nobody,   ///< Except a vagrant, who snatches a coin the moment it falls.
  Blocked,  ///< Nobody at all, until the policy is set again.
};

/// Who dropped an item.
enum class DropType { None = 0, Player = 1, Wildlife = 2, Citizen = 3 };
