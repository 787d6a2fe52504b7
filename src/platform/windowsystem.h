#pragma once

namespace platform {

// Picks the window system before the toolkit starts, where the user chose none.
void ChooseWindowSystem();

// Readies the window system for the program's windows, before the first one is laid out.
void PrepareWindowSystem();

// Ends the toolkit's event loop with `exitCode`; where the loop never returns, as in a web page,
// this ends the program itself.
void EndEventLoop(int exitCode);

}  // namespace platform
