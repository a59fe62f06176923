/*
 * Checks three colour functions against tables of expected values: the contrast ratio of two
 * colours, the text colour to use on a given background, and the background to put behind text
 * whose colour is fixed. The last two keep the colour they are offered while it can be read and
 * otherwise fall back to black or white. Each _data method fills the table that the test of the
 * same name runs through, row by row.
 */
#include "platform/contrast.h"

#include <QtTest>

class ContrastTest : public QObject {
    Q_OBJECT

private slots:
    void ratio_data()
    {
        QTest::addColumn<QColor>("a");
        QTest::addColumn<QColor>("b");
        QTest::addColumn<double>("ratio");
        // With luminance 0 for black and 1 for white this is (1 + 0.05) / (0 + 0.05) = 21, the
        // largest ratio there is.
        QTest::newRow("black on white") << QColor(0, 0, 0) << QColor(255, 255, 255) << 21.0;
        QTest::newRow("same colour") << QColor(192, 0, 0) << QColor(192, 0, 0) << 1.0;
        QTest::newRow("order does not matter") << QColor(255, 255, 255) << QColor(0, 0, 0) << 21.0;
        // Red has luminance 0.2126, so the exact ratio is 1.05 / 0.2626 = 3.998, which the
        // tolerance of 0.01 lets pass as 4.0.
        QTest::newRow("red round number on white") << QColor(255, 0, 0) << QColor(255, 255, 255) << 4.0;
        QTest::newRow("red call on the active row") << QColor(192, 0, 0) << QColor(255, 255, 192) << 6.26;
        QTest::newRow("red call on a dark box") << QColor(192, 0, 0) << QColor(20, 22, 24) << 2.80;
    }
    void ratio()
    {
        QFETCH(QColor, a);
        QFETCH(QColor, b);
        QFETCH(double, ratio);
        QVERIFY2(qAbs(platform::contrastRatio(a, b) - ratio) < 0.01,
                 qPrintable(QString::number(platform::contrastRatio(a, b))));
    }

    void readableText_data()
    {
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("preferred");
        QTest::addColumn<QColor>("shown");
        QTest::newRow("light text on a dark box stays") << QColor(20, 22, 24) << QColor(252, 252, 252)
                                                        << QColor(252, 252, 252);
        QTest::newRow("light text on the yellow row turns black")
            << QColor(255, 255, 192) << QColor(252, 252, 252) << QColor(0, 0, 0);
        // The preferred grey is only slightly lighter than the box, a ratio of about 1.2, so it is
        // replaced although it is the lighter of the two.
        QTest::newRow("dark text on a dark box turns white") << QColor(20, 22, 24) << QColor(40, 40, 40)
                                                             << QColor(255, 255, 255);
        QTest::newRow("black on the yellow row stays") << QColor(255, 255, 192) << QColor(0, 0, 0)
                                                       << QColor(0, 0, 0);
    }
    void readableText()
    {
        QFETCH(QColor, background);
        QFETCH(QColor, preferred);
        QFETCH(QColor, shown);
        QCOMPARE(platform::readableTextOn(background, preferred), shown);
    }

    void fixedTextBackground_data()
    {
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("system");
        QTest::addColumn<QColor>("background");
        QTest::newRow("red call in a light palette keeps the system's")
            << QColor(192, 0, 0) << QColor(255, 255, 255) << QColor(255, 255, 255);
        QTest::newRow("red call in a dark palette gets white")
            << QColor(192, 0, 0) << QColor(20, 22, 24) << QColor(255, 255, 255);
        QTest::newRow("blue caption on a dark window gets white")
            << QColor(0, 0, 255) << QColor(32, 35, 38) << QColor(255, 255, 255);
        // Pure red reaches about 3.9 here and the dark background stays, while the darker red two
        // rows up has only 2.80 and gets white. The limit must lie between those two.
        QTest::newRow("red label on a dark window still reads")
            << QColor(255, 0, 0) << QColor(32, 35, 38) << QColor(32, 35, 38);
    }
    void fixedTextBackground()
    {
        QFETCH(QColor, text);
        QFETCH(QColor, system);
        QFETCH(QColor, background);
        QCOMPARE(platform::backgroundForFixedText(text, system), background);
    }
};

// Colour values need no window or screen, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(ContrastTest)
#include "test_contrast.moc"
