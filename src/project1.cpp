#include <QApplication>

#include "forms/startup.h"
#include "platform/tapplication.h"
#include "platform/windowsystem.h"

int main(int argc, char* argv[]) {
    if (!platform::CheckDisplay(ProgramName, argc > 0 ? argv[0] : nullptr)) return 1;
    platform::ChooseWindowSystem();
    // The program takes no command line, so the toolkit is given none of it either.
    int toolkitArgc = argc > 0 ? 1 : 0;
    QApplication toolkit(toolkitArgc, argv);
    platform::TApplication application;
    StartProgram(application);
    return application.Run();
}
