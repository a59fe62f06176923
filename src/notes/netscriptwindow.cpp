/*
 * Shows a script twice, as editable text and as a read-only page with its placeholders filled in,
 * and saves and prints it. The editor holds the working text; refresh() derives from it and from
 * the values given by sources_ both the page and filledText_, the text that is printed. Edits, the
 * timer, showBeside() and printing all lead to refresh(). saved_ is the text last read or written,
 * which closing compares with the editor to decide whether to save.
 */
#include "notes/netscriptwindow.h"

#include "output/netscriptprintout.h"
#include "output/printer.h"
#include "output/printerservice.h"
#include "platform/messages.h"
#include "platform/twips.h"
#include "store/netscriptstore.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>

namespace notes {

namespace {

// Four ticks a minute: a minute that turns just after a tick shows about 15 seconds late at worst.
constexpr int ClockMs = 15000;   // {tijd} and {utc} to the minute

QString filledHtml(const QVector<ronde::ScriptPart> &parts)
{
    QString html = QStringLiteral("<div style=\"font-size:13pt; white-space:pre-wrap;\">");
    for (const ronde::ScriptPart &part : parts) {
        // Escaping comes before the line breaks are put in, or the <br> tags would be escaped too:
        // "a<b", newline, "c" becomes "a&lt;b<br>c".
        const QString text = part.text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
        switch (part.kind) {
        case ronde::ScriptPart::Kind::Text:
            html += text;
            break;
        case ronde::ScriptPart::Kind::Filled:
            html += QStringLiteral("<b>%1</b>").arg(text);
            break;
        case ronde::ScriptPart::Kind::Unknown:
            html += QStringLiteral("<span style=\"color:#b00000; text-decoration:underline;\">%1</span>").arg(text);
            break;
        }
    }
    return html + QStringLiteral("</div>");
}

} // namespace

// The database and the printer service are held by reference and must outlive the window. sources
// must be callable already, since the constructor ends with a refresh() that calls it.
NetScriptWindow::NetScriptWindow(store::Database &database, QString folder, output::PrinterService &printers,
                                 Sources sources, QWidget *mainWindow)
    : QWidget(mainWindow, Qt::Window), database_(database), folder_(std::move(folder)), printers_(printers),
      sources_(std::move(sources)), mainWindow_(mainWindow), clock_(new QTimer(this))
{
    setObjectName(QStringLiteral("frmDraaiboek"));
    setWindowTitle(QStringLiteral("Draaiboek"));
    // Opened or brought up to date, it leaves the keyboard where it is.
    setAttribute(Qt::WA_ShowWithoutActivating);
    resize(560, 620);

    tabs_ = new QTabWidget(this);
    filled_ = new QTextBrowser(this);
    filled_->setObjectName(QStringLiteral("txtIngevuld"));
    filled_->setAccessibleName(QStringLiteral("Draaiboek ingevuld"));
    filled_->setOpenLinks(false);
    tabs_->addTab(filled_, QStringLiteral("Voorlezen"));

    auto *editPage = new QWidget(this);
    editor_ = new QPlainTextEdit(editPage);
    editor_->setObjectName(QStringLiteral("txtDraaiboek"));
    editor_->setAccessibleName(QStringLiteral("Draaiboek"));
    placeholders_ = new QListWidget(editPage);
    placeholders_->setObjectName(QStringLiteral("lstInvulvelden"));
    placeholders_->setAccessibleName(QStringLiteral("Invulvelden"));
    placeholders_->setMaximumWidth(230);
    // Added in the order of scriptPlaceholders(), so a row number is also the index that
    // insertPlaceholder() looks up.
    for (const ronde::ScriptPlaceholder &placeholder : ronde::scriptPlaceholders())
        placeholders_->addItem(QStringLiteral("{%1}  %2").arg(placeholder.name, placeholder.meaning));
    unknown_ = new QLabel(editPage);
    unknown_->setObjectName(QStringLiteral("lblOnbekend"));
    unknown_->setWordWrap(true);
    unknown_->setStyleSheet(QStringLiteral("QLabel { color: #b00000; }"));
    saveButton_ = new QPushButton(QStringLiteral("Opslaan"), editPage);
    saveButton_->setObjectName(QStringLiteral("cmdOpslaan"));
    auto *editRow = new QHBoxLayout;
    editRow->addWidget(editor_, 1);
    editRow->addWidget(placeholders_);
    auto *editLayout = new QVBoxLayout(editPage);
    editLayout->addLayout(editRow, 1);
    editLayout->addWidget(unknown_);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(saveButton_);
    editLayout->addLayout(buttons);
    tabs_->addTab(editPage, QStringLiteral("Bewerken"));

    auto *printButton = new QPushButton(QStringLiteral("Afdrukken"), this);
    printButton->setObjectName(QStringLiteral("cmdAfdrukken"));
    printButton->setToolTip(QStringLiteral("Ctrl+P"));
    auto *closeButton = new QPushButton(QStringLiteral("Sluiten"), this);
    closeButton->setObjectName(QStringLiteral("cmdSluiten"));
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(printButton);
    bottom->addWidget(closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs_, 1);
    layout->addLayout(bottom);

    QString error;
    const std::optional<QString> kept = store::readNetScript(database_, folder_, &error);
    if (!error.isEmpty())
        platform::showMessage(error, QStringLiteral("Draaiboek"), platform::MessageIcon::Exclamation);
    // The default stands in only when no script was returned; a script kept as empty text stays
    // empty.
    saved_ = kept.value_or(ronde::defaultNetScript());
    editor_->setPlainText(saved_);

    // Connected after the first text is set, so the single refresh() at the end does the first
    // fill, when every widget it writes to exists. From here on setScript() refreshes through this
    // signal too.
    connect(editor_, &QPlainTextEdit::textChanged, this, &NetScriptWindow::refresh);
    connect(placeholders_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *item) { insertPlaceholder(placeholders_->row(item)); });
    connect(saveButton_, &QPushButton::clicked, this, &NetScriptWindow::save);
    connect(printButton, &QPushButton::clicked, this, &NetScriptWindow::printScript);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    auto *print = new QShortcut(QKeySequence(QStringLiteral("Ctrl+P")), this);
    connect(print, &QShortcut::activated, this, &NetScriptWindow::printScript);
    auto *keep = new QShortcut(QKeySequence(QStringLiteral("Ctrl+S")), this);
    connect(keep, &QShortcut::activated, this, &NetScriptWindow::save);
    clock_->setInterval(ClockMs);
    connect(clock_, &QTimer::timeout, this, &NetScriptWindow::refresh);
    refresh();
}

QString NetScriptWindow::script() const { return editor_->toPlainText(); }

void NetScriptWindow::setScript(const QString &script) { editor_->setPlainText(script); }

QString NetScriptWindow::filledText() const { return filledText_; }

// Reads the editor but never writes to it, so the textChanged signal that calls this cannot loop.
void NetScriptWindow::refresh()
{
    const QVector<ronde::ScriptPart> parts = ronde::fillNetScript(script(), ronde::scriptValues(sources_()));
    filledText_ = ronde::joinedText(parts);
    // setHtml() puts the view back at the top. Without keeping the position, each clock tick would
    // take the reader's place away; a position past the end of a shorter text is clamped by the
    // scroll bar.
    const int scrolled = filled_->verticalScrollBar() ? filled_->verticalScrollBar()->value() : 0;
    filled_->setHtml(filledHtml(parts));
    if (filled_->verticalScrollBar())
        filled_->verticalScrollBar()->setValue(scrolled);
    const QStringList unknown = ronde::unknownPlaceholders(parts);
    unknown_->setText(unknown.isEmpty() ? QString()
                                        : QStringLiteral("Onbekend invulveld, blijft staan zoals getypt: %1")
                                              .arg(unknown.join(QStringLiteral(", "))));
}

bool NetScriptWindow::save()
{
    QString error;
    if (!store::writeNetScript(database_, folder_, script(), &error)) {
        platform::showMessage(error, QStringLiteral("Draaiboek niet opgeslagen"), platform::MessageIcon::Critical);
        return false;
    }
    // Moved on only after a successful write, so after a failure the text still counts as changed
    // and closing tries again.
    saved_ = script();
    return true;
}

void NetScriptWindow::printScript()
{
    // Brings the clock values up to the moment of printing, as filledText_ may date from the last
    // tick.
    refresh();
    // Must come before printing: a printer that writes a file asks for its name when the document
    // starts.
    printers_.setFileProposal(QStringLiteral("Opslaglocatie Draaiboek.pdf"), QStringLiteral("Draaiboek.pdf"));
    try {
        output::printNetScript(printers_.current(), QStringLiteral("Draaiboek"), filledText_);
    } catch (const output::PrinterFailure &failure) {
        // Number 482, as for a cancelled save dialog, passes without a message; others, such as 75
        // for a file that cannot be written, are shown.
        if (failure.number() != output::PrinterErrorNumber)
            platform::showMessage(QStringLiteral("Het draaiboek is niet afgedrukt.\n\n") + failure.description(),
                                  QStringLiteral("Draaiboek"), platform::MessageIcon::Critical);
    }
}

void NetScriptWindow::insertPlaceholder(int row)
{
    const auto &all = ronde::scriptPlaceholders();
    if (row < 0 || row >= all.size())
        return;
    // Goes in at the cursor and replaces any selected text; the change itself triggers refresh().
    editor_->insertPlainText(QStringLiteral("{%1}").arg(all.at(row).name));
    editor_->setFocus();
}

void NetScriptWindow::showBeside()
{
    // Placed only when hidden, so a window already open stays where the user moved it.
    if (!isVisible() && mainWindow_) {
        const QRect main = mainWindow_->frameGeometry();
        const QScreen *screen = mainWindow_->screen();
        const QRect free = screen ? screen->availableGeometry() : QRect(0, 0, 1920, 1080);
        QPoint at(main.right() + 8, main.top());
        // With a right edge of 1919 and a width of 560, a main window ending at 1300 gives x 1308,
        // which fits (1868). Ending at 1500 it would reach 2068, so the window goes to x 1343, 40
        // below the top, over the main window.
        if (at.x() + width() > free.right())
            at = QPoint(free.right() - width() - 16, free.top() + 40);
        move(at);
    }
    clock_->start();
    // The timer stands still while the window is closed, so the text is filled anew before it
    // appears.
    refresh();
    show();
    raise();
}

void NetScriptWindow::closeEvent(QCloseEvent *event)
{
    // An edit not yet kept is kept on closing, as the notes window does.
    if (script() != saved_ && !save()) {
        // A failed save keeps the window open with the edited text still in it.
        event->ignore();
        return;
    }
    // Closing only hides the window, so the timer would otherwise go on refreshing it unseen;
    // showBeside() starts it again.
    clock_->stop();
    event->accept();
}

} // namespace notes
