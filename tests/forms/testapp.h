#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFont>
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
    TTestProgram() {
        // Every test starts from the platform's own font, as the program does, so that start-up
        // choosing the windows' face is tested each time and not just once per process.
        static const QFont platformFont = QApplication::font();
        QApplication::setFont(platformFont);
        StartProgram(application);
    }

    platform::TApplication application;
};

// What the result window shows for an empty questionnaire, for tests that need a result on screen.
inline TResultTexts EmptySheetResult() {
    TResultTexts result;
    result.Sentence = QStringLiteral("Your engine scored 1260 Quib Points!");
    result.Verdict = QStringLiteral("Now pigs can fly!");
    result.ButtonCaption = QStringLiteral("Whoohoo!");
    return result;
}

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

// The windows were laid out for the program's face: a label's caption, measured in it, is as
// wide as designed within a few pixels. Another face or size is off by tens of pixels.
inline bool MeasuresAsDesigned(const QWidget* control, const QRect& designed, int within = 6) {
    const auto* label = qobject_cast<const QLabel*>(control);
    return !label || qAbs(label->sizeHint().width() - designed.width()) <= within;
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
inline void AddDesignRows(const QList<TDesignedControl>& design) {
    QTest::addColumn<TDesignedControl>("designed");
    for (const TDesignedControl& control : design) {
        QTest::newRow(qPrintable(control.Name)) << control;
    }
}

// The row's control stands as designed: it is a child of the window of the designed class, shows
// the designed text and stands where it was designed. A caller that checks more stops on a failure
// here with `if (QTest::currentTestFailed()) return;`.
inline void CheckDesignedControl(const QWidget* window) {
    QFETCH(TDesignedControl, designed);
    const auto* control = Control<QWidget>(window, designed.Name);
    QVERIFY2(control, qPrintable(designed.Name));
    QCOMPARE(control->parentWidget(), window);
    QCOMPARE(ClassName(control), designed.ClassName);
    QCOMPARE(ShownText(control), designed.Text);
    QCOMPARE(control->geometry(), DesignedGeometry(control, designed.Designed));
    QVERIFY2(MeasuresAsDesigned(control, designed.Designed, designed.Within),
             qPrintable(QString::number(control->width())));
}

// A window the user may resize: it has its designed title and size, grows without limit and
// shrinks below its designed size.
inline void CheckResizableWindow(const QWidget* window, const QString& title, const QSize& size) {
    QCOMPARE(window->windowTitle(), title);
    QCOMPARE(window->size(), size);
    QCOMPARE(window->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    QVERIFY(window->minimumWidth() < size.width() && window->minimumHeight() < size.height());
}

inline QList<QWidget*> Controls(const QWidget* window, const QStringList& names) {
    QList<QWidget*> controls;
    for (const QString& name : names) controls.append(Control<QWidget>(window, name));
    return controls;
}

// Where the box's style puts one of its parts: its square or its caption.
inline QRect PartOf(const QCheckBox* box, QStyle::SubElement part) {
    QStyleOptionButton option;
    option.initFrom(box);
    option.text = box->text();
    return box->style()->subElementRect(part, &option, box);
}

inline QRect IndicatorRect(const QCheckBox* box) {
    return PartOf(box, QStyle::SE_CheckBoxIndicator);
}

// Whether the box's caption, drawn where the style draws it, ends inside the box.
inline bool CaptionFits(const QCheckBox* box) {
    const QRect contents = PartOf(box, QStyle::SE_CheckBoxContents);
    const QRect drawn = box->fontMetrics().boundingRect(
        contents, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextShowMnemonic, box->text());
    return drawn.right() < box->width();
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

// A shown window's frame as the window system placed it, read once the window system has told
// Qt: Qt 6.8's offscreen platform first reports the window where it was made, then where it is.
inline QRect PlacedFrame(QWidget* window) {
    return QTest::qWaitForWindowExposed(window) ? window->frameGeometry() : QRect();
}

inline QList<const QWidget*> VisibleWindows() {
    QList<const QWidget*> visible;
    for (const QWidget* window : {static_cast<QWidget*>(Form1), static_cast<QWidget*>(Form2),
                                  static_cast<QWidget*>(Form3)}) {
        if (window->isVisible()) visible.append(window);
    }
    return visible;
}

// Calls `react` whenever `watched` receives an event of type `type`, while the watch lives.
class TEventWatch : public QObject {
public:
    TEventWatch(QObject* watched, QEvent::Type type, std::function<void()> react)
        : type_(type), react_(std::move(react)) {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == type_) react_();
        return false;
    }

private:
    QEvent::Type type_;
    std::function<void()> react_;
};
