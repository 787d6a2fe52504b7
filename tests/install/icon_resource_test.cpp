#include <QImage>
#include <QString>
#include <QTest>

// The window icon is built from these resources, so each must load as a square 32-bit image
// whose rounded corners stay see-through. EXPECTED_ICON_SIZES are the sizes of common.py.
class IconResourceTest : public QObject {
    Q_OBJECT
private slots:
    void eachSizeLoadsAsAlphaImage_data() {
        QTest::addColumn<int>("size");
        for (int size : {EXPECTED_ICON_SIZES}) {
            QTest::addRow("%dpx", size) << size;
        }
    }

    void eachSizeLoadsAsAlphaImage() {
        QFETCH(int, size);
        const QImage image(QStringLiteral(":/icons/project1-%1.png").arg(size));
        QVERIFY2(!image.isNull(), "the resource is missing or no PNG");
        QCOMPARE(image.size(), QSize(size, size));
        QVERIFY(image.hasAlphaChannel());
        QCOMPARE(image.depth(), 32);
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(image.pixel(size / 2, size / 2)), 255);
    }
};

QTEST_GUILESS_MAIN(IconResourceTest)
#include "icon_resource_test.moc"
