#pragma once

namespace platform {

// False, after saying on stderr, as `programName`, why and how to start `programPath` on one,
// when there is no display to show the windows on; asked before the toolkit starts.
bool CheckDisplay(const char* programName, const char* programPath);

// Picks the window system before the toolkit starts, where the user chose none.
void ChooseWindowSystem();

}  // namespace platform
