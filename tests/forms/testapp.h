#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <QWidget>
#include <functional>
#include <utility>

#include "forms/startup.h"
#include "forms/unit1.h"
#include "forms/unit2.h"
#include "forms/unit3.h"
#include "platform/tapplication.h"

// The program's application object and its three windows, started as the program starts them;
// the windows go, and Form1..Form3 are cleared, when it goes.
class TTestProgram {
public:
    TTestProgram();

    platform::TApplication application;
};

// What the result window shows for an empty questionnaire, for tests that need a result on screen.
TResultTexts EmptySheetResult();

template <class T>
T* Control(const QWidget* window, const QString& name) {
    return window->findChild<T*>(name);
}

QString ClassName(const QWidget* control);

// What a user reads on a control: a label's or a button's caption, an edit's text, a frame's title.
QString ShownText(const QWidget* control);

// Where a control was designed to stand; a label is as wide as its caption instead, so that
// nothing of it is cut off.
QRect DesignedGeometry(const QWidget* control, const QRect& designed);

// The windows were laid out for the program's face: a label's caption, measured in it, is as
// wide as designed within a few pixels. Another face or size is off by tens of pixels.
bool MeasuresAsDesigned(const QWidget* control, const QRect& designed, int within = 6);

// The controls that Tab visits, in the order it visits them.
QList<QWidget*> TabOrder(QWidget* window);

// One control of a window's design: its name, its class, where it stands, the text it shows, and
// how many pixels a label's caption may measure off its designed width.
struct TDesignedControl {
    TDesignedControl() = default;
    TDesignedControl(QString name, QString className, QRect designed, QString text, int within = 6)
        : Name(std::move(name)),
          ClassName(std::move(className)),
          Designed(designed),
          Text(std::move(text)),
          Within(within) {}

    QString Name;
    QString ClassName;
    QRect Designed;
    QString Text;
    int Within = 6;
};
Q_DECLARE_METATYPE(TDesignedControl)

// A window as designed: its title, its client size and its controls.
struct TWindowDesign {
    QString Title;
    QSize Size;
    QList<TDesignedControl> Controls;
};

// A window's design as the rows of a data-driven test, one row per control, named after it.
void AddDesignRows(const QList<TDesignedControl>& design);

// The row's control stands as designed: it is a child of the window of the designed class, shows
// the designed text and stands where it was designed. A caller that checks more stops on a failure
// here with `if (QTest::currentTestFailed()) return;`.
void CheckDesignedControl(const QWidget* window);

// A window the user may resize: it has its designed title and size, grows without limit and
// shrinks below its designed size.
void CheckResizableWindow(const QWidget* window, const QString& title, const QSize& size);

QList<QWidget*> Controls(const QWidget* window, const QStringList& names);

// Where the box's style puts one of its parts: its square or its caption.
QRect PartOf(const QCheckBox* box, QStyle::SubElement part);

QRect IndicatorRect(const QCheckBox* box);

// Whether the box's caption, drawn where the style draws it, ends inside the box.
bool CaptionFits(const QCheckBox* box);

// A user ticks a box on its square, not on its caption.
void ClickIndicator(QCheckBox* box);

// Types like a user, one key press per character, whatever the character.
void TypeText(QWidget* widget, const QString& text);

// Where a window of this frame size stands when centred on all monitors taken together.
QPoint CentredOnDesktop(const QSize& frame);

// A shown window's frame as the window system placed it, read once the window system has told
// Qt: Qt 6.8's offscreen platform first reports the window where it was made, then where it is.
QRect PlacedFrame(QWidget* window);

QList<const QWidget*> VisibleWindows();

// Calls `react` whenever `watched` receives an event of type `type`, while the watch lives.
class TEventWatch : public QObject {
public:
    TEventWatch(QObject* watched, QEvent::Type type, std::function<void()> react);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QEvent::Type type_;
    std::function<void()> react_;
};
