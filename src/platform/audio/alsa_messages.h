#pragma once
// libasound prints its own diagnostics to stderr (nine lines when a machine has no sound
// card). These go to the log at info level instead; the audio layer says once, as a
// warning, what the player needs to know. Internal to the audio folder.

namespace eng {

/// Installs the log as libasound's message handler when libasound is present. Call before
/// the sound device is opened; safe to call more than once.
void routeAlsaMessagesToLog();

}  // namespace eng
