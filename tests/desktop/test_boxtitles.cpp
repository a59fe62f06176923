// The real message and input boxes are wide enough for their titles, so the
// window manager never cuts "Netvoerder" to "N… r".

#include "platform/desktop_services.h"
#include "platform/messages.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

struct SeenBox {
    QString title;
    int width = 0;
};

// Opens a box with open(), notes the shown box and closes it.
SeenBox whileShown(const std::function<void()> &open)
{
    SeenBox seen;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        poll.stop();
        seen.title = box->windowTitle();
        seen.width = box->frameGeometry().width();
        box->reject();
    });
    poll.start();
    open();
    return seen;
}

// What a title bar needs at least: the title in bold and room for the
// window icon and three buttons, each as wide as a line of the title.
int titleBarNeeds(const QString &title)
{
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(title) + 4 * metrics.height() + 16;
}

} // namespace

class BoxTitlesTest : public QObject {
    Q_OBJECT

private slots:
    // (kind, text, title): the titles the program gives its small boxes,
    // with the shortest texts they come with.
    void boxesAreWideEnoughForTheirTitles_data()
    {
        QTest::addColumn<bool>("input");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::newRow("paused") << false << "Tijd gepauzeerd" << platform::ProgramTitle;
        QTest::newRow("no name") << false << "Voer je naam in" << platform::ProgramTitle;
        QTest::newRow("Ja") << false << "Ja" << platform::ProgramTitle;
        QTest::newRow("pdf written") << false << "Ronde succesvol opgeslagen" << "Bestand geëxporteerd naar PDF bestand";
        QTest::newRow("directory export") << false << "3 stations opgeslagen" << "HAM-lijst exporteren";
        QTest::newRow("planned time") << true << "Voer de geplande rondetijd in minuten in: "
                                      << "Hoelang moet de ronde ongeveer duren";
        QTest::newRow("long title") << false << "Ok"
                                    << "HAM Lijst  (verzameling regelmatige/nieuwe) ronde bezoekers";
    }
    void boxesAreWideEnoughForTheirTitles()
    {
        QFETCH(bool, input);
        QFETCH(QString, text);
        QFETCH(QString, title);
        platform::DesktopDialogs dialogs;
        const SeenBox seen = whileShown([&] {
            if (input)
                dialogs.input({text, title, QStringLiteral("45")});
            else
                dialogs.message({text, title, platform::MessageIcon::None, platform::MessageButtons::Ok});
        });
        QCOMPARE(seen.title, title);
        QVERIFY2(seen.width >= titleBarNeeds(title),
                 qPrintable(QStringLiteral("%1 wide, the title needs %2").arg(seen.width).arg(titleBarNeeds(title))));
    }
};

QTEST_MAIN(BoxTitlesTest)
#include "test_boxtitles.moc"
