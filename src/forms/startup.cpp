#include "startup.h"

#include <QString>

#include "platform/tapplication.h"
#include "unit1.h"
#include "unit2.h"
#include "unit3.h"

void StartProgram(platform::TApplication& application) {
    application.SetTitle(QString::fromLatin1(ProgramName));
    application.DisableQuitOnLastWindowClosed();
    // Laid out for Arial's metrics at 12 pixels, which Liberation Sans has too.
    application.SetFace({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")}, 12);
    // Only the small images: every size the window is given is decoded and sent to the window
    // system at start-up, and a desktop takes large icons from the installed theme or the
    // executable's resources instead. They are linked in as resources (src/resources); a test
    // build may lack them.
    application.SetIcon(QStringLiteral(":/icons/project1-%1.png"), {64, 48, 32, 16});
    application.CreateForm(Form1);
    application.CreateForm(Form2);
    application.CreateForm(Form3);
}
