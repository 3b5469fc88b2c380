#pragma once

/// The actions of the input maps in content/Input.
namespace InputActionIds {

constexpr int Horizontal = 0;
constexpr int Pay = 1;
constexpr int Gallop = 2;
constexpr int Vertical = 3;
constexpr int Submit = 4;
constexpr int Start = 5;
constexpr int Cancel = 6;
constexpr int Debug = 10;
/// The forward tilt of a remote or phone.
constexpr int AccelerationZ = 13;
constexpr int ActivateRulerAbility = 19;
constexpr int MenuNextTab = 22;
constexpr int MenuPrevTab = 23;

}  // namespace InputActionIds
