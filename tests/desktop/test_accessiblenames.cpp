// What a screen reader hears in the main window's header and footer and in
// the directory, read through the toolkit's accessibility interfaces.

#include "windowcatalogue.h"

#include "fakeplatform.h"
#include "maincontrols.h"
#include "app/frmMain.h"
#include "round/roundtiming.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QWidget>
#include <QtTest>

// Opens real windows by name, finds controls by object name and compares what the accessibility
// interfaces say with the Dutch texts expected. The platform fakes and the window catalogue are
// made once and shared by all tests, so a test that changes a window's state has to put it back.
// The functions ending in _data supply the rows for the test of the same name.
class AccessibleNamesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::FakePlatform> fakes;
    // Declared after fakes, so it is also destroyed first if cleanupTestCase does not run.
    std::unique_ptr<WindowCatalogue> catalogue;

    // Without an accessibility interface the answer is an empty text, which then fails against any
    // expected name instead of crashing.
    static QString spoken(QWidget *widget, QAccessible::Text text)
    {
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
        return face ? face->text(text) : QString();
    }

private slots:
    void initTestCase()
    {
        // The fakes must be in place before the catalogue is made.
        fakes = std::make_unique<testsupport::FakePlatform>();
        catalogue = std::make_unique<WindowCatalogue>();
    }
    void cleanupTestCase()
    {
        // Taken down in reverse order, so the fakes outlive the catalogue.
        catalogue.reset();
        fakes.reset();
    }

    // (window, control) -> the name a screen reader says for it.
    void controlsAreNamedByTheirLabels_data()
    {
        // Every row below must stream its values in this order: window, control, name.
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        const QList<QPair<QString, QString>> header = {
            {"txtRondeNR", "Ronde"},           {"txtNetvoerderCall", "Netvoerder call"},
            {"txtNetvoerderNaam", "Netvoerder naam"}, {"txtDatum", "Datum"},
            {"txtGroepsCall", "Zender Call"},  {"txtLocatie", "Locatie"},
            {"txtFrequentie", "Frequentie"},   {"txtGridHome", "Grid"},
            {"txtBand", "Band"},               {"ProgressBar1", "Voortgang geplande tijd"}};
        // The row's label holds window and control, so a failure shows up as, for instance,
        // "frmMain txtDatum".
        for (const auto &[control, name] : header)
            QTest::addRow("frmMain %s", qPrintable(control)) << "frmMain" << control << name;
        // The copy buttons are included because their spoken name has to say what is copied.
        const QList<QPair<QString, QString>> directory = {
            {"txtFields_0", "Call"},     {"txtFields_1", "Naam"},     {"txtFields_2", "Adres"},
            {"txtFields_3", "Postcode"}, {"txtFields_4", "Qth"},      {"txtFields_5", "Grid"},
            {"txtFields_6", "Land"},     {"txtFields_7", "Telefoon"}, {"txtFields_8", "E-mailadres"},
            {"txtFields_9", "Bijzonderheden"}, {"Command2", "Call kopiëren"}, {"Command3", "E-mailadres kopiëren"}};
        for (const auto &[control, name] : directory)
            QTest::addRow("frmAmateur %s", qPrintable(control)) << "frmAmateur" << control << name;
    }
    void controlsAreNamedByTheirLabels()
    {
        QFETCH(QString, window);
        QFETCH(QString, control);
        QFETCH(QString, name);
        // The window name comes from the data row, so one test body serves both windows.
        QWidget *shown = catalogue->open(window);
        auto *widget = shown->findChild<QWidget *>(control);
        // Stops here when the control is missing, so a renamed control is not mistaken for one
        // without a name.
        QVERIFY(widget);
        QCOMPARE(spoken(widget, QAccessible::Name), name);
    }

    // The nine header boxes are told apart: no two share a name.
    void theHeaderBoxesHaveNineDifferentNames()
    {
        QWidget *shown = catalogue->open("frmMain");
        QSet<QString> names;
        // Collects the names in a set, where two boxes with the same name would leave fewer than
        // nine.
        for (const char *box : {"txtRondeNR", "txtNetvoerderCall", "txtNetvoerderNaam", "txtDatum", "txtGroepsCall",
                                "txtLocatie", "txtFrequentie", "txtGridHome", "txtBand"})
            names.insert(spoken(shown->findChild<QWidget *>(box), QAccessible::Name));
        QCOMPARE(names.size(), 9);
        // Needed beside the count: one box without a name would still give nine different values.
        QVERIFY(!names.contains(QString()));
    }

    // (control of row 3) -> its column and row, as a screen reader says them.
    void everySheetBoxSaysItsColumnAndRow_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        // Object names count rows from 0 and the spoken names from 1, so Text1_2 is "Call, rij 3".
        // The last entries go beyond row 3 to the first and the last row, 0 and 29, where a
        // counting mistake would show.
        const QList<QPair<QString, QString>> row3 = {
            {"Text1_2", "Call, rij 3"},    {"Text2_2", "Naam, rij 3"},   {"Text3_2", "QTH, rij 3"},
            {"Text4_2", "Onderwerp, rij 3"}, {"Text5_2", "Afstand, rij 3"}, {"cmdBeurt_2", "Beurt, rij 3"},
            {"Check1_2", "Weg, rij 3"},    {"Check2_2", "Luisteren, rij 3"}, {"Text1_0", "Call, rij 1"},
            {"cmdBeurt_29", "Beurt, rij 30"}, {"Check2_29", "Luisteren, rij 30"}};
        for (const auto &[control, name] : row3)
            QTest::addRow("%s", qPrintable(control)) << control << name;
    }
    void everySheetBoxSaysItsColumnAndRow()
    {
        QFETCH(QString, control);
        QFETCH(QString, name);
        QWidget *widget = catalogue->open("frmMain")->findChild<QWidget *>(control);
        // A wrong index in the object name fails here, before any name is compared.
        QVERIFY(widget);
        QCOMPARE(spoken(widget, QAccessible::Name), name);
    }

    // No two of the 240 boxes and buttons of the sheet sound alike.
    void theSheetsControlsAllSoundDifferent()
    {
        QWidget *shown = catalogue->open("frmMain");
        QSet<QString> names;
        // Eight kinds of control in 30 rows give 8 x 30 = 240 names; the object name is built as
        // kind and row, for example cmdBeurt_29.
        for (const char *kind : {"Text1", "Text2", "Text3", "Text4", "Text5", "cmdBeurt", "Check1", "Check2"})
            for (int row = 0; row < 30; ++row)
                names.insert(spoken(shown->findChild<QWidget *>(QStringLiteral("%1_%2").arg(kind).arg(row)),
                                    QAccessible::Name));
        // A single pair that sounds alike would bring the set down to 239.
        QCOMPARE(names.size(), 240);
        // The long heading stays with its box as its description.
        QCOMPARE(spoken(shown->findChild<QWidget *>("Text4_0"), QAccessible::Description),
                 QStringLiteral("Gespreks onderwerp / opmerking"));
    }

    // Pausing is said in words, not only by the red timer line.
    void thePausedStateIsSaidInWords()
    {
        // The cast to the real class is needed to reach timing(), which a plain QWidget does not
        // have.
        auto *w = qobject_cast<app::frmMain *>(catalogue->open("frmMain"));
        QVERIFY(w);
        auto *bar = w->findChild<QWidget *>("ProgressBar1");
        // Brings the timer to paused from either state. When it runs, one click pauses it; when it
        // does not, the first click starts it and the second pauses it. Both ways end with a click
        // that pauses, so the description tested next comes from a real pause.
        if (w->timing().running())
            w->timing().barClicked();
        else {
            w->timing().barClicked();
            w->timing().barClicked();
        }
        QVERIFY(!w->timing().running());
        // Only the start is compared, since more text follows the words about the pause.
        QVERIFY2(spoken(bar, QAccessible::Description).startsWith("Tijd gepauzeerd. "),
                 qPrintable(spoken(bar, QAccessible::Description)));
        // The same click resumes, and the description must go back to the planned time without any
        // mention of the pause.
        w->timing().barClicked();
        QVERIFY(w->timing().running());
        QVERIFY(!spoken(bar, QAccessible::Description).contains("gepauzeerd"));
        QVERIFY(spoken(bar, QAccessible::Description).contains("geplande rondetijd"));
        // A new round begun while paused counts, and says so.
        w->timing().barClicked();
        // Starts a round directly from the paused state, without a click to resume, so this path
        // has to clear the paused words by itself.
        w->timing().startRound();
        QVERIFY(!spoken(bar, QAccessible::Description).contains("gepauzeerd"));
        // The label must be back in the normal text colour, so that colour and words tell the same
        // story.
        QCOMPARE(testsupport::mainLabel(*w, "Label5")->palette().color(QPalette::WindowText),
                 QApplication::palette().color(QPalette::ButtonText));
        w->timing().barClicked();   // left as found: not counting
    }

    // The progress bar says what it measures and that a click pauses it.
    void theProgressBarSaysWhatItShows()
    {
        QWidget *shown = catalogue->open("frmMain");
        const QString description = spoken(shown->findChild<QWidget *>("ProgressBar1"), QAccessible::Description);
        // Both parts are required, what is measured and what a click does; the full description is
        // printed when either is missing.
        QVERIFY2(description.contains("geplande rondetijd") && description.contains("pauzeren"), qPrintable(description));
    }
};

// Real widgets need a QApplication, which this macro sets up.
QTEST_MAIN(AccessibleNamesTest)
#include "test_accessiblenames.moc"
