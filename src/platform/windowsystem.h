#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// False, after saying on stderr, as `programName`, why and how to start `programPath` on one,
// when there is no display to show the windows on; asked before the toolkit starts.
bool CheckDisplay(const char* programName, const char* programPath);

// Picks the window system before the toolkit starts, where the user chose none.
void ChooseWindowSystem();

// Readies the window system for the program's face, the first of `families` that is there, before
// the first window is laid out; where the system lends the program no faces, the program's own in
// the folder `carried` are taken.
void PrepareWindowSystem(const QStringList& families, const QString& carried);

// Ends the toolkit's event loop with `exitCode`; where the loop never returns, as in a web page,
// this ends the program itself.
void EndEventLoop(int exitCode);

}  // namespace platform
