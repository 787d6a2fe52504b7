#pragma once

namespace platform {
class TApplication;
}

// The program's name, to the desktop and in what it says on stderr.
inline constexpr char ProgramName[] = "project1";

// Prepares the application object and creates the intro, questionnaire and result windows, in
// that order; the intro becomes the main window. The program and its tests start up through it.
void StartProgram(platform::TApplication& application);
