#pragma once

#include "platform/Platform.h"

// The program's entry on the platform from GetPlatform(): makes the window,
// starts the global game, pumps messages and runs one frame whenever none
// waits, then shuts the game down. Returns 1 when the window cannot be made
// (said on stderr with the platform's reason) or the game cannot start, else 0.
int GameMain();

// Loads the icons, registers the class, asks the fullscreen question and makes
// the window. False when the class or the window cannot be made.
bool CreateMainWindow(cWindow** window, bool* fullscreen);

// The main window's procedure: the window's destruction ends the loop.
long WindowProc(cWindow* window, const Message& message);
