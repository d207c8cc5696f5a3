#pragma once
// The browser build's side of the windowed runner: the page's animation-frame
// loop, the saved state kept in IndexedDB, and the few calls the page makes into
// the game (tilt, a flush when the page is hidden, the state its tests read).
// Nothing here exists in the desktop build.
#if defined(__EMSCRIPTEN__)

namespace game::app {

/// Hands the frame function to the browser: once per animation frame, or on a 16 ms
/// timer when the page asks for one (a headless browser under test paints no frames).
void StartWebLoop(void (*frame)());

/// After each frame: commits the saved state to IndexedDB when SQLite wrote the file,
/// and tells the page the game is running.
void WebFrameDone();

}  // namespace game::app

#endif
