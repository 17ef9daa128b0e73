#pragma once
// The web page around the game (web build only): the data folder kept in the browser's
// storage, the safe-area insets of the page, the back gesture, and the pause while the tab
// is hidden. The page's own script (web/page.js) does the browser's half of each.

#include <filesystem>

namespace eng {

namespace browser {

/// Where the page keeps the data folder: copied from the browser's storage before the game
/// starts and back to it after each change (see persistData).
std::filesystem::path dataDir();
/// Where the log goes: outside the data folder, so that logging never costs a copy.
std::filesystem::path logFile();
/// Starts copying the data folder to the browser's storage; a copy already running is
/// followed by one more. The page also copies it when the tab is hidden or closed.
void persistData();
/// Takes the page's safe-area insets (CSS pixels) into the game screen's safe area; called
/// each frame, after the screen has been fitted to the canvas.
void applySafeArea();
/// Tells the page a frame was shown (it counts them and times the first).
void frameShown();
/// Whether the tab is hidden: the game stands still and is silent until it shows again.
bool hidden();

}  // namespace browser

}  // namespace eng
