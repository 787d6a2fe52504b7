#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QtTest>

#include "expected/statements.h"
#include "testapp.h"

// The questionnaire as designed, for its own test and the HiDPI test.
inline TWindowDesign QuestionnaireDesign() {
    return {QStringLiteral("Lousy but vital informations"),
            QSize(376, 606),
            {
                {"Label1", "platform::TLabel", QRect(8, 15, 165, 16),
                 "Engine Name (incl. version #) : "},
                {"Label2", "platform::TLabel", QRect(8, 43, 162, 16),
                 "Engine's Elo (don't be cocky!) :"},
                {"Edit1", "platform::TEdit", QRect(200, 8, 168, 23), ""},
                {"Edit2", "platform::TEdit", QRect(200, 36, 168, 23), ""},
                {"RadioGroup1", "QGroupBox", QRect(8, 72, 360, 384),
                 "Now check these boxes if your engine :"},
                {"RadioGroup2", "QGroupBox", QRect(7, 456, 361, 104),
                 "Last but not least, does your program supports :"},
                {"Button1", "QPushButton", QRect(112, 568, 160, 25), "Done! lousy me, now!"},
            }};
}

// The boxes as each frame shows them, top to bottom.
inline const QList<int> kFirstFrameBoxes = {1,  2,  3,  4,  5,  6,  7,  8,  9,  14, 15, 16,
                                            17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28};
inline const QList<int> kSecondFrameBoxes = {10, 11, 12, 13, 29};

// Each check box as the rows of a data-driven test: its number, its frame, the frame's client area
// and the box's row in it.
inline void AddBoxRows() {
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("frame");
    QTest::addColumn<QRect>("client");
    QTest::addColumn<QRect>("designed");
    const auto addFrame = [](const QList<int>& boxes, const char* frame, const QRect& client,
                             int width, int shortRows) {
        int top = 6;
        for (int row = 0; row < boxes.size(); ++row) {
            const int height = row < shortRows ? 14 : 15;
            QTest::addRow("CheckBox%d", boxes[row])
                << boxes[row] << frame << client << QRect(6, top, width, height);
            top += height;
        }
    };
    addFrame(kFirstFrameBoxes, "RadioGroup1", QRect(2, 16, 356, 366), 344, 6);
    addFrame(kSecondFrameBoxes, "RadioGroup2", QRect(2, 16, 357, 86), 345, 1);
}

// The row's box stands in its row of its frame, unticked, showing its whole statement.
inline void CheckDesignedBox() {
    QFETCH(int, number);
    QFETCH(QString, frame);
    QFETCH(QRect, client);
    QFETCH(QRect, designed);
    const auto* box = Control<QCheckBox>(Form2, QStringLiteral("CheckBox%1").arg(number));
    QVERIFY(box);
    // The rows are placed in the frame's client area, below its title and inside its edges.
    QCOMPARE(box->parentWidget()->parentWidget(), Control<QGroupBox>(Form2, frame));
    QCOMPARE(box->parentWidget()->geometry(), client);
    QCOMPARE(box->geometry(), designed);
    QCOMPARE(ClassName(box), QStringLiteral("platform::TCheckBox"));
    const std::string_view statement = expected::Statement(number).Text;
    QCOMPARE(box->text(),
             QString::fromUtf8(statement.data(), static_cast<qsizetype>(statement.size())));
    QVERIFY(!box->isChecked());
    QVERIFY(!box->isTristate());
    // Nothing of the statement or its square is cut off by the row.
    QVERIFY2(CaptionFits(box), qPrintable(box->text()));
    QVERIFY(box->rect().contains(IndicatorRect(box)));
}
