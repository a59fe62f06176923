/*
 * Installs the toolkit translation once, then compares the texts of Qt's save dialog, overwrite
 * question and text box menu with the Dutch ones. Opening a modal dialog blocks the test, so
 * whenModalShows is armed first. Its timer fires within the dialog's event loop, where the
 * callback collects the texts and ends the dialog; only then does the blocked call return and the
 * comparing start.
 */
#include "platform/desktop_services.h"
#include "platform/toolkittranslation.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

namespace {

// Cuts a menu text at the tab before its shortcut and drops the mnemonic marks: "Kni&ppen\tCtrl+X"
// becomes "Knippen". Without a tab indexOf gives -1, and left(-1) keeps the whole text.
QString plain(QString text)
{
    text = text.left(text.indexOf(QLatin1Char('\t')));
    return text.remove(QLatin1Char('&'));
}

QStringList buttonTexts(QWidget *window)
{
    QStringList texts;
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>())
        if (button->isVisibleTo(window) && !button->text().isEmpty())
            texts << plain(button->text());
    return texts;
}

// Acts on the next modal window as soon as it is shown.
void whenModalShows(std::function<void(QWidget *)> act)
{
    // The timer has no parent and keeps polling until a modal window appears, so a call must be
    // followed by something that opens one.
    auto *poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            // Stopped before act runs, because act may open another modal window, in whose event
            // loop this timer would fire again. It is deleted later since its own signal is still
            // being handled.
            poll->stop();
            poll->deleteLater();
            act(modal);
        }
    });
    poll->start();
}

} // namespace

// The toolkit's own dialogs, questions and menus speak Dutch, whatever the
// system's language (these tests run in the C locale).
class ToolkitDutchTest : public QObject {
    Q_OBJECT

private slots:
    // When this fails, QtTest runs none of the tests below.
    void initTestCase() { QVERIFY(platform::installToolkitTranslation()); }

    void theSaveDialogSpeaksDutch()
    {
        QTemporaryDir dir;
        QStringList buttons;
        QStringList labels;
        whenModalShows([&](QWidget *dialog) {
            buttons = buttonTexts(dialog->findChild<QDialogButtonBox *>());
            for (QLabel *label : dialog->findChildren<QLabel *>())
                if (label->isVisibleTo(dialog))
                    labels << plain(label->text());
            static_cast<QDialog *>(dialog)->reject();
        });
        platform::DesktopDialogs dialogs;
        const QString chosen = dialogs.saveFileName(QStringLiteral("Opslaglocatie Ronde-3.pdf"),
                                                    dir.filePath("Ronde-3.pdf"), QStringLiteral("PDF (*.pdf)"));
        QCOMPARE(chosen, QString());
        QCOMPARE(buttons, (QStringList{"Opslaan", "Annuleren"}));
        QVERIFY2(labels.contains("Zoeken in:"), qPrintable(labels.join(" | ")));
        QVERIFY2(labels.contains("Bestandsnaam:"), qPrintable(labels.join(" | ")));
        QVERIFY2(labels.contains("Bestanden van type:"), qPrintable(labels.join(" | ")));
    }

    void theOverwriteQuestionSpeaksDutch()
    {
        QTemporaryDir dir;
        QFile existing(dir.filePath("Ronde-3.pdf"));
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.close();
        QString question;
        QStringList answers;
        // Two watchers take turns. The outer one gets the save dialog and arms the inner one
        // before accept, as accept itself opens the question and waits for its answer. The inner
        // one then finds the question as the active modal window, and its click on Yes lets the
        // save dialog finish.
        whenModalShows([&](QWidget *dialog) {
            // Save over the existing file; the toolkit asks first.
            whenModalShows([&](QWidget *box) {
                question = static_cast<QMessageBox *>(box)->text();
                answers = buttonTexts(box);
                static_cast<QMessageBox *>(box)->button(QMessageBox::Yes)->click();
            });
            static_cast<QDialog *>(dialog)->accept();
        });
        platform::DesktopDialogs dialogs;
        const QString chosen = dialogs.saveFileName(QStringLiteral("Opslaglocatie Ronde-3.pdf"),
                                                    existing.fileName(), QStringLiteral("PDF (*.pdf)"));
        QCOMPARE(chosen, existing.fileName());
        QCOMPARE(question, QStringLiteral("Ronde-3.pdf bestaat al.\nWilt u het vervangen?"));
        QCOMPARE(answers, (QStringList{"Ja", "Nee"}));
    }

    void aTextBoxContextMenuSpeaksDutch()
    {
        QLineEdit box;
        // The caller owns this menu. Declared after the box, it is destroyed before it.
        std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
        QStringList items;
        for (QAction *action : menu->actions())
            if (!action->isSeparator())
                items << plain(action->text());
        QCOMPARE(items, (QStringList{"Ongedaan maken", "Opnieuw", "Knippen", "Kopiëren", "Plakken", "Verwijderen",
                                     "Alles selecteren"}));
    }
};

QTEST_MAIN(ToolkitDutchTest)
#include "test_toolkitdutch.moc"
