/*
 * Shows one station of the directory in ten edit fields and lets the user browse, change, add,
 * delete and search stations. Loading runs from the shared record set through showCurrent into the
 * fields; typing runs back through txtFieldsChange into the record set, with loading_ keeping the
 * two apart. enteredField_ remembers which field still has to get its normal form, and
 * leaveEnteredField settles it before the station is left, saved or closed. Searches either finish
 * in one call or run beside the window in streamSearch, and both fill the same results window.
 * After a move, afterMove makes sure there is a station to type in.
 */
#include "directory/frmAmateur.h"

#include "settings/settingsfiles.h"
#include "settings/webaddresses.h"
#include "directory/directory.h"
#include "directory/emailrule.h"
#include "directory/fileactions.h"
#include "directory/frmMessage.h"
#include "directory/frmMultiFound.h"
#include "directory/searchrun.h"
#include "directory/normalforms.h"
#include "directory/searchchooser.h"
#include "directory/weblookup.h"
#include "platform/fixedcolours.h"
#include "platform/menuletters.h"
#include "platform/messages.h"
#include "platform/modal.h"
#include "platform/recordnavigator.h"
#include "platform/services.h"
#include "platform/twips.h"
#include "store/database.h"
#include "store/schema.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QScopeGuard>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace directory {

namespace {

// The value is used as row number, as index in txtFields, limits and labelOfField, and as index in
// the column list of the store, so a change of order here has to be made in all of them.
// FieldCount stays last.
enum Field { Call, Naam, Adres, Postcode, Qth, Grid, Land, Telefoon, Email, Byzonderheden, FieldCount };

// In characters. QPlainTextEdit has no maximum length of its own, so txtFieldsChange keeps this
// limit.
constexpr int RemarksLimit = 255;

// The index is a Field value; FieldCount or -1 is out of range.
const QString &columnOf(int index)
{
    // Static, so the reference handed out stays valid after the call.
    static const QStringList columns = store::qrzColumns();
    return columns.at(index);
}

// Top of row i of the field column, in twips: below the status line.
int rowTop(int index) { return 300 + index * 370; }
// The field column, right of labels wide enough for "Bijzonderheden:".
constexpr int FieldLeft = 1720;
// Gives 3780 twips: the fields end at 5500, and the small buttons start at 5560.
constexpr int FieldWidth = 5500 - FieldLeft;

// Works on its own copy of the palette, so the one passed in keeps its colours.
QPalette withTextColour(QPalette palette, const QColor &colour)
{
    palette.setColor(QPalette::WindowText, colour);
    return palette;
}

} // namespace

// The controls have to exist before the record set's signals are connected, because showCurrent
// writes into them. The window first shows whatever station is current; the start-up timer then
// decides whether it goes on to the last one.
frmAmateur::frmAmateur(Directory &directory, const QString &programFolder, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      directory_(directory), programFolder_(programFolder)
{
    setObjectName(QStringLiteral("frmAmateur"));
    setWindowTitle(QStringLiteral("HAM Lijst  (verzameling regelmatige/nieuwe) ronde bezoekers"));
    setFont(platform::verdana(9));
    resize(platform::tw(6435), platform::tw(7185));
    buildControls();

    store::RecordSet &records = directory_.records();
    connect(&records, &store::RecordSet::aboutToLeave, this, [this] {
        // Whatever leaves the station (navigator, search, "&Nieuw"), the
        // field being edited gets its normal form on this station first.
        leaveEnteredField();
        // The wait cursor stays on until showCurrent or afterMove takes it off again.
        setBusy(true);
    });
    connect(&records, &store::RecordSet::currentChanged, this, &frmAmateur::showCurrent);
    // Makes the slot for a navigator button from a member function of the record set. What the
    // move returns is not looked at; afterMove looks at where the record set ended up instead.
    const auto navigate = [this](bool (store::RecordSet::*move)()) {
        return [this, move] {
            (directory_.records().*move)();
            afterMove();
        };
    };
    connect(Data1, &platform::RecordNavigator::firstClicked, this, navigate(&store::RecordSet::moveFirst));
    connect(Data1, &platform::RecordNavigator::previousClicked, this, navigate(&store::RecordSet::movePrevious));
    connect(Data1, &platform::RecordNavigator::nextClicked, this, navigate(&store::RecordSet::moveNext));
    connect(Data1, &platform::RecordNavigator::lastClicked, this, navigate(&store::RecordSet::moveLast));
    showCurrent();
    afterMove();

    // A directory the sheet has looked a station up in opens on that station.
    startsOnLookedUpStation_ = directory_.hasLookupSinceWindowClosed();

    // The move to the last station is left to this timer, 300 ms later, so the constructor itself
    // does not wait for it.
    opstarttimer->start();
    Combo1->setCurrentIndex(ChooserCall);
    // Set by hand: the search text starts empty, so no textChanged has come to switch the button
    // off.
    Command1->setEnabled(false);
    tmrKlik->stop();
    const bool partialCall = settings::SettingsFiles(programFolder_).partialCallAtStart();
    // setChecked does not emit triggered, so the menu item's slot does not run and the setting is
    // not written back here.
    startmetgedeeltecall->setChecked(partialCall);
    Check1->setChecked(partialCall);
    Timer1->start();
    txtFields.at(Call)->setFocus();
}

frmAmateur::~frmAmateur()
{
    // The override cursor belongs to the whole application and would outlive the window if it were
    // left on.
    setBusy(false);
    directory_.windowClosed();
}

// Creates the controls and connects them, without reading a station. The order counts in places:
// the canvas before what lies on it, the labels before the fields that take their names from them.
void frmAmateur::buildControls()
{
    using platform::twRect;
    menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    opties = menuBar->addMenu(QStringLiteral("Opties"));
    opties->setObjectName(QStringLiteral("opties"));
    delham = opties->addAction(QStringLiteral("Maak van onderliggende HAM Gehakt!"));
    delham->setObjectName(QStringLiteral("delham"));
    connect(delham, &QAction::triggered, this, &frmAmateur::delhamClick);
    startmetgedeeltecall = opties->addAction(QStringLiteral("Altijd opstarten met : zoeken op gedeelte van Call"));
    startmetgedeeltecall->setObjectName(QStringLiteral("startmetgedeeltecall"));
    startmetgedeeltecall->setCheckable(true);
    connect(startmetgedeeltecall, &QAction::triggered, this, &frmAmateur::startmetgedeeltecallClick);
    // The list as a whole, out and in, after the window's own items.
    opties->addSeparator();
    exporteren = opties->addAction(QStringLiteral("Exporteren naar CSV…"));
    exporteren->setObjectName(QStringLiteral("exporteren"));
    ledenimporteren = opties->addAction(QStringLiteral("Ledenlijst importeren…"));
    ledenimporteren->setObjectName(QStringLiteral("ledenimporteren"));
    // Looked at once, while the window is built: actions handed in later do not enable the items
    // of this window.
    exporteren->setEnabled(bool(fileActions().exportCsv));
    ledenimporteren->setEnabled(bool(fileActions().importMembers));
    connect(exporteren, &QAction::triggered, this, [this] {
        // The station on the screen goes along as it stands now.
        if (directory_.records().isDirty() && !directory_.save())
            return;
        // When the station cannot be saved the handler has already returned, so no file is written
        // without the change on the screen.
        fileActions().exportCsv();
    });
    connect(ledenimporteren, &QAction::triggered, this, [this] {
        // Pending changes are written before the import starts; if that fails, the import does not
        // start.
        if (directory_.records().isDirty() && !directory_.save())
            return;
        fileActions().importMembers();
    });

    // The layout manages just the menu bar and this canvas. Everything on the canvas has a fixed
    // place in twips.
    auto *canvas = new QWidget(this);
    canvas->setObjectName(QStringLiteral("canvas"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setMenuBar(menuBar);
    layout->addWidget(canvas);

    const QPalette black = withTextColour(palette(), Qt::black);
    const QFont smallFont = platform::verdana(8.25);
    auto button = [canvas](const QString &name, const QString &text) {
        auto *b = new QPushButton(text, canvas);
        b->setObjectName(name);
        // In a QDialog a push button is an automatic default and would react to Enter pressed
        // elsewhere; here Enter steps through the fields or starts the search.
        b->setAutoDefault(false);
        return b;
    };

    lblMessage = new QLabel(canvas);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setFont(platform::verdana(9, true));
    lblMessage->setPalette(withTextColour(palette(), QColor(255, 0, 0)));
    lblMessage->setAlignment(Qt::AlignCenter);
    lblMessage->setGeometry(twRect(120, 0, 6100, 255));

    // The ten fields with their labels, in the order of the tab stops.
    const QStringList labelTexts = {QStringLiteral("Call:"), QStringLiteral("Naam:"), QStringLiteral("Qth:"),
                                    QStringLiteral("Grid:"), QStringLiteral("Bijzonderheden:"),
                                    QStringLiteral("Land:"), QStringLiteral("Telefoon:")};
    for (int i = 0; i < labelTexts.size(); ++i) {
        auto *label = new QLabel(labelTexts.at(i), canvas);
        label->setObjectName(QStringLiteral("lblLabels_%1").arg(i));
        lblLabels << label;
    }
    Label1 = new QLabel(QStringLiteral("Adres"), canvas);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(QStringLiteral("Postcode"), canvas);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label3 = new QLabel(QStringLiteral("E-mailadres"), canvas);
    Label3->setObjectName(QStringLiteral("Label3"));
    // Puts the labels in Field order, which differs from their own numbering: Land is field 6 but
    // label 5, and Byzonderheden is field 9 but label 4.
    const QList<QLabel *> labelOfField = {lblLabels.at(0), lblLabels.at(1), Label1,         Label2,
                                          lblLabels.at(2), lblLabels.at(3), lblLabels.at(5), lblLabels.at(6),
                                          Label3,          lblLabels.at(4)};
    // In Field order; 0 means that no maximum is set. The last entry is not applied in the loop,
    // because the remarks field is no QLineEdit.
    const QList<int> limits = {50, 50, 0, 0, 50, 50, 50, 50, 0, RemarksLimit};
    for (int i = 0; i < FieldCount; ++i) {
        QWidget *field;
        if (i == Byzonderheden) {
            auto *remarks = new QPlainTextEdit(canvas);
            remarks->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            // Tab goes on to the next control instead of putting a tab character in the remarks.
            remarks->setTabChangesFocus(true);
            // Row 9 starts at 300 + 9 * 370 = 3630, so this box ends at 4470, just above the
            // buttons at 4500.
            remarks->setGeometry(twRect(FieldLeft, rowTop(i), FieldWidth, 840));
            remarksViewport_ = remarks->viewport();   // its mouse events are the field's
            remarksViewport_->installEventFilter(this);
            connect(remarks, &QPlainTextEdit::textChanged, this, [this, i] { txtFieldsChange(i); });
            field = remarks;
        } else {
            auto *line = new QLineEdit(canvas);
            if (limits.at(i) > 0)
                line->setMaxLength(limits.at(i));
            line->setGeometry(twRect(FieldLeft, rowTop(i), FieldWidth, 315));
            connect(line, &QLineEdit::textChanged, this, [this, i] { txtFieldsChange(i); });
            field = line;
        }
        field->setObjectName(QStringLiteral("txtFields_%1").arg(i));
        // A screen reader names the field by its label.
        field->setAccessibleName(labelOfField.at(i)->text().remove(QLatin1Char(':')));
        // Brings the field's keys, double clicks and focus changes to eventFilter, where Enter and
        // the normal forms are handled.
        field->installEventFilter(this);
        txtFields << field;
        labelOfField.at(i)->setGeometry(twRect(120, rowTop(i) + 30, FieldLeft - 160, 285));
    }
    txtFields.at(Call)->setFont(platform::verdana(9, true));
    txtFields.at(Naam)->setFont(platform::verdana(9, true));
    txtFields.at(Call)->setCursor(Qt::PointingHandCursor);

    cmdUpdate = button(QStringLiteral("cmdUpdate"), QStringLiteral("&Opslaan"));
    cmdUpdate->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    cmdUpdate->setGeometry(twRect(3000, 4500, 1200, 420));
    connect(cmdUpdate, &QPushButton::clicked, this, &frmAmateur::cmdUpdateClick);
    cmdAdd = button(QStringLiteral("cmdAdd"), QStringLiteral("&Nieuw"));
    cmdAdd->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    cmdAdd->setGeometry(twRect(4300, 4500, 1200, 420));
    connect(cmdAdd, &QPushButton::clicked, this, &frmAmateur::cmdAddClick);

    // The small buttons at the right end of their rows.
    const auto smallButton = [&](const QString &name, const QString &text, int row, void (frmAmateur::*slot)()) {
        QPushButton *b = button(name, text);
        b->setFont(smallFont);
        // Ends at 5560 + 660 = 6220, level with the right side of the search frame (120 + 6100).
        b->setGeometry(twRect(5560, rowTop(row), 660, 315));
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    Command2 = smallButton(QStringLiteral("Command2"), QStringLiteral("copy"), Call, &frmAmateur::Command2Click);
    cmdMap = smallButton(QStringLiteral("cmdMap"), QStringLiteral("map"), Adres, &frmAmateur::cmdMapClick);
    cmdZoekGrid = smallButton(QStringLiteral("cmdZoekGrid"), QStringLiteral("Grid"), Grid, &frmAmateur::cmdZoekGridClick);
    Command3 = smallButton(QStringLiteral("Command3"), QStringLiteral("copy"), Email, &frmAmateur::Command3Click);
    // The two "copy" buttons told apart by what they copy.
    Command2->setAccessibleName(QStringLiteral("Call kopiëren"));
    Command3->setAccessibleName(QStringLiteral("E-mailadres kopiëren"));

    // The search frame: blue caption, black contents.
    Frame1 = new QGroupBox(QStringLiteral("Vul eerst zoekitem in:"), canvas);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFont(smallFont);
    platform::setFixedTextColour(Frame1, QColor(0, 0, 255));
    Frame1->setGeometry(twRect(120, 5020, 6100, 1300));
    const auto inFrame = [&](QWidget *w, const QString &name, int left, int top, int width, int height) {
        w->setObjectName(name);
        w->setFont(platform::verdana(9));
        w->setPalette(black);
        w->setGeometry(twRect(left, top, width, height));
    };
    Label5 = new QLabel(QStringLiteral("Zoek Item:"), Frame1);
    inFrame(Label5, QStringLiteral("Label5"), 120, 260, 2000, 255);
    txtZoek = new QLineEdit(Frame1);
    inFrame(txtZoek, QStringLiteral("txtZoek"), 120, 520, 2000, 315);
    txtZoek->installEventFilter(this);
    connect(txtZoek, &QLineEdit::textChanged, this, &frmAmateur::txtZoekChange);
    Command4 = new QPushButton(QStringLiteral("wis"), Frame1);
    inFrame(Command4, QStringLiteral("Command4"), 2160, 520, 500, 315);
    Command4->setFont(smallFont);
    Command4->setAutoDefault(false);
    connect(Command4, &QPushButton::clicked, this, &frmAmateur::Command4Click);
    Label4 = new QLabel(QStringLiteral("Doorzoek:"), Frame1);
    inFrame(Label4, QStringLiteral("Label4"), 2700, 260, 1800, 255);
    Label4->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Combo1 = new QComboBox(Frame1);
    inFrame(Combo1, QStringLiteral("Combo1"), 2700, 520, 1800, 315);
    // The row number is used as chooser index, so the items have to stand in the order of the
    // Chooser constants.
    Combo1->addItems(searchChooserItems());
    Combo1->setEditable(false);
    Combo1->installEventFilter(this);
    Command1 = new QPushButton(QStringLiteral("&Zoek"), Frame1);
    inFrame(Command1, QStringLiteral("Command1"), 4560, 460, 1380, 420);
    Command1->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    Command1->setAutoDefault(false);
    connect(Command1, &QPushButton::clicked, this, &frmAmateur::Command1Click);
    Check1 = new QCheckBox(QStringLiteral("op deel van Call zoeken"), Frame1);
    inFrame(Check1, QStringLiteral("Check1"), 120, 920, 3500, 285);

    // Filled by the round sheet before it shows the window; never seen.
    txtX = new QLineEdit(canvas);
    txtX->setObjectName(QStringLiteral("txtX"));
    txtZnaam = new QLineEdit(canvas);
    txtZnaam->setObjectName(QStringLiteral("txtZnaam"));
    txtZcall = new QLineEdit(canvas);
    txtZcall->setObjectName(QStringLiteral("txtZcall"));
    Check2 = new QCheckBox(canvas);
    Check2->setObjectName(QStringLiteral("Check2"));
    for (QWidget *hidden : std::initializer_list<QWidget *>{txtX, txtZnaam, txtZcall, Check2}) {
        hidden->setFocusPolicy(Qt::NoFocus);
        hidden->hide();
    }

    Data1 = new platform::RecordNavigator(canvas);
    Data1->setObjectName(QStringLiteral("Data1"));
    Data1->setGeometry(twRect(0, 6420, 6340, 360));

    // These timers repeat by themselves; each tick slot stops its own timer first or last, so it
    // acts once per start.
    const auto timer = [this](const QString &name, int interval, void (frmAmateur::*slot)()) {
        auto *t = new QTimer(this);
        t->setObjectName(name);
        t->setInterval(interval);
        connect(t, &QTimer::timeout, this, slot);
        return t;
    };
    opstarttimer = timer(QStringLiteral("opstarttimer"), 300, &frmAmateur::opstarttimerTick);
    Timer1 = timer(QStringLiteral("Timer1"), 2000, &frmAmateur::Timer1Tick);
    tmrKlik = timer(QStringLiteral("tmrKlik"), 500, &frmAmateur::tmrKlikTick);
    // After the buttons, so the menu's letters keep clear of theirs.
    platform::makeMenusKeyboardReady(*menuBar);
}

QString frmAmateur::fieldText(int index) const
{
    // The remarks are the one QPlainTextEdit among the fields, so for the other indexes the static
    // cast to QLineEdit holds.
    if (const auto *remarks = qobject_cast<const QPlainTextEdit *>(txtFields.at(index)))
        return remarks->toPlainText();
    return static_cast<const QLineEdit *>(txtFields.at(index))->text();
}

void frmAmateur::setFieldText(int index, const QString &text)
{
    if (auto *remarks = qobject_cast<QPlainTextEdit *>(txtFields.at(index))) {
        // Setting the same text again would put the cursor at the start, drop the undo history and
        // emit textChanged.
        if (remarks->toPlainText() != text)
            remarks->setPlainText(text);
        return;
    }
    static_cast<QLineEdit *>(txtFields.at(index))->setText(text);
}

frmMultiFound *frmAmateur::multiFound()
{
    // Made at the first search and then kept; this window owns it as its parent. A picked line
    // goes straight to the record set, whose currentChanged refills the fields. Code that uses
    // multiFound_ directly relies on Command1Click having called this first.
    if (!multiFound_) {
        multiFound_ = new frmMultiFound(this);
        connect(multiFound_, &frmMultiFound::picked, &directory_.records(), &store::RecordSet::moveTo);
    }
    return multiFound_;
}

// --- binding -------------------------------------------------------------

void frmAmateur::showCurrent()
{
    const store::RecordSet &records = directory_.records();
    // Without this flag txtFieldsChange would write each loaded text back as if the user had
    // changed the station.
    loading_ = true;
    for (int i = 0; i < FieldCount; ++i)
        setFieldText(i, records.text(columnOf(i)));
    loading_ = false;
    // Another station: the field with the focus is entered again by typing in it.
    enteredField_ = -1;
    // Positions count from 0, the caption from 1: position 4 of 10 stations reads "Amateur : 5 van
    // de 10".
    Data1->setCaption(QStringLiteral("Amateur : %1 van de %2").arg(records.position() + 1).arg(records.count()));
    setBusy(false);
}

void frmAmateur::afterMove()
{
    // An empty directory shows a new station, so what is typed is kept.
    if (!directory_.records().hasCurrent())
        directory_.records().addNew();
    // Also ends the wait when showCurrent did not run after aboutToLeave.
    setBusy(false);
}

void frmAmateur::txtFieldsChange(int index)
{
    if (!loading_) {
        // Read before the new value is stored: it is what the field held before this change, and
        // the remarks limit compares with it.
        const QString previous = directory_.records().text(columnOf(index));
        const QString now = fieldText(index);
        // Both conditions are needed. If 300 characters are stored and one is deleted, 299 is
        // still over the limit but shorter than before, so it is accepted; typing one more, 301,
        // is cut.
        if (index == Byzonderheden && now.size() > RemarksLimit && now.size() > previous.size()) {
            // The remarks take no more than their limit: what was typed or
            // pasted is cut to fit; a longer stored text stays whole.
            const LimitedEdit limited = limitInsertion(previous, now, RemarksLimit);
            auto *remarks = static_cast<QPlainTextEdit *>(txtFields.at(index));
            // This emits textChanged again, and that inner call stores the shortened text. The
            // outer call therefore returns without storing the too long one.
            remarks->setPlainText(limited.text);
            QTextCursor cursor = remarks->textCursor();
            cursor.setPosition(limited.cursor);
            remarks->setTextCursor(cursor);
            return;
        }
        // A proposal fills a new station without counting as typing, so the station can still be
        // dropped untouched.
        if (proposing_)
            directory_.records().setProposal(columnOf(index), now);
        else
            directory_.records().setValue(columnOf(index), now);
        // Text put in by a normal form does not count as typed; otherwise the field would be
        // marked for another round of the same rule. The remarks are also checked through their
        // viewport.
        const bool typed = !applyingRule_
                           && (txtFields.at(index)->hasFocus() || (index == Byzonderheden && remarksViewport_->hasFocus()));
        if (typed)
            enteredField_ = index;   // typed after a save or a move: left again later
    }
    // Runs while loading too, so the buttons fit the station just shown. The grid lookup is
    // offered only while the grid is empty.
    cmdUpdate->setEnabled(true);
    cmdAdd->setEnabled(true);
    cmdZoekGrid->setEnabled(fieldText(Grid).isEmpty());
}

void frmAmateur::setBusy(bool busy)
{
    // Qt stacks override cursors, so each set needs exactly one restore. With this check, setting
    // busy twice and clearing it once still brings the normal cursor back.
    if (busy == busy_)
        return;
    busy_ = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

// --- events --------------------------------------------------------------

bool frmAmateur::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true keeps the key from the search field; that is how a typed small letter is
    // replaced by its capital.
    if (watched == txtZoek && event->type() == QEvent::KeyPress)
        return txtZoekKeyPress(static_cast<QKeyEvent *>(event));
    if (watched == Combo1 && event->type() == QEvent::FocusOut)
        Combo1LostFocus();

    // A watched object that is not one of the fields gives -1 here, and its event goes to QDialog
    // untouched.
    int index = txtFields.indexOf(qobject_cast<QWidget *>(watched));
    if (index < 0 && watched == remarksViewport_)
        index = Byzonderheden;
    if (index < 0)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress:
        return txtFieldsKeyPress(index, static_cast<QKeyEvent *>(event));
    case QEvent::MouseButtonDblClick:
        txtFieldsDblClick(index);
        break;
    case QEvent::FocusIn:
        // Entering is enough to have the normal form applied on leaving, even when nothing was
        // typed.
        enteredField_ = index;
        break;
    case QEvent::FocusOut: {
        // Only a real move to another control of this window leaves a field,
        // and only a field that had the focus: a rule that puts the focus
        // back must not run the rules of the field it was going to.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (watched == txtFields.at(index) && enteredField_ == index && reason != Qt::ActiveWindowFocusReason
            && reason != Qt::PopupFocusReason && reason != Qt::MenuBarFocusReason) {
            // Cleared before the rule runs, so a focus change caused by the rule cannot run it
            // again. The grid rule may set it anew.
            enteredField_ = -1;
            txtFieldsLostFocus(index);
        }
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void frmAmateur::keyPressEvent(QKeyEvent *event)
{
    // Escape first ends a search that is still reading.
    if (event->matches(QKeySequence::Cancel) && cancelSearch())
        return;
    // Escape closes the directory as its close box does: the field left by
    // the close gets its normal form and the station is written back (done()).
    if (event->matches(QKeySequence::Cancel)) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool frmAmateur::txtFieldsKeyPress(int index, QKeyEvent *event)
{
    // Enter goes to the next field, and from the last one (9 + 1 = FieldCount) to the save button.
    // Because true is returned, Enter puts no line break in the remarks.
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    if (index + 1 < FieldCount)
        txtFields.at(index + 1)->setFocus(Qt::TabFocusReason);
    else
        cmdUpdate->setFocus(Qt::TabFocusReason);
    return true;
}

void frmAmateur::leaveEnteredField()
{
    // For the moments when no FocusOut comes: Alt shortcuts, a move of the record set, or closing
    // the window. Does nothing when no field is waiting.
    const int index = enteredField_;
    if (index < 0 || leaving_)
        return;
    // A rule can show a message or move the focus, and that may lead back here; the flag stops the
    // second round.
    leaving_ = true;
    // Has to come before the rule: a grid that is too short marks its field as entered again, and
    // clearing afterwards would lose that.
    enteredField_ = -1;
    txtFieldsLostFocus(index);
    leaving_ = false;
}

void frmAmateur::txtFieldsLostFocus(int index)
{
    // On a new station nobody typed in, the normal forms are a proposal like
    // its country: leaving it still stores nothing.
    const store::RecordSet &records = directory_.records();
    // Taken before any text is set, because setting a value could itself make the station count as
    // changed. Both flags get their old value back on return.
    const QScopedValueRollback<bool> proposing(proposing_, records.isAdding() && !records.isDirty());
    const QScopedValueRollback<bool> applying(applyingRule_, true);
    const QString text = fieldText(index);
    switch (index) {
    case Call:
    case Naam:
    case Qth:
        setFieldText(index, upperTrimmed(text));
        break;
    case Land:
        setFieldText(index, upperTrimmed(text));
        // The default goes in after the upper-casing, so it keeps its own spelling.
        if (fieldText(index).isEmpty())
            setFieldText(index, DefaultCountry);
        break;
    case Postcode:
        setFieldText(index, postcodeForm(text));
        break;
    case Grid:
        if (gridTooShort(text)) {
            platform::showMessage(QStringLiteral("Grid locatie moet uit 6 tekens bestaan"));
            setFieldText(index, upperTrimmed(text));
            // The short text stays in the field and the focus returns to it; the user can correct
            // it or leave it again.
            txtFields.at(index)->setFocus(Qt::OtherFocusReason);
            enteredField_ = index;   // checked again when left again
        } else {
            setFieldText(index, gridForm(text));
        }
        break;
    case Email:
        // Blanks alone are no address to check.
        if (!text.trimmed().isEmpty()) {
            // The normal form is set first and checked as it stands. The check only warns: a wrong
            // address stays in the field and goes to the record set like any other text.
            setFieldText(index, emailForm(text));
            isEmail(fieldText(index));
        } else if (!text.isEmpty()) {
            setFieldText(index, QString());
        }
        break;
    // Address, telephone and remarks have no normal form and stay as typed.
    default:
        break;
    }
}

bool frmAmateur::isEmail(const QString &address)
{
    if (isEmailValid(address))
        return true;
    platform::showMessage(QStringLiteral("E-mailadres onjuist!"), QStringLiteral("Corrigeer e-mailadres svp"),
                          platform::MessageIcon::Critical);
    return false;
}

// --- timers --------------------------------------------------------------

void frmAmateur::opstarttimerTick()
{
    opstarttimer->stop();
    if (!startsOnLookedUpStation_)
        directory_.records().moveLast();
    // In an empty directory moveLast finds nothing, and this opens a new station.
    afterMove();
}

void frmAmateur::Timer1Tick()
{
    lblMessage->clear();
    Timer1->stop();
}

// Takes a participant over from the round sheet and has the name searched half a second later. The
// hidden fields are filled before the timer starts, because its tick and showNoMatch read them.
void frmAmateur::handOver(int slotIndex, const QString &name, const QString &call)
{
    txtX->setText(QString::number(slotIndex));
    // Tells showNoMatch that there is a participant to offer as a new station when nothing is
    // found.
    Check2->setChecked(true);
    txtZnaam->setText(name);
    txtZcall->setText(call);
    tmrKlik->start();
}

// Just keeps the texts; showNoMatch uses them if the user agrees to add the participant. An empty
// or blank text leaves its field alone.
void frmAmateur::handOverDetails(const QString &qth, const QString &grid, const QString &land)
{
    handedQth_ = qth;
    handedGrid_ = grid;
    handedLand_ = land;
}

void frmAmateur::tmrKlikTick()
{
    // This tick is due 500 ms after handOver, so later than the 300 ms start-up move, which would
    // otherwise take the window away from the station found.
    tmrKlik->stop();
    Combo1->setCurrentIndex(ChooserNaam);
    // The participant's name as the sheet shows it in its slot.
    txtZoek->setText(txtZnaam->text());
    // Returns after the results window or a question has been closed. Clearing the search text
    // then switches saving and adding on again.
    Command1Click();
    txtZoek->clear();
}

// --- editing -------------------------------------------------------------

void frmAmateur::cmdAddClick()
{
    // The country is only a proposal: a new station nobody typed in is not stored.
    directory_.records().addNew({{columnOf(Land), DefaultCountry}});
    txtFields.at(Call)->setFocus();
}

void frmAmateur::cmdUpdateClick()
{
    leaveEnteredField();   // Alt+O from inside a field stores its normal form
    // After storing changes the record set stands on the station last written, so the window keeps
    // showing it. With nothing to write this succeeds too, and the notice still appears.
    const bool saved = directory_.save();
    setBusy(false);
    if (!saved)
        return;   // the store's error has been shown
    lblMessage->setText(QStringLiteral("opgeslagen!"));
    Timer1->start();
}

void frmAmateur::delhamClick()
{
    const platform::MessageAnswer answer = platform::showMessage(
        QStringLiteral("Je gaat de info van ") + fieldText(Call) + QStringLiteral(" verwijderen?"),
        fieldText(Naam) + QStringLiteral(" vernietigen!"), platform::MessageIcon::Critical,
        platform::MessageButtons::OkCancelSafe);
    if (answer != platform::MessageAnswer::Ok)
        return;
    // Asked after the confirmation and before anything is removed, so the directory keeps at least
    // one station.
    if (directory_.isLastStation()) {
        platform::showMessage(QStringLiteral("Deze laatste kan je alleen maar wijzigen en niet verwijderen"));
        return;
    }
    directory_.removeShown();
    afterMove();
}

void frmAmateur::startmetgedeeltecallClick()
{
    // The item has already switched when triggered arrives, so this is the new state. It also goes
    // to the check box, to count for the searches of this window.
    const bool on = startmetgedeeltecall->isChecked();
    settings::SettingsFiles(programFolder_).writePartialCallAtStart(on);   // a failure is told by the file itself
    Check1->setChecked(on);
}

void frmAmateur::done(int result)
{
    // Accepting, rejecting and closing the dialog all come through here. A running search ends
    // first, then the entered field gets its normal form, and only then is the station written;
    // the other way round the text would be stored as typed.
    cancelSearch();
    leaveEnteredField();
    txtZoek->clear();
    setBusy(false);
    directory_.records().update();
    directory_.windowClosed();
    QDialog::done(result);
}

// --- search --------------------------------------------------------------

bool frmAmateur::txtZoekKeyPress(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Command1Click();
        return true;
    }
    const QString typed = event->text();
    // Keys with Ctrl, Alt or Meta are left alone, so shortcuts such as paste keep working.
    const bool plainCharacter = !typed.isEmpty() && typed.at(0).isPrint()
                                && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    // A capital or a digit equals its own upper case and takes the normal path. For "a" the
    // capital is inserted and the key swallowed, so that not both appear.
    if (!plainCharacter || typed.toUpper() == typed)
        return false;
    txtZoek->insert(typed.toUpper());
    return true;
}

void frmAmateur::txtZoekChange()
{
    const bool empty = txtZoek->text().isEmpty();
    Command1->setEnabled(!empty);
    // While there is search text, saving and adding are off; clearing the text brings them back.
    cmdUpdate->setEnabled(empty);
    cmdAdd->setEnabled(empty);
}

void frmAmateur::Command4Click()
{
    txtZoek->clear();
    txtZoek->setFocus();
}

void frmAmateur::Combo1LostFocus()
{
    // The option matters only for a search on Call: the other columns are searched on a part of
    // the text anyway.
    Check1->setEnabled(Combo1->currentIndex() == ChooserCall);
}

void frmAmateur::Command1Click()
{
    // A new search ends the one still running.
    cancelSearch();
    multiFound()->clearList();
    // Enter in the search field gets here even while the button is disabled, so an empty text has
    // to be caught here as well.
    if (txtZoek->text().isEmpty())
        return;
    const QString text = txtZoek->text().trimmed();
    txtZoek->setText(text);
    if (text.isEmpty())
        return;   // blanks alone would list every station

    const int chooser = Combo1->currentIndex();
    const bool partialCall = Check1->isChecked();
    // An exact call and any search on a club server are done in one call. The rest, partial calls
    // and other columns in a database file, is streamed, since it may read the whole table.
    if (!(chooser == ChooserCall && !partialCall) && !directory_.records().database().isServer()) {
        streamSearch(chooser, text, partialCall);
        return;
    }
    const SearchResult result = directory_.search(chooser, text, partialCall);
    afterMove();
    const bool exact = chooser == ChooserCall && !partialCall;

    if (result.unanswered) {
        // Not "Niets gevonden": the station may well be there.
        platform::showMessage(QStringLiteral("De clubdatabase geeft nu geen antwoord, dus er is niet gezocht. "
                                             "Probeer het zo opnieuw."),
                              QStringLiteral("Zoekresultaat"), platform::MessageIcon::Exclamation);
        txtZoek->setFocus();
        return;
    }
    if (result.found()) {
        // The station found is already current and on the screen; an exact search makes no list
        // lines.
        if (exact)
            return;
        multiFound_->setLines(result);
        // With one line the search has already made that station current, so there is nothing to
        // choose.
        if (result.lineCount() >= 2) {
            multiFound_->setSearchText(txtZoek->text());
            platform::runModal(*multiFound_);
        }
        return;
    }

    showNoMatch(exact);
}

void frmAmateur::showNoMatch(bool exact)
{
    // Adding is offered only for a participant handed over by the sheet, and not after an exact
    // search.
    if (exact || !Check2->isChecked()) {
        platform::showMessage(QStringLiteral("Niets gevonden"), QStringLiteral("Zoekresultaat"),
                              platform::MessageIcon::Information);
    } else if (platform::showMessage(QStringLiteral("Niets gevonden\nWil je deze amateur toevoegen?"),
                                     txtZnaam->text(), platform::MessageIcon::Information,
                                     platform::MessageButtons::YesNo)
               == platform::MessageAnswer::Yes) {
        // Unlike with the button for a new station, these texts go in as values and not as
        // proposals, so the station counts as changed and will be stored.
        directory_.records().addNew();
        setFieldText(Naam, txtZnaam->text().toUpper());
        setFieldText(Call, txtZcall->text().toUpper());
        // A visitor the callbook described comes with his place, locator and country, in their normal forms.
        if (!handedQth_.trimmed().isEmpty())
            setFieldText(Qth, upperTrimmed(handedQth_));
        if (!handedGrid_.trimmed().isEmpty())
            setFieldText(Grid, gridForm(handedGrid_));
        if (!handedLand_.trimmed().isEmpty())
            setFieldText(Land, upperTrimmed(handedLand_));
        // The address is the first field that the handed over data do not fill.
        txtFields.at(Adres)->setFocus();
        return;
    }
    txtZoek->setFocus();
}

bool frmAmateur::cancelSearch()
{
    // The result tells whether a search was stopped: Escape uses it to decide between ending the
    // search and closing the window.
    if (!runningSearch_ || !runningSearch_->isRunning())
        return false;
    runningSearch_->cancel();
    return true;
}

// The search reads on a thread of its own while the window answers: the
// results window opens once a second line is found, its lines and count grow
// as the rest is read, and Escape or a new search ends it.
void frmAmateur::streamSearch(int chooser, const QString &text, bool partialCall)
{
    store::RecordSet &records = directory_.records();
    // Writes pending changes before the other thread starts reading the file, and gives the
    // position to return to when nothing matches.
    const int remembered = directory_.prepareSearch();
    SearchRun run(records.database().path(), chooser, text, partialCall);
    // A new search can start from within the waiting loop of an older one, whose call is then
    // still on the stack. The older pointer is put back on every way out, so runningSearch_ does
    // not keep pointing at a run that is gone.
    SearchRun *const outer = runningSearch_;
    runningSearch_ = &run;
    const auto restore = qScopeGuard([this, outer] { runningSearch_ = outer; });

    // Until there are two lines (or the search ends) the window waits here,
    // answering every key; one line or none needs no results window.
    SearchResult first;
    QEventLoop waiting;
    const QMetaObject::Connection lines = connect(&run, &SearchRun::linesReady, &waiting, [&] {
        first.append(run.take());
        if (first.lineCount() >= 2)
            waiting.quit();
    });
    // Without these two a search with fewer than two lines, or one that is cancelled, would leave
    // the loop waiting. They are connected before start() so that no signal is missed.
    connect(&run, &SearchRun::finished, &waiting, &QEventLoop::quit);
    connect(&run, &SearchRun::cancelled, &waiting, &QEventLoop::quit);
    run.start();
    setBusy(true);
    waiting.exec();
    setBusy(false);
    // The waiting loop object lives until the end of this function, so its connection has to be
    // cut by hand; otherwise later lines would still be added to first instead of the results
    // window.
    disconnect(lines);
    if (run.isCancelled())
        return;   // Escape, a new search, or the window closed: the station shown stays
    if (!run.error().isEmpty() && first.lineCount() == 0) {
        platform::showMessage(DataErrorPrefix + run.error());
        txtZoek->setFocus();
        return;
    }
    if (first.lineCount() == 0) {
        if (remembered >= 0)
            records.moveTo(remembered);
        afterMove();
        // Exact searches do not come this way, so the question about adding may be asked.
        showNoMatch(false);
        return;
    }
    if (first.lineCount() == 1) {
        // The position is read before first is moved into the list, which empties it.
        records.moveTo(first.positions.last());
        multiFound_->setLines(std::move(first));
        afterMove();
        return;
    }

    multiFound_->setLines(std::move(first));
    multiFound_->setSearchText(txtZoek->text());
    // The reference to run stays valid: the connection disappears with run itself, at the end of
    // this function.
    connect(&run, &SearchRun::linesReady, multiFound_, [this, &run] { multiFound_->appendLines(run.take()); });
    // The directory stands on the last match, as after a search read at once.
    const auto standOnLastMatch = [this, &records] {
        // Asked from the list, because first has been moved from and later lines are added there
        // alone.
        const SearchResult &shown = multiFound_->List1->lines().result();
        if (shown.found())
            records.moveTo(shown.positions.last());
        afterMove();
    };
    // A search that has already ended gives no further finished signal, so the move is made now;
    // otherwise it waits for the end.
    if (!run.isRunning())
        standOnLastMatch();
    else
        connect(&run, &SearchRun::finished, this, standOnLastMatch);
    const bool picked = platform::runModal(*multiFound_) == QDialog::Accepted;
    // Picked or closed before the end: the rest is not read.
    const bool stillReading = run.isRunning();
    // Whether the search was still reading is noted before this line, because cancelling changes
    // the answer.
    run.cancel();
    // A picked station stays current. After a complete search the finished signal has made the
    // move; closed halfway, the last match read so far is taken.
    if (!picked && stillReading)
        standOnLastMatch();
}

// --- web lookups and copying ----------------------------------------------

void frmAmateur::txtFieldsDblClick(int)
{
    // Whichever field is double-clicked, the page of the station's call is opened; the field
    // number plays no part.
    if (fieldText(Call).isEmpty())
        return;
    const QString &base = settings::webAddresses().callPageAddress;
    openLookup(base, callPageAddress(base, fieldText(Call)));
}

void frmAmateur::cmdMapClick()
{
    // Needs the address; the place goes along even when it is empty.
    if (fieldText(Adres).isEmpty())
        return;
    const QString &base = settings::webAddresses().mapPageAddress;
    openLookup(base, mapAddress(base, fieldText(Adres), fieldText(Qth)));
}

void frmAmateur::cmdZoekGridClick()
{
    // Here the place is what is needed; address and country may be empty.
    if (fieldText(Qth).isEmpty())
        return;
    const QString &base = settings::webAddresses().gridLookupAddress;
    openLookup(base, gridLookupAddress(base, fieldText(Adres), fieldText(Qth), fieldText(Land)));
}

void frmAmateur::Command2Click()
{
    if (!fieldText(Call).isEmpty())
        copyWithNotice(fieldText(Call), 600);
}

void frmAmateur::Command3Click()
{
    if (!fieldText(Email).isEmpty())
        copyWithNotice(fieldText(Email), 3500);
}

void frmAmateur::copyWithNotice(const QString &text, int noticeTopTwips)
{
    platform::clipboard().clear();
    platform::clipboard().setText(text);
    // May live on the stack, because runModal returns only when the notice has closed.
    frmMessage notice(this);
    notice.placeAtTwips(1800, noticeTopTwips);
    platform::runModal(notice);
}

} // namespace directory
