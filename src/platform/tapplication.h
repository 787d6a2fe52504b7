#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include "tform.h"

namespace platform {

// The program's application object: owns the windows, knows the main window, runs the event
// loop and ends it on request.
class TApplication {
public:
    TApplication();
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // The name of the program's one task-bar entry and of the program to the desktop.
    void SetTitle(const QString& title);
    void DisableQuitOnLastWindowClosed();

    // The face the windows were laid out for: the first of `families` that is there, at
    // `pixelSize` pixels.
    void SetFace(const QStringList& families, int pixelSize);

    // The windows' icon, made of the PNG images at `path` (%1 for the size) in each of `sizes`;
    // images that are not there are left out, and no image at all leaves the system's icon.
    void SetIcon(const QString& path, const QList<int>& sizes);

    // Creates a hidden window of class T and stores it in `form`; the first one becomes the main
    // window. The application owns it until the application ends.
    template <class T>
    void CreateForm(T*& form) {
        static_assert(std::is_base_of_v<TForm, T>, "windows derive from platform::TForm");
        auto window = std::make_unique<T>();
        form = window.get();
        Adopt(std::move(window));
        resetters_.push_back([&form] { form = nullptr; });
    }

    // Shows the main window and runs the event loop until termination; returns the exit code.
    int Run();

    // Ends the event loop once the events already queued have been handled.
    void Terminate();
    bool Terminated() const { return terminated_; }

    TForm* MainForm() const { return mainForm_; }

private:
    void Adopt(std::unique_ptr<TForm> form);
    void FormClosing(const TForm* form);
    bool AnyOtherFormVisible(const TForm* form) const;

    std::vector<std::unique_ptr<TForm>> forms_;
    // Clears the callers' window references, so none outlives its window.
    std::vector<std::function<void()>> resetters_;
    TForm* mainForm_ = nullptr;
    bool terminated_ = false;
    bool running_ = false;
    // Carries the queued end of the loop; a request still queued dies with the application.
    QObject loopContext_;
};

// The one application object, while it exists.
extern TApplication* Application;

}  // namespace platform
