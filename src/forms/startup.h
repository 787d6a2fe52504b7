#pragma once

namespace platform {
class TApplication;
}

// Prepares the application object and creates the intro, questionnaire and result windows, in
// that order; the intro becomes the main window. The program and its tests start up through it.
void StartProgram(platform::TApplication& application);
