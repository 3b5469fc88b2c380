#pragma once

#include <vector>

/// Where the sound goes. Until one of the two is opened, the game runs silently.
namespace Audio {

/// False, with a warning in the log, when there is no sound card.
bool Open();
/// For tests: sound is mixed only as Render asks for it.
bool OpenInMemory();
void Close();

/// The next `seconds` of sound at 44.1 kHz, left and right interleaved.
std::vector<float> Render(float seconds);

}  // namespace Audio
