/*
 * Starts the program for a form test and supplies the lookups, measurements and simulated input
 * the tests share. For designed layouts, AddDesignRows stores each control as a row and
 * CheckDesignedControl fetches that row, finds the control by name and compares its class, text
 * and geometry through the small helpers. The checks use QtTest macros, which on failure return
 * from the helper and not from the test that called it. Form1 to Form3 are globals, usable here
 * while a TTestProgram lives.
 */
#include "testapp.h"

#include <QFont>
#include <QStyleOptionButton>

// The static is filled on the first construction, before StartProgram runs; taken afterwards, it
// could hold the face chosen at start-up. A QApplication must already exist.
TTestProgram::TTestProgram() {
    // Every test starts from the platform's own font, as the program does, so that start-up
    // choosing the windows' face is tested each time and not just once per process.
    static const QFont platformFont = QApplication::font();
    QApplication::setFont(platformFont);
    StartProgram(application);
}

TResultTexts EmptySheetResult() {
    TResultTexts result;
    result.Sentence = QStringLiteral("Your engine scored 1260 Quib Points!");
    result.Verdict = QStringLiteral("Now pigs can fly!");
    result.ButtonCaption = QStringLiteral("Whoohoo!");
    return result;
}

// The meta-object gives the namespace-qualified name, such as "platform::TLabel", so designs must
// spell it that way. A subclass without Q_OBJECT reports its base class.
QString ClassName(const QWidget* control) {
    return QString::fromLatin1(control->metaObject()->className());
}

QString ShownText(const QWidget* control) {
    if (const auto* label = qobject_cast<const QLabel*>(control)) return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(control)) return button->text();
    if (const auto* edit = qobject_cast<const QLineEdit*>(control)) return edit->text();
    if (const auto* frame = qobject_cast<const QGroupBox*>(control)) return frame->title();
    // Any other control yields a null string, which compares equal to an empty designed text.
    return {};
}

// Label2, designed at (74, 40) and 192 by 16, is expected at 186 by 16 if its caption measures
// 186; position and height stay as designed.
QRect DesignedGeometry(const QWidget* control, const QRect& designed) {
    if (const auto* label = qobject_cast<const QLabel*>(control)) {
        return {designed.topLeft(), QSize(label->sizeHint().width(), designed.height())};
    }
    return designed;
}

// Controls that are not labels pass. The bound is inclusive: a designed 192 with a tolerance of 12
// accepts 180 to 204.
bool MeasuresAsDesigned(const QWidget* control, const QRect& designed, int within) {
    const auto* label = qobject_cast<const QLabel*>(control);
    return !label || qAbs(label->sizeHint().width() - designed.width()) <= within;
}

QList<QWidget*> TabOrder(QWidget* window) {
    QList<QWidget*> order;
    // The focus chain is a ring through the window itself, so coming back to the window ends the
    // walk.
    for (QWidget* widget = window->nextInFocusChain(); widget && widget != window;
         widget = widget->nextInFocusChain()) {
        // Visibility is judged relative to the window, so the order can be read while the window
        // is still hidden.
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() &&
            widget->isVisibleTo(window)) {
            order.append(widget);
        }
    }
    return order;
}

void AddDesignRows(const QList<TDesignedControl>& design) {
    // The column name must match the variable that CheckDesignedControl fetches.
    QTest::addColumn<TDesignedControl>("designed");
    for (const TDesignedControl& control : design) {
        QTest::newRow(qPrintable(control.Name)) << control;
    }
}

void CheckDesignedControl(const QWidget* window) {
    QFETCH(TDesignedControl, designed);
    const auto* control = Control<QWidget>(window, designed.Name);
    QVERIFY2(control, qPrintable(designed.Name));
    // The lookup searches all descendants, so this catches a control nested inside another one.
    QCOMPARE(control->parentWidget(), window);
    QCOMPARE(ClassName(control), designed.ClassName);
    QCOMPARE(ShownText(control), designed.Text);
    QCOMPARE(control->geometry(), DesignedGeometry(control, designed.Designed));
    // The geometry check lets a label take its measured width; this one limits how far that may
    // stray from the design.
    QVERIFY2(MeasuresAsDesigned(control, designed.Designed, designed.Within),
             qPrintable(QString::number(control->width())));
}

void CheckResizableWindow(const QWidget* window, const QString& title, const QSize& size) {
    QCOMPARE(window->windowTitle(), title);
    QCOMPARE(window->size(), size);
    QCOMPARE(window->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    QVERIFY(window->minimumWidth() < size.width() && window->minimumHeight() < size.height());
}

// An unknown name leaves a null entry, so the result keeps the length and order of the names.
QList<QWidget*> Controls(const QWidget* window, const QStringList& names) {
    QList<QWidget*> controls;
    for (const QString& name : names) controls.append(Control<QWidget>(window, name));
    return controls;
}

// initFrom copies the widget's general state but not its caption, which the style may need to lay
// out the parts. The rectangle is in the box's own coordinates, as ClickIndicator requires.
QRect PartOf(const QCheckBox* box, QStyle::SubElement part) {
    QStyleOptionButton option;
    option.initFrom(box);
    option.text = box->text();
    return box->style()->subElementRect(part, &option, box);
}

QRect IndicatorRect(const QCheckBox* box) {
    return PartOf(box, QStyle::SE_CheckBoxIndicator);
}

// The text rectangle may run past the contents it is aligned in, which reveals a caption that is
// too long. In a box 100 wide, a last column of 99 fits and 100 does not.
bool CaptionFits(const QCheckBox* box) {
    const QRect contents = PartOf(box, QStyle::SE_CheckBoxContents);
    const QRect drawn = box->fontMetrics().boundingRect(
        contents, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextShowMnemonic, box->text());
    return drawn.right() < box->width();
}

void ClickIndicator(QCheckBox* box) {
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, IndicatorRect(box).center());
}

// The character travels as the event's text, so no key code is needed for it.
void TypeText(QWidget* widget, const QString& text) {
    for (const QChar character : text) {
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(character),
                            Qt::NoModifier);
    }
}

// Adds the desktop's origin, which is not zero when a monitor lies left of or above the primary
// one. On a 1920 by 1080 desktop at (0, 0), a 330 by 150 frame goes to (795, 465).
QPoint CentredOnDesktop(const QSize& frame) {
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    return {desktop.x() + (desktop.width() - frame.width()) / 2,
            desktop.y() + (desktop.height() - frame.height()) / 2};
}

QRect PlacedFrame(QWidget* window) {
    return QTest::qWaitForWindowExposed(window) ? window->frameGeometry() : QRect();
}

// Listed in the fixed order Form1, Form2, Form3, whatever order they were shown in.
QList<const QWidget*> VisibleWindows() {
    QList<const QWidget*> visible;
    for (const QWidget* window : {static_cast<QWidget*>(Form1), static_cast<QWidget*>(Form2),
                                  static_cast<QWidget*>(Form3)}) {
        if (window->isVisible()) visible.append(window);
    }
    return visible;
}

TEventWatch::TEventWatch(QObject* watched, QEvent::Type type, std::function<void()> react)
    : type_(type), react_(std::move(react)) {
    watched->installEventFilter(this);
}

// The reaction runs before the watched object handles the event; returning false lets the event go
// on to it.
bool TEventWatch::eventFilter(QObject* /*watched*/, QEvent* event) {
    if (event->type() == type_) react_();
    return false;
}
