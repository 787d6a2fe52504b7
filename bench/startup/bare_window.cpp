// The least a Qt Widgets program can do to show a window like the intro: the yardstick for the
// program's start-up time and memory.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare window"));
    window.setFixedSize(434, 114);
    QLabel line1(QStringLiteral("First line of text, about as long as the intro's first one."),
                 &window);
    line1.setGeometry(24, 8, 392, 16);
    QLabel line2(QStringLiteral("Second line of text, about as long as the intro's second one."),
                 &window);
    line2.setGeometry(8, 32, 421, 16);
    QLabel line3(QStringLiteral("Third line of text, about as long as the third one."), &window);
    line3.setGeometry(40, 56, 349, 16);
    QPushButton button(QStringLiteral("A button"), &window);
    button.setGeometry(152, 80, 123, 25);
    window.show();
    return QApplication::exec();
}
