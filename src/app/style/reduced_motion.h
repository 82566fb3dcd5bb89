#pragma once

#include <optional>

// Whether the user asked the platform for less movement on screen. Qt reports no such setting
// on the desktop, so the host (or a test) sets it; otherwise the environment variable
// TENDAL_REDUCE_MOTION ("1" or "true") decides, and without it motion is on.
namespace reduced_motion {

bool isOn();

// None goes back to the environment.
void set(std::optional<bool> reduced);

} // namespace reduced_motion
