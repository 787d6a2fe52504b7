#include "windowsystem.h"

namespace platform {

// Windows always has its desktop to show the windows on.
bool CheckDisplay(const char* /*programName*/, const char* /*programPath*/) {
    return true;
}

// Windows has the one window system.
void ChooseWindowSystem() {}

}  // namespace platform
