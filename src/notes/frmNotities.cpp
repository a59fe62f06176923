/*
 * Shows ten notes on ten tabs and binds them to the columns of one row through the record set
 * Data1. Typing sets the column's value at once, showRecord copies the other way, and showing_
 * keeps that copying from counting as typing. Two timers finish the opening: one sets the focus,
 * the other goes to the last row. OK, Wis and every way of closing come together in save.
 */
#include "notes/frmNotities.h"

#include "platform/messages.h"
#include "platform/modal.h"
#include "platform/twips.h"
#include "store/recordset.h"
#include "store/schema.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

namespace notes {

namespace {

// Takes the one-based note number, so 3 gives "n3", while tabCaption below takes the zero-based
// tab, where 9 is the agenda.
QString noteColumn(int index)
{
    return QStringLiteral("n%1").arg(index);
}

QString tabCaption(int tabIndex)
{
    return tabIndex == 9 ? QStringLiteral("Agenda") : QStringLiteral("Notitie %1").arg(tabIndex + 1);
}

const QString Blank = QStringLiteral(" ");

} // namespace

frmNotities::frmNotities(store::Database &database, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmNotities"));
    setWindowTitle(QStringLiteral("Notities"));
    setFont(platform::verdana(9));
    // 12285 by 3990 twips with its border and title bar.
    setFixedSize(platform::tw(12195), platform::tw(3735));

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    SSTab1->setGeometry(platform::twRect(90, 60, 12015, 3255));
    SSTab1->setUsesScrollButtons(false);
    for (int tab = 0; tab < 10; ++tab) {
        auto *box = new QPlainTextEdit;
        box->setObjectName(QStringLiteral("txtNot_%1").arg(tab + 1));
        box->setFrameShape(QFrame::NoFrame);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        txtNot_[size_t(tab)] = box;
        SSTab1->addTab(box, tabCaption(tab));
        // Tab 0 writes to n1 and tab 9 to n10. Without the check on showing_, merely displaying a
        // row would set its values again.
        connect(box, &QPlainTextEdit::textChanged, this, [this, box, tab] {
            if (!showing_)
                Data1->setValue(noteColumn(tab + 1), box->toPlainText());
        });
    }
    SSTab1->setCurrentIndex(0);
    // Connected only after the tabs are in place: adding the first tab already changes the current
    // index, and Label1 does not exist at that point.
    connect(SSTab1, &QTabWidget::currentChanged, this, &frmNotities::SSTab1_Click);

    Label1 = new QLabel(QStringLiteral("Bereid hier je onderwerpen al vast voor"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(platform::twRect(120, 3420, 7000, 285));

    Command2 = new QPushButton(QStringLiteral("Wis"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    // Buttons in a dialog are auto-default unless told otherwise, and Enter could then press this
    // one.
    Command2->setAutoDefault(false);
    Command2->setGeometry(platform::twRect(9000, 3360, 1455, 345));
    connect(Command2, &QPushButton::clicked, this, &frmNotities::Command2_Click);

    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setAutoDefault(false);
    Command1->setGeometry(platform::twRect(10650, 3360, 1455, 345));
    connect(Command1, &QPushButton::clicked, this, &frmNotities::Command1_Click);

    // The hidden record navigator: the user cannot move to another row.
    Data1 = new store::RecordSet(database, store::NotesTable, store::notesColumns(), this);
    Data1->setObjectName(QStringLiteral("Data1"));
    connect(Data1, &store::RecordSet::currentChanged, this, &frmNotities::showRecord);
    connect(Data1, &store::RecordSet::errorRaised, this, [](const QString &message) {
        platform::showMessage(message, QString(), platform::MessageIcon::Critical);
    });
    // Opened after its signals are connected, so that an error raised while opening is shown too.
    Data1->open();
    // A file without a notes row gets one as soon as a note is written.
    if (!Data1->hasCurrent())
        Data1->addNew();
    showRecord();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(300);
    connect(Timer1, &QTimer::timeout, this, &frmNotities::Timer1_Timer);
    Timer1->start();

    tmrOpstart = new QTimer(this);
    tmrOpstart->setObjectName(QStringLiteral("tmrOpstart"));
    tmrOpstart->setInterval(444);
    connect(tmrOpstart, &QTimer::timeout, this, &frmNotities::tmrOpstart_Timer);
    tmrOpstart->start();
}

// Boxes that already hold the right text are left alone, because setPlainText would put the cursor
// back at the start and clear the undo history.
void frmNotities::showRecord()
{
    showing_ = true;
    for (int i = 1; i <= 10; ++i) {
        const QString text = Data1->text(noteColumn(i));
        if (txtNot(i)->toPlainText() != text)
            txtNot(i)->setPlainText(text);
    }
    showing_ = false;
}

// There is no write call here: the record set is only moved, ending on the last row, to which the
// notes belong. If no row is current after that, a new one is begun, and the boxes are filled from
// whatever row is then current.
void frmNotities::save()
{
    Data1->moveFirst();
    Data1->moveLast();
    if (!Data1->hasCurrent())
        Data1->addNew();
    showRecord();
}

void frmNotities::SSTab1_Click(int tabIndex)
{
    Label1->setText(QStringLiteral("Je werkt in tabblad %1").arg(tabIndex + 1));
}

// Only a wholly empty box gets the blank; a note of spaces stays as typed. The blank reaches Data1
// through the box's textChanged signal, so it must be set before save. accept ends in done, which
// saves once more.
void frmNotities::Command1_Click()
{
    for (int i = 1; i <= 10; ++i) {
        if (txtNot(i)->toPlainText().isEmpty())
            txtNot(i)->setPlainText(Blank);
    }
    save();
    accept();
}

void frmNotities::Command2_Click()
{
    const int number = SSTab1->currentIndex() + 1;
    const auto answer = platform::showMessage(
        QStringLiteral("Je gaat notitie %1 verwijderen").arg(number),
        QStringLiteral("Verwijder deelnotitie"), platform::MessageIcon::Information,
        platform::MessageButtons::OkCancelSafe);
    // Only Cancel keeps the note; any other answer goes on to wipe it.
    if (answer == platform::MessageAnswer::Cancel)
        return;
    txtNot(number)->setPlainText(Blank);
    save();
    // The click moved the focus to the button, so it goes back to the wiped note.
    txtNot(number)->setFocus();
}

void frmNotities::Timer1_Timer()
{
    // A QTimer repeats until stopped; left running, this one would pull the focus back to the
    // first note every 300 ms.
    Timer1->stop();
    txtNot(1)->setFocus();
}

void frmNotities::tmrOpstart_Timer()
{
    tmrOpstart->stop();
    // The row made for a table without one is not stored yet: moving would
    // drop it and the notes typed into it.
    if (Data1->isAdding())
        return;
    Data1->moveLast();
}

// accept and reject both end here, which makes it the one place to save on closing. The timers
// stop first, so that neither moves the focus or the row once closing has begun.
void frmNotities::done(int result)
{
    Timer1->stop();
    tmrOpstart->stop();
    save();
    QDialog::done(result);
}

void showNotes(store::Database &database, QWidget *owner)
{
    // The window lives on the stack, so it and its child widgets are gone when the modal run
    // returns.
    frmNotities window(database, owner);
    platform::runModal(window);
}

} // namespace notes
