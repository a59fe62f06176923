// What a screen reader hears in the main window's header and footer and in
// the directory, read through the toolkit's accessibility interfaces.

#include "windowcatalogue.h"

#include "fakeplatform.h"

#include <QAccessible>
#include <QWidget>
#include <QtTest>

class AccessibleNamesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::FakePlatform> fakes;
    std::unique_ptr<WindowCatalogue> catalogue;

    static QString spoken(QWidget *widget, QAccessible::Text text)
    {
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
        return face ? face->text(text) : QString();
    }

private slots:
    void initTestCase()
    {
        fakes = std::make_unique<testsupport::FakePlatform>();
        catalogue = std::make_unique<WindowCatalogue>();
    }
    void cleanupTestCase()
    {
        catalogue.reset();
        fakes.reset();
    }

    // (window, control) -> the name a screen reader says for it.
    void controlsAreNamedByTheirLabels_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        const QList<QPair<QString, QString>> header = {
            {"txtRondeNR", "Ronde"},           {"txtNetvoerderCall", "Netvoerder call"},
            {"txtNetvoerderNaam", "Netvoerder naam"}, {"txtDatum", "Datum"},
            {"txtGroepsCall", "Zender Call"},  {"txtLocatie", "Locatie"},
            {"txtFrequentie", "Frequentie"},   {"txtGridHome", "Grid"},
            {"txtBand", "Band"},               {"ProgressBar1", "Voortgang geplande tijd"}};
        for (const auto &[control, name] : header)
            QTest::addRow("frmMain %s", qPrintable(control)) << "frmMain" << control << name;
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
        QWidget *shown = catalogue->open(window);
        auto *widget = shown->findChild<QWidget *>(control);
        QVERIFY(widget);
        QCOMPARE(spoken(widget, QAccessible::Name), name);
    }

    // The nine header boxes are told apart: no two share a name.
    void theHeaderBoxesHaveNineDifferentNames()
    {
        QWidget *shown = catalogue->open("frmMain");
        QSet<QString> names;
        for (const char *box : {"txtRondeNR", "txtNetvoerderCall", "txtNetvoerderNaam", "txtDatum", "txtGroepsCall",
                                "txtLocatie", "txtFrequentie", "txtGridHome", "txtBand"})
            names.insert(spoken(shown->findChild<QWidget *>(box), QAccessible::Name));
        QCOMPARE(names.size(), 9);
        QVERIFY(!names.contains(QString()));
    }

    // The progress bar says what it measures and that a click pauses it.
    void theProgressBarSaysWhatItShows()
    {
        QWidget *shown = catalogue->open("frmMain");
        const QString description = spoken(shown->findChild<QWidget *>("ProgressBar1"), QAccessible::Description);
        QVERIFY2(description.contains("geplande rondetijd") && description.contains("pauzeren"), qPrintable(description));
    }
};

QTEST_MAIN(AccessibleNamesTest)
#include "test_accessiblenames.moc"
