#include "startup.h"

#include <QString>

#include "platform/tapplication.h"
#include "unit1.h"
#include "unit2.h"
#include "unit3.h"

void StartProgram(platform::TApplication& application) {
    application.SetTitle(QString::fromLatin1(ProgramName));
    application.Initialize();
    // Laid out for Arial's metrics at 12 pixels, which Liberation Sans has too; a web page is
    // handed no faces, so the program carries Liberation Sans there (src/web).
    application.SetFace({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")}, 12,
                        QStringLiteral(":/fonts"));
    // The icon's images are linked in as resources (src/resources); a test build may lack them.
    application.SetIcon(QStringLiteral(":/icons/project1-%1.png"), {PROJECT1_WINDOW_ICON_SIZES});
    application.CreateForm(Form1);
    application.CreateForm(Form2);
    application.CreateForm(Form3);
}
