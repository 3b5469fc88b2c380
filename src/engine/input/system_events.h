#pragma once

/// Passes the operating system's events on to Input and Application. Without a window on screen there are none.
namespace SystemEvents {

void Pump();
void SetTextInput(bool enabled);
float DisplayDpi();

}  // namespace SystemEvents
