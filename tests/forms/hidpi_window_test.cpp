#include <QCheckBox>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QtTest>

#include "intro_design.h"
#include "questionnaire_design.h"
#include "result_design.h"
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
        QTest::addColumn<QSize>("size");
        QTest::addColumn<TDesignedControl>("designed");
        const QList<QPair<QString, TWindowDesign>> windows = {
            {"Form1", IntroDesign()}, {"Form2", QuestionnaireDesign()}, {"Form3", ResultDesign()}};
        for (const auto& [window, design] : windows) {
            for (const TDesignedControl& control : design.Controls) {
                QTest::addRow("%s %s", qPrintable(window), qPrintable(control.Name))
                    << window << design.Size << control;
            }
        }
    }

    void eachWindowKeepsItsLogicalLayout() {
        QFETCH(QString, window);
        QFETCH(QSize, size);
        TTestProgram program;
        // Shown as it is, without a result, so that the result window keeps its designed texts.
        QWidget* shown = Window(window);
        shown->show();
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        QCOMPARE(shown->devicePixelRatio(), 2.0);
        QCOMPARE(shown->windowHandle()->devicePixelRatio(), 2.0);
        QCOMPARE(shown->size(), size);
        CheckDesignedControl(shown);
    }

    void everyStatementStillFitsItsRow_data() { AddBoxRows(); }

    void everyStatementStillFitsItsRow() {
        TTestProgram program;
        Form2->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form2));
        CheckDesignedBox();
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
        const QList<int> sizes = {EXPECTED_WINDOW_ICON_SIZES};
        for (const int size : sizes) {
            if (sizes.contains(2 * size)) QTest::addRow("%d px", size) << size;
        }
    }

    void theIconHasAnImageMadeForTwiceItsSize() {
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
    }
};

QTEST_MAIN(THiDpiWindowTest)
#include "hidpi_window_test.moc"
