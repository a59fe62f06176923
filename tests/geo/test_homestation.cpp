/*
 * Checks what the home station boxes hold after the user leaves them, and the message for an empty
 * grid. The _data slots fill a table, and QtTest runs the slot of the same name once per row. The
 * grid rows go one step further and feed the new text to a LocatorPanel, which tells a text that
 * was merely rearranged from one that gives a distance.
 */
#include "geo/homestation.h"
#include "geo/locatorpanel.h"

#include "fakeplatform.h"

#include <QtTest>

using namespace geo;

class HomeStationTest : public QObject {
    Q_OBJECT

private slots:
    void leavingTheGridBox_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("grid");
        QTest::addColumn<bool>("message");
        QTest::addColumn<bool>("givesDistances");
        QTest::newRow("mixed case") << "jo32CD" << "JO32cd" << false << true;
        QTest::newRow("blanks around") << "  jo32cd  " << "JO32cd" << false << true;
        // The expected text is the first two characters in upper case, the third and fourth, then
        // the last two in lower case. Short input uses characters twice: JO32c gives JO, 32 and
        // 2c, so JO322c, which yields no distance.
        QTest::newRow("five characters overlap") << "JO32c" << "JO322c" << false << false;
        QTest::newRow("three characters overlap") << "JO3" << "JO3o3" << false << false;
        QTest::newRow("eight characters") << "JO32CD12" << "JO3212" << false << false;
        QTest::newRow("one character") << "j" << "Jj" << false << false;
        QTest::newRow("empty") << "" << "" << true << false;
        QTest::newRow("only blanks") << "   " << "" << true << false;
    }
    void leavingTheGridBox()
    {
        QFETCH(QString, typed);
        QFETCH(QString, grid);
        QFETCH(bool, message);
        QFETCH(bool, givesDistances);
        const GridLeave leave = gridOnLeave(typed);
        QCOMPARE(leave.newGridText, grid);
        QCOMPARE(leave.showEmptyGridMessage, message);
        QCOMPARE(normalizeHomeGrid(typed), grid);

        LocatorPanel panel;
        panel.txtLoc[0] = leave.newGridText;
        panel.txtLoc[1] = QStringLiteral("JO22xx");
        QCOMPARE(panel.calculate(), givesDistances);
    }

    void emptyGridMessage()
    {
        // The fake must exist before the call, as the message is read back from it.
        testsupport::FakePlatform fake;
        showEmptyGridMessage();
        QCOMPARE(fake.dialogs.messages.size(), 1);
        QCOMPARE(fake.dialogs.messages.first(),
                 (platform::Message{QStringLiteral("De Grid locactie is nog niet ingevuld!"), QStringLiteral("Vul de Repeater/Netvoerder locatie Grid in"),
                                    platform::MessageIcon::Critical, platform::MessageButtons::Ok}));
    }

    void leavingTheUnitBox_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("unit");
        QTest::newRow("empty") << "" << "Mhz";
        // Only a truly empty box falls back to Mhz; blanks count as text here, unlike in the grid
        // box.
        QTest::newRow("only blanks") << "   " << "   ";
        QTest::newRow("upper case") << "MHZ" << "MHZ";
        QTest::newRow("other unit") << "kHz" << "kHz";
        QTest::newRow("band") << " 2m" << " 2m";
    }
    void leavingTheUnitBox()
    {
        QFETCH(QString, typed);
        QFETCH(QString, unit);
        QCOMPARE(bandOnLeave(typed), unit);
    }
};

QTEST_GUILESS_MAIN(HomeStationTest)
#include "test_homestation.moc"
