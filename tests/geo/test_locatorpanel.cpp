/*
 * Checks the labels of a LocatorPanel after calculate() and the texts behind them: degrees,
 * minutes and seconds, with the decimal value in brackets. Index 0 is the home station and index 1
 * the other one. calculate() either renews the coordinates and the distance together and returns
 * true, or returns false and leaves them as they were. The decimal separator follows the default
 * locale, which the whole process shares, so init() sets it afresh before each test.
 */
#include "geo/coordinatetext.h"
#include "geo/locator.h"
#include "geo/locatorpanel.h"

#include <QLocale>
#include <QtTest>

using namespace geo;

class LocatorPanelTest : public QObject {
    Q_OBJECT

    static LocatorPanel calculated(const QString &home, const QString &station)
    {
        LocatorPanel panel;
        panel.txtLoc[0] = home;
        panel.txtLoc[1] = station;
        panel.calculate();
        return panel;
    }

private slots:
    // separatorFollowsLocale() leaves the Dutch locale set; without this reset the tests after it
    // would get a comma where they expect a dot.
    void init() { QLocale::setDefault(QLocale::c()); }
    void cleanupTestCase() { QLocale::setDefault(QLocale::system()); }

    void coordinateTexts_data()
    {
        QTest::addColumn<QString>("locator");
        QTest::addColumn<QString>("latitude");
        QTest::addColumn<QString>("longitude");
        QTest::newRow("JO32cd") << "JO32cd" << "052:08:45 (52.14583)" << "006:12:30 (6.20833)";
        // Degrees are rounded down, and minutes and seconds count up from there: -0.125 is -1 plus
        // 0.875, and 0.875 degree is 52:30. Filling to three characters puts the zero before the
        // sign, which gives 0-1.
        QTest::newRow("small negative longitude") << "IO91wm" << "051:31:15 (51.52083)" << "0-1:52:30 (-.125)";
        QTest::newRow("two-digit negative") << "FN31pr" << "041:43:45 (41.72917)" << "-73:17:30 (-72.70833)";
        QTest::newRow("three-digit negative") << "BL11bh" << "021:18:45 (21.3125)" << "-158:07:30 (-157.875)";
        QTest::newRow("south and west") << "GF15vc" << "-35:06:15 (-34.89583)" << "-57:47:30 (-56.20833)";
        QTest::newRow("just south of the equator") << "JI09aa" << "0-1:01:15 (-.97917)" << "000:02:30 (.04167)";
    }
    void coordinateTexts()
    {
        QFETCH(QString, locator);
        QFETCH(QString, latitude);
        QFETCH(QString, longitude);
        const GeoPoint point = LocatorToLatLong(locator);
        QCOMPARE(coordinateText(point.latitude), latitude);
        QCOMPARE(coordinateText(point.longitude), longitude);
    }

    void degreeText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << "000:00:00";
        QTest::newRow("small negative") << -0.125 << "0-1:52:30";
        QTest::newRow("minus nine") << -8.5 << "0-9:30:00";
        QTest::newRow("minus ten unfilled") << -9.75 << "-10:15:00";
        QTest::newRow("minus 73 unfilled") << -73.0 << "-73:00:00";
        QTest::newRow("three digits negative") << -123.5 << "-124:30:00";
        QTest::newRow("three digits") << 123.5 << "123:30:00";
        // Seconds are cut, not rounded, so 59.9 shows as 59.
        QTest::newRow("seconds cut off") << 6.0 + 59.9 / 3600 << "006:00:59";
        // Cutting alone would turn this value into 051:59:59. Centres of subsquares fall on whole
        // seconds, such as 3.5/24 degree = 525 seconds = 8:45, so a tiny rounding error downwards
        // must not cost a second.
        QTest::newRow("a hair below a whole degree") << 52.0 - 1e-12 << "052:00:00";
    }
    void degreeText()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        // The slot has the same name and hides the function, so the namespace is needed here.
        QCOMPARE(geo::degreeText(value), text);
    }

    void decimalText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("rounded to five") << 1.234567 << "1.23457";
        // There are at most five decimals. Trailing zeros and a lone zero before the separator are
        // dropped, but the separator stays, so 100 ends in one and 0 is nothing else.
        QTest::newRow("whole number keeps the separator") << 100.0 << "100.";
        QTest::newRow("no leading zero") << 0.5 << ".5";
        QTest::newRow("negative, no leading zero") << -0.125 << "-.125";
        QTest::newRow("zero") << 0.0 << ".";
        // A value that rounds to zero loses its sign as well.
        QTest::newRow("rounds away to zero") << -0.000001 << ".";
        QTest::newRow("three digits") << -179.958333333 << "-179.95833";
    }
    void decimalText()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(geo::decimalText(value), text);
    }

    void separatorFollowsLocale()
    {
        QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands));
        const LocatorPanel panel = calculated("JO32cd", "IO91wm");
        QCOMPARE(panel.labLat[0], QStringLiteral("052:08:45 (52,14583)"));
        QCOMPARE(panel.labLong[1], QStringLiteral("0-1:52:30 (-,125)"));
        QCOMPARE(panel.labDistance, QStringLiteral("442"));
    }

    void startsEmpty()
    {
        const LocatorPanel panel;
        for (int i = 0; i < 2; ++i) {
            QVERIFY(panel.txtLoc[i].isEmpty());
            QVERIFY(panel.labLat[i].isEmpty());
            QVERIFY(panel.labLong[i].isEmpty());
        }
        QVERIFY(panel.labDistance.isEmpty());
    }

    void resultRewritesEveryLabel()
    {
        LocatorPanel panel;
        panel.txtLoc[0] = QStringLiteral("jo32CD");
        panel.txtLoc[1] = QStringLiteral("JO22xx");
        QVERIFY(panel.calculate());
        QCOMPARE(panel.labLat[0], QStringLiteral("052:08:45 (52.14583)"));
        QCOMPARE(panel.labLong[0], QStringLiteral("006:12:30 (6.20833)"));
        QCOMPARE(panel.labDistance, QStringLiteral("95"));

        panel.txtLoc[1] = QStringLiteral("IO91wm");
        QVERIFY(panel.calculate());
        QCOMPARE(panel.labLat[1], QStringLiteral("051:31:15 (51.52083)"));
        QCOMPARE(panel.labLong[1], QStringLiteral("0-1:52:30 (-.125)"));
        QCOMPARE(panel.labDistance, QStringLiteral("442"));
        // calculate() accepts mixed case but leaves the typed text as it is.
        QCOMPARE(panel.txtLoc[0], QStringLiteral("jo32CD"));
    }

    void noResultChangesNothing_data()
    {
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("station");
        // The valid side differs from the first calculation, IO91wm instead of JO32cd or JO22xx,
        // so a label written before the other side is checked would show up as a change.
        QTest::newRow("station invalid") << "IO91wm" << "JO32c";
        QTest::newRow("station empty") << "IO91wm" << "";
        QTest::newRow("station with leading blank") << "IO91wm" << " JO22xx";
        QTest::newRow("station in field S") << "IO91wm" << "SO32cd";
        QTest::newRow("home invalid") << "JO3" << "IO91wm";
        QTest::newRow("home empty") << "" << "IO91wm";
    }
    void noResultChangesNothing()
    {
        QFETCH(QString, home);
        QFETCH(QString, station);
        LocatorPanel panel = calculated("JO32cd", "JO22xx");
        const LocatorPanel before = panel;

        panel.txtLoc[0] = home;
        panel.txtLoc[1] = station;
        QVERIFY(!panel.calculate());
        QCOMPARE(panel.labLat, before.labLat);
        QCOMPARE(panel.labLong, before.labLong);
        QCOMPARE(panel.labDistance, QStringLiteral("95"));
        QCOMPARE(panel.txtLoc[0], home);
        QCOMPARE(panel.txtLoc[1], station);
    }

    void noResultOnFreshPanelLeavesLabelsEmpty()
    {
        // JO32 is too short to be valid, and the valid home side must not fill its own labels
        // either.
        const LocatorPanel panel = calculated("JO32cd", "JO32");
        QVERIFY(panel.labLat[0].isEmpty());
        QVERIFY(panel.labLong[0].isEmpty());
        QVERIFY(panel.labDistance.isEmpty());
    }
};

QTEST_GUILESS_MAIN(LocatorPanelTest)
#include "test_locatorpanel.moc"
