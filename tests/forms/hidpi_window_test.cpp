#include <QCheckBox>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QtTest>

#include "core/score.h"
#include "testapp.h"

namespace {

QWidget* Window(const QString& name) {
    if (name == QLatin1String("Form1")) return Form1;
    if (name == QLatin1String("Form2")) return Form2;
    return Form3;
}

void ShowWindow(const QString& name) {
    if (name == QLatin1String("Form3")) {
        Form3->ShowResult(EmptySheetResult());
    } else {
        Window(name)->show();
    }
}

// A drawing made at one logical pixel per pixel and then enlarged is uniform in every 2 x 2
// block of device pixels; one made at the device's resolution is not.
int BlocksFinerThanALogicalPixel(const QImage& image) {
    int blocks = 0;
    for (int y = 0; y + 1 < image.height(); y += 2) {
        for (int x = 0; x + 1 < image.width(); x += 2) {
            const QRgb corner = image.pixel(x, y);
            if (image.pixel(x + 1, y) != corner || image.pixel(x, y + 1) != corner ||
                image.pixel(x + 1, y + 1) != corner) {
                ++blocks;
            }
        }
    }
    return blocks;
}

}  // namespace

// The windows at twice the pixel density: laid out in the same logical pixels, drawn in twice as
// many device pixels, with icon images made for that density.
class THiDpiWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY2(qFuzzyCompare(qApp->devicePixelRatio(), 2.0),
                 "run with QT_SCALE_FACTOR=2 in the environment");
    }

    void eachWindowKeepsItsLogicalLayout_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QRect>("designed");
        QTest::newRow("intro") << "Form1"
                               << "" << QRect(0, 0, 434, 114);
        QTest::newRow("intro's button") << "Form1"
                                        << "Button1" << QRect(152, 80, 123, 25);
        QTest::newRow("questionnaire") << "Form2"
                                       << "" << QRect(0, 0, 376, 606);
        QTest::newRow("name edit") << "Form2"
                                   << "Edit1" << QRect(200, 8, 168, 23);
        QTest::newRow("first frame") << "Form2"
                                     << "RadioGroup1" << QRect(8, 72, 360, 384);
        QTest::newRow("first box") << "Form2"
                                   << "CheckBox1" << QRect(6, 6, 344, 14);
        QTest::newRow("last box of the first frame") << "Form2"
                                                     << "CheckBox28" << QRect(6, 345, 344, 15);
        QTest::newRow("second frame") << "Form2"
                                      << "RadioGroup2" << QRect(7, 456, 361, 104);
        QTest::newRow("last box of the second frame") << "Form2"
                                                      << "CheckBox29" << QRect(6, 65, 345, 15);
        QTest::newRow("questionnaire's button") << "Form2"
                                                << "Button1" << QRect(112, 568, 160, 25);
        QTest::newRow("result") << "Form3"
                                << "" << QRect(0, 0, 326, 122);
        QTest::newRow("result's button") << "Form3"
                                         << "Button1" << QRect(112, 88, 99, 25);
    }

    void eachWindowKeepsItsLogicalLayout() {
        QFETCH(QString, window);
        QFETCH(QString, control);
        QFETCH(QRect, designed);
        TTestProgram program;
        ShowWindow(window);
        QWidget* shown = Window(window);
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        QCOMPARE(shown->devicePixelRatio(), 2.0);
        QCOMPARE(shown->windowHandle()->devicePixelRatio(), 2.0);
        if (control.isEmpty()) {
            QCOMPARE(shown->size(), designed.size());
        } else {
            auto* widget = Control<QWidget>(shown, control);
            QVERIFY(widget);
            QCOMPARE(widget->geometry(), designed);
        }
    }

    void everyStatementStillFitsItsRow() {
        TTestProgram program;
        Form2->show();
        for (int number = 1; number <= score::kStatementCount; ++number) {
            auto* box = Control<QCheckBox>(Form2, QStringLiteral("CheckBox%1").arg(number));
            QVERIFY(box);
            QVERIFY2(CaptionFits(box), qPrintable(box->text()));
            QVERIFY2(box->rect().contains(IndicatorRect(box)), qPrintable(box->text()));
        }
    }

    void aWindowIsDrawnInTwiceItsLogicalPixels_data() {
        QTest::addColumn<QString>("window");
        QTest::newRow("intro") << "Form1";
        QTest::newRow("questionnaire") << "Form2";
        QTest::newRow("result") << "Form3";
    }

    void aWindowIsDrawnInTwiceItsLogicalPixels() {
        QFETCH(QString, window);
        TTestProgram program;
        ShowWindow(window);
        QWidget* shown = Window(window);
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        const QPixmap shot = shown->grab();
        QCOMPARE(shot.devicePixelRatio(), 2.0);
        QCOMPARE(shot.size(), shown->size() * 2);
        QCOMPARE(shot.deviceIndependentSize().toSize(), shown->size());
        const QImage image = shot.toImage();
        QVERIFY2(BlocksFinerThanALogicalPixel(image) > 0, "drawn at one pixel per logical pixel");
    }

    void theIconHasAnImageMadeForTwiceItsSize_data() {
        QTest::addColumn<int>("logical");
        QTest::newRow("16 px") << 16;
        QTest::newRow("32 px") << 32;
    }

    void theIconHasAnImageMadeForTwiceItsSize() {
#ifdef PROJECT1_HAS_ICONS
        QFETCH(int, logical);
        TTestProgram program;
        const QPixmap pixmap = Form1->windowIcon().pixmap(QSize(logical, logical), 2.0);
        QCOMPARE(pixmap.devicePixelRatio(), 2.0);
        QCOMPARE(pixmap.size(), QSize(2 * logical, 2 * logical));
        // The image drawn for that many pixels, not the one for half as many enlarged.
        QImage drawn(QStringLiteral(":/icons/project1-%1.png").arg(2 * logical));
        QVERIFY(!drawn.isNull());
        drawn.setDevicePixelRatio(2.0);
        // Compared as the pixmap stores it, premultiplied, so no rounding stands between them.
        QCOMPARE(pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
                 drawn.convertToFormat(QImage::Format_ARGB32_Premultiplied));
#else
        QSKIP("this build has no icon resources");
#endif
    }
};

QTEST_MAIN(THiDpiWindowTest)
#include "hidpi_window_test.moc"
