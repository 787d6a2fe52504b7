#include <QApplication>

#include "tapplication.h"
#include "unit1.h"
#include "unit2.h"
#include "unit3.h"

int main(int argc, char* argv[]) {
    if (!platform::TApplication::CheckDisplay(argc > 0 ? argv[0] : nullptr)) return 1;
    QApplication qtApplication(argc, argv);
    platform::TApplication application;
    application.Initialize();
    application.CreateForm(Form1);
    application.CreateForm(Form2);
    application.CreateForm(Form3);
    return application.Run();
}
