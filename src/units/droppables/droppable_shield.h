/*
 * Declares a tool that repaints itself when the coat of arms changes, sends its two colours to
 * peers, and reports back to its shop when disabled.
 */
#pragma once

#include "units/droppables/droppable_tool.h"

class PayableShield;

/// A shield from a shield stand, painted in the realm's colours.
class DroppableShield : public DroppableTool {
 public:
  // May be null; `OnDisable` then notifies nobody.
  Ref<PayableShield> shieldShop;

  void RefreshColors();
  void HandleOnCoatOfArmsChanged() { RefreshColors(); }
  void SendShieldColour();

  void GetSerializationData() override;
  void DeserializeFromData() override;

  void OnEnable() override;
  void OnStart() override;
  void OnDisable() override;

 private:
  void RecvShieldColour(Color primary, Color secondary);

  HostCall<Color, Color> _shieldColourCall{this, &DroppableShield::RecvShieldColour};
};
