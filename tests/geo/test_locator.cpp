/*
 * Checks the path from a locator text to the distance shown: validity, the centre of the
 * subsquare, the angle from its cosine, the kilometres and the rounded text. Expected centres are
 * written as sums from the south-west corner of the square, so a wrong step in field, square or
 * subsquare shows up. Long distances are compared with a second formula fed with such hand-written
 * centres, so the decoding and the distance code do not check themselves.
 */
#include "geo/locator.h"

#include <QtTest>
#include <cmath>

using namespace geo;

namespace {

// Great-circle angle by the haversine formula, worked out apart from the
// program's own cosine formula, at the same 111.2 km per degree.
double haversineKm(double lat0, double lon0, double lat1, double lon1)
{
    const double rad = M_PI / 180.0;
    const double dLat = (lat1 - lat0) * rad;
    const double dLon = (lon1 - lon0) * rad;
    // h is the squared sine of half the angle. This form stays accurate for close points, where
    // the cosine is nearly 1 and loses digits.
    const double h = std::pow(std::sin(dLat / 2), 2)
                   + std::cos(lat0 * rad) * std::cos(lat1 * rad) * std::pow(std::sin(dLon / 2), 2);
    // asin gives half the angle in radians; doubling it and dividing by rad gives the whole angle
    // in degrees.
    return 2.0 * std::asin(std::sqrt(h)) / rad * 111.2;
}

double distanceBetween(const QString &a, const QString &b)
{
    return DistanceKm(LocatorToLatLong(a), LocatorToLatLong(b));
}

} // namespace

class LocatorTest : public QObject {
    Q_OBJECT

private slots:
    void validity_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("normal form") << "JO32cd" << true;
        QTest::newRow("all upper") << "JO32CD" << true;
        QTest::newRow("all lower") << "jo32cd" << true;
        QTest::newRow("mixed") << "jO32Cd" << true;
        // Only the first six characters count, so digits or a blank after them do no harm.
        QTest::newRow("eight characters") << "JO32cd12" << true;
        QTest::newRow("trailing blank after six") << "JO32cd " << true;
        QTest::newRow("lowest") << "AA00aa" << true;
        QTest::newRow("highest") << "RR99xx" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("five characters") << "JO32c" << false;
        QTest::newRow("four characters") << "JO32" << false;
        QTest::newRow("leading blank") << " JO32cd" << false;
        QTest::newRow("blank inside") << "JO32 cd" << false;
        QTest::newRow("digits first") << "32JOcd" << false;
        QTest::newRow("letters and digits swapped") << "JOcd32" << false;
        QTest::newRow("letter as square") << "JO3Acd" << false;
        // Fields run from A to R and subsquares from A to X, so X is refused in the first pair but
        // accepted in the last, as in RR99xx.
        QTest::newRow("longitude field S") << "SO32cd" << false;
        QTest::newRow("latitude field S") << "JS32cd" << false;
        QTest::newRow("latitude field Y") << "JY32cd" << false;
        QTest::newRow("fields X") << "XX32cd" << false;
        QTest::newRow("subsquare Y") << "JO32yd" << false;
        QTest::newRow("subsquare Z") << "JO32cz" << false;
        // In ASCII @ and [ sit right beside A to Z, and / and : right beside 0 to 9, so these rows
        // catch bounds that are too wide.
        QTest::newRow("sign before A") << "JO32@d" << false;
        QTest::newRow("sign after Z") << "JO32c[" << false;
        QTest::newRow("sign before 0") << "JO/2cd" << false;
        QTest::newRow("sign after 9") << "JO3:cd" << false;
        // Upper-casing a dotless i yields a plain I, and Unicode counts the fullwidth 3 as a
        // digit, so a check leaning on case conversion or QChar::isDigit alone would accept these.
        QTest::newRow("dotless i") << QString::fromUtf8("\u0131O32cd") << false;
        QTest::newRow("fullwidth digit") << QString::fromUtf8("JO\uFF132cd") << false;
    }
    void validity()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(IsValidLocator(text), valid);
    }

    void centreOfSubsquare_data()
    {
        QTest::addColumn<QString>("locator");
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        // Longitude: J is number 9, so 9 * 20 - 180 = 0, square 3 adds 3 * 2 = 6, and the centre
        // of subsquare c, number 2, adds 2.5/12. Latitude: O gives 14 * 10 - 90 = 50, square 2
        // adds 2, and d adds 3.5/24.
        QTest::newRow("JO32cd") << "JO32cd" << 52.0 + 3.5 / 24 << 6.0 + 2.5 / 12;
        QTest::newRow("jo32CD") << "jo32CD" << 52.0 + 3.5 / 24 << 6.0 + 2.5 / 12;
        QTest::newRow("eight characters") << "JO32cd12" << 52.0 + 3.5 / 24 << 6.0 + 2.5 / 12;
        QTest::newRow("IO91wm") << "IO91wm" << 51.0 + 12.5 / 24 << -2.0 + 22.5 / 12;
        QTest::newRow("south-west corner") << "AA00aa" << -90.0 + 0.5 / 24 << -180.0 + 0.5 / 12;
        QTest::newRow("north-east corner") << "RR99xx" << 89.0 + 23.5 / 24 << 178.0 + 23.5 / 12;
        // South and west of zero the offsets still count north and east from the corner: -58 +
        // 21.5/12 is -56.208, not -59.792.
        QTest::newRow("south and west") << "GF15vc" << -35.0 + 2.5 / 24 << -58.0 + 21.5 / 12;
    }
    void centreOfSubsquare()
    {
        QFETCH(QString, locator);
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        const GeoPoint point = LocatorToLatLong(locator);
        QVERIFY(std::abs(point.latitude - latitude) < 1e-9);
        QVERIFY(std::abs(point.longitude - longitude) < 1e-9);
    }

    void arcCos_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("degrees");
        QTest::newRow("one") << 1.0 << 0.0;
        // Rounding can push a computed cosine just past 1 or -1. std::acos gives NaN there, and as
        // a comparison with NaN is false, the check below would fail.
        QTest::newRow("just past one") << 1.0 + 1e-15 << 0.0;
        QTest::newRow("half") << 0.5 << 60.0;
        QTest::newRow("zero") << 0.0 << 90.0;
        QTest::newRow("minus half") << -0.5 << 120.0;
        QTest::newRow("minus one") << -1.0 << 180.0;
        QTest::newRow("just past minus one") << -1.0 - 1e-15 << 180.0;
    }
    void arcCos()
    {
        QFETCH(double, x);
        QFETCH(double, degrees);
        QVERIFY2(std::abs(ArcCos(x) - degrees) < 1e-9, qPrintable(QString::number(ArcCos(x), 'g', 17)));
    }

    void knownDistances_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<double>("km");
        QTest::addColumn<QString>("shown");
        // The text is the rounded kilometres plus one, so even no distance shows as 1, and 94.19
        // becomes 94 and then 95.
        QTest::newRow("same subsquare") << "JO32cd" << "JO32cd" << 0.0 << "1";
        QTest::newRow("JO22xx") << "JO32cd" << "JO22xx" << 94.19 << "95";
        QTest::newRow("IO91wm") << "JO32cd" << "IO91wm" << 440.57 << "442";
        QTest::newRow("next subsquare north") << "JO32cd" << "JO32ce" << 4.63 << "6";
        QTest::newRow("letter case") << "jo32CD" << "JO32ce" << 4.63 << "6";
        // The far point lies at latitude -52.14583 and longitude 6.20833 - 180 = -173.79167, so
        // the angle is 180 degrees and its cosine sits at -1, the edge of the range of ArcCos.
        QTest::newRow("antipodes") << "JO32cd" << "AD37cu" << 180 * 111.2 << "20017";
    }
    void knownDistances()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(double, km);
        QFETCH(QString, shown);
        const double distance = distanceBetween(a, b);
        // The table gives most distances to two decimals, hence a margin of half a hundredth.
        QVERIFY2(std::abs(distance - km) < 0.005, qPrintable(QString::number(distance, 'f', 4)));
        QCOMPARE(shownDistance(distance), shown);
        QCOMPARE(distanceBetween(b, a), distance);
    }

    // Every quadrant and a pair across the date line, against the haversine
    // distance of the hand-worked centres.
    void greatCircle_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<double>("latA");
        QTest::addColumn<double>("lonA");
        QTest::addColumn<double>("latB");
        QTest::addColumn<double>("lonB");
        const double jo32cdLat = 52.0 + 3.5 / 24, jo32cdLon = 6.0 + 2.5 / 12;
        QTest::newRow("north-west") << "JO32cd" << "FN31pr" << jo32cdLat << jo32cdLon
                                    << 41.0 + 17.5 / 24 << -74.0 + 15.5 / 12;
        QTest::newRow("south-west") << "JO32cd" << "GF15vc" << jo32cdLat << jo32cdLon
                                    << -35.0 + 2.5 / 24 << -58.0 + 21.5 / 12;
        QTest::newRow("south-east") << "JO32cd" << "QF56od" << jo32cdLat << jo32cdLon
                                    << -34.0 + 3.5 / 24 << 150.0 + 14.5 / 12;
        QTest::newRow("south-west to south-east") << "GF15vc" << "QF56od"
                                    << -35.0 + 2.5 / 24 << -58.0 + 21.5 / 12
                                    << -34.0 + 3.5 / 24 << 150.0 + 14.5 / 12;
        QTest::newRow("across the date line") << "AL00aa" << "RL90xa"
                                    << 20.0 + 0.5 / 24 << -180.0 + 0.5 / 12
                                    << 20.0 + 0.5 / 24 << 178.0 + 23.5 / 12;
        QTest::newRow("Pacific over the date line") << "BL11bh" << "RH39ue"
                                    << 21.0 + 7.5 / 24 << -158.0 + 1.5 / 12
                                    << -11.0 + 4.5 / 24 << 166.0 + 20.5 / 12;
        QTest::newRow("over the pole") << "JR00aa" << "AR99xx"
                                    << 80.0 + 0.5 / 24 << 0.0 + 0.5 / 12
                                    << 89.0 + 23.5 / 24 << -162.0 + 23.5 / 12;
    }
    void greatCircle()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(double, latA);
        QFETCH(double, lonA);
        QFETCH(double, latB);
        QFETCH(double, lonB);
        const double expected = haversineKm(latA, lonA, latB, lonB);
        const double distance = distanceBetween(a, b);
        QVERIFY2(std::abs(distance - expected) < 1e-6,
                 qPrintable(QStringLiteral("%1 against %2").arg(distance, 0, 'f', 6).arg(expected, 0, 'f', 6)));
        // llround takes halves away from zero while shownDistance takes them to even, so the two
        // agree only as long as no pair lands on an exact half.
        QCOMPARE(shownDistance(distance), QString::number(std::llround(expected) + 1));
    }

    void dateLineIsShort()
    {
        // The longitudes are -179.958 and 179.958, which is 359.917 apart as numbers but 0.083 on
        // the globe. At latitude 20 that is about 8.7 km.
        QVERIFY(distanceBetween("AL00aa", "RL90xa") < 10.0);
    }

    void shownDistanceRounding_data()
    {
        QTest::addColumn<double>("km");
        QTest::addColumn<QString>("shown");
        QTest::newRow("zero") << 0.0 << "1";
        QTest::newRow("below a half") << 4.49 << "5";
        QTest::newRow("above a half") << 4.51 << "6";
        // Halves go to the even neighbour before the one is added: 4.5 becomes 4 and shows 5, 5.5
        // becomes 6 and shows 7, 0.5 becomes 0 and shows 1.
        QTest::newRow("half to even down") << 4.5 << "5";
        QTest::newRow("half to even up") << 5.5 << "7";
        QTest::newRow("a half") << 0.5 << "1";
        QTest::newRow("long way") << 20015.9 << "20017";
    }
    void shownDistanceRounding()
    {
        QFETCH(double, km);
        QFETCH(QString, shown);
        QCOMPARE(shownDistance(km), shown);
    }
};

QTEST_GUILESS_MAIN(LocatorTest)
#include "test_locator.moc"
