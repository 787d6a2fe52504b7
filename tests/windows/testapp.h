#pragma once

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QWidget>

#include "tapplication.h"
#include "unit1.h"
#include "unit2.h"
#include "unit3.h"

// The program's application object and its three windows, built the way start-up builds them;
// the windows go, and Form1..Form3 are cleared, when it goes.
class TTestProgram {
public:
    TTestProgram() {
        application.Initialize();
        application.CreateForm(Form1);
        application.CreateForm(Form2);
        application.CreateForm(Form3);
    }

    platform::TApplication application;
};

template <class T>
T* Control(const QWidget* window, const QString& name) {
    return window->findChild<T*>(name);
}

inline QString ClassName(const QWidget* control) {
    return QString::fromLatin1(control->metaObject()->className());
}

// What a user reads on a control: a label's or a button's caption, an edit's text, a frame's title.
inline QString ShownText(const QWidget* control) {
    if (const auto* label = qobject_cast<const QLabel*>(control)) return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(control)) return button->text();
    if (const auto* edit = qobject_cast<const QLineEdit*>(control)) return edit->text();
    if (const auto* frame = qobject_cast<const QGroupBox*>(control)) return frame->title();
    return {};
}

// Where a control was designed to stand; a label is as wide as its caption instead, so that
// nothing of it is cut off.
inline QRect DesignedGeometry(const QWidget* control, const QRect& designed) {
    if (const auto* label = qobject_cast<const QLabel*>(control)) {
        return {designed.topLeft(), QSize(label->sizeHint().width(), designed.height())};
    }
    return designed;
}

// The controls that Tab visits, in the order it visits them.
inline QList<QWidget*> TabOrder(QWidget* window) {
    QList<QWidget*> order;
    for (QWidget* widget = window->nextInFocusChain(); widget && widget != window;
         widget = widget->nextInFocusChain()) {
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() &&
            widget->isVisibleTo(window)) {
            order.append(widget);
        }
    }
    return order;
}

inline QList<QWidget*> Controls(const QWidget* window, const QStringList& names) {
    QList<QWidget*> controls;
    for (const QString& name : names) controls.append(Control<QWidget>(window, name));
    return controls;
}

inline QRect IndicatorRect(const QCheckBox* box) {
    QStyleOptionButton option;
    option.initFrom(box);
    option.text = box->text();
    return box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
}

// A user ticks a box on its square, not on its caption.
inline void ClickIndicator(QCheckBox* box) {
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, IndicatorRect(box).center());
}

// Types like a user, one key press per character, whatever the character.
inline void TypeText(QWidget* widget, const QString& text) {
    for (const QChar character : text) {
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(character),
                            Qt::NoModifier);
    }
}

// Where a window of this frame size stands when centred on all monitors taken together.
inline QPoint CentredOnDesktop(const QSize& frame) {
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    return {desktop.x() + (desktop.width() - frame.width()) / 2,
            desktop.y() + (desktop.height() - frame.height()) / 2};
}

inline QList<const QWidget*> VisibleWindows() {
    QList<const QWidget*> visible;
    for (const QWidget* window : {static_cast<QWidget*>(Form1), static_cast<QWidget*>(Form2),
                                  static_cast<QWidget*>(Form3)}) {
        if (window->isVisible()) visible.append(window);
    }
    return visible;
}
