#include "startup.h"

#include <QString>

#include "platform/tapplication.h"
#include "unit1.h"
#include "unit2.h"
#include "unit3.h"

void StartProgram(platform::TApplication& application) {
    application.SetTitle(QStringLiteral("project1"));
    application.Initialize();
    application.CreateForm(Form1);
    application.CreateForm(Form2);
    application.CreateForm(Form3);
}
