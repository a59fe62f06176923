/*
 * Shows what a member list import would do and carries it out on request. The constructor turns
 * the ready-made plan into a summary and a preview table, and showLines keeps the table and the
 * Importeren button in step with the check box. importNow turns the plan and the check box into
 * station changes and stores them beside the window, while importing_ holds off a second start and
 * the closing of the window. The outcome comes back through error and cancelled, which decide the
 * message and whether the window closes.
 */
#include "history/frmLedenImport.h"

#include "history/dutchcount.h"
#include "history/progressrun.h"
#include "platform/messages.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace history {

namespace {
const QString Title = QStringLiteral("HAM-lijst importeren");

// The switch has no default, so a compiler can warn when an encoding is added without a name. Utf8
// leaves the switch and shares the return below with any value outside the list.
QString encodingName(CsvEncoding encoding)
{
    switch (encoding) {
    case CsvEncoding::Utf16:
        return QStringLiteral("UTF-16");
    case CsvEncoding::Windows1252:
        return QStringLiteral("Windows-1252");
    case CsvEncoding::Utf8:
        break;
    }
    return QStringLiteral("UTF-8");
}
} // namespace

// The plan has been moved into plan_ by the time the body runs, so everything below reads plan_.
// The database is kept by reference for importNow and is not used here.
frmLedenImport::frmLedenImport(store::Database &database, const QString &fileName, MemberImportPlan plan,
                               QWidget *owner)
    : QDialog(owner), database_(database), plan_(std::move(plan))
{
    setObjectName(QStringLiteral("frmLedenImport"));
    setWindowTitle(Title);
    resize(760, 520);
    auto *layout = new QVBoxLayout(this);

    lblSamenvatting = new QLabel(this);
    lblSamenvatting->setObjectName(QStringLiteral("lblSamenvatting"));
    lblSamenvatting->setWordWrap(true);
    int unreadable = 0;
    for (const BadMemberLine &b : plan_.bad)
        unreadable += b.lastLine - b.line + 1;
    // All four texts go in at once, so a file name that holds something like %2 is not filled in a
    // second time.
    QString summary = QStringLiteral("%1\n%2, %3 al in de HAM-lijst, %4 niet te lezen.")
                          .arg(QFileInfo(fileName).fileName(),
                               countText(int(plan_.added.size()), QStringLiteral("nieuw station"), QStringLiteral("nieuwe stations")),
                               countText(int(plan_.existing.size()), QStringLiteral("call staat"), QStringLiteral("calls staan")),
                               countText(unreadable, QStringLiteral("regel is"), QStringLiteral("regels zijn")));
    summary += QStringLiteral("\nGelezen als %1, velden gescheiden door '%2'.")
                   .arg(encodingName(plan_.encoding))
                   .arg(plan_.separator);
    if (!plan_.ignoredHeaders.isEmpty())
        summary += QStringLiteral("\nNiet gebruikte kolommen: %1").arg(plan_.ignoredHeaders.join(QStringLiteral(", ")));
    lblSamenvatting->setText(summary);
    layout->addWidget(lblSamenvatting);

    chkBijwerken = new QCheckBox(QStringLiteral("Bestaande calls bijwerken met de gegevens uit het bestand"), this);
    chkBijwerken->setObjectName(QStringLiteral("chkBijwerken"));
    // Without known calls there is nothing to update, so the box stays unchecked and disabled.
    chkBijwerken->setEnabled(!plan_.existing.isEmpty());
    connect(chkBijwerken, &QCheckBox::toggled, this, &frmLedenImport::showLines);
    layout->addWidget(chkBijwerken);

    // A view over the plan: no item per cell, whatever the list's length.
    preview_ = new MemberPreviewModel(plan_, this);
    lstRegels = new QTableView(this);
    lstRegels->setObjectName(QStringLiteral("lstRegels"));
    lstRegels->setModel(preview_);
    lstRegels->verticalHeader()->hide();
    // Fixed heights spare the view from measuring rows, which counts with a long list.
    lstRegels->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    lstRegels->setWordWrap(false);
    lstRegels->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstRegels->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstRegels->horizontalHeader()->setStretchLastSection(true);
    // Widths from the first lines, not from all of them.
    lstRegels->horizontalHeader()->setResizeContentsPrecision(200);
    layout->addWidget(lstRegels, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdImporteren = new QPushButton(QStringLiteral("Importeren"), this);
    cmdImporteren->setObjectName(QStringLiteral("cmdImporteren"));
    cmdAnnuleren = new QPushButton(QStringLiteral("Annuleren"), this);
    cmdAnnuleren->setObjectName(QStringLiteral("cmdAnnuleren"));
    buttons->addWidget(cmdImporteren);
    buttons->addWidget(cmdAnnuleren);
    layout->addLayout(buttons);
    connect(cmdImporteren, &QPushButton::clicked, this, &frmLedenImport::importNow);
    connect(cmdAnnuleren, &QPushButton::clicked, this, &QDialog::reject);
    // Comes last because it uses the model, the table and the import button, which all have to
    // exist by then.
    showLines();
}

// Runs at the start and at each change of the check box. Widths are measured after the model has
// taken the new setting. Importing needs at least one new station, or known calls with the box
// ticked: with 0 new and 5 known the button works just while it is ticked.
void frmLedenImport::showLines()
{
    const bool update = chkBijwerken->isChecked();
    preview_->setUpdateExisting(update);
    lstRegels->resizeColumnsToContents();
    cmdImporteren->setEnabled(!plan_.added.isEmpty() || (update && !plan_.existing.isEmpty()));
}

// During storing this does nothing, not even pass on a cancel: the work refers to plan_ and to
// locals of importNow, so the window has to outlast it.
void frmLedenImport::reject()
{
    if (!importing_)
        QDialog::reject();
}

void frmLedenImport::importNow()
{
    if (importing_)
        return;   // the click before is still at work
    // Read once, so the stored changes and the count in the closing message rest on the same
    // choice.
    const bool update = chkBijwerken->isChecked();
    // An empty text means that writing is possible. Otherwise the reason goes straight to the
    // failure message below, without a progress box.
    QString error = database_.writeRefusal();
    bool cancelled = false;
    int changeCount = 0;
    if (error.isEmpty()) {
        // Stored beside the window, over a connection of its own: a hundred
        // thousand stations and their search index take a while.
        const store::Database::AsideAddress ownConnection = database_.asideAddress();
        ProgressRun progress(QStringLiteral("Stations opslaan..."), this);
        importing_ = true;
        progress.runAside([&](const ProgressRun::Step &step) {
            // changeCount is set before storing starts, because the step callback passes it on as
            // the total.
            const QVector<store::StationChange> changes = memberChanges(plan_, update);
            changeCount = int(changes.size());
            const std::unique_ptr<store::Database> writer =
                ownConnection.open(&error, store::Database::Access::Write);
            if (writer)
                error = store::applyStationChanges(
                    *writer, changes, [&](int done) { return step(done, changeCount); }, &cancelled);
        });
        // Reset before the messages, or the window could no longer be closed nor a new import
        // started.
        importing_ = false;
        progress.close();
    }
    // What the store did is what counts: a cancel that came after the
    // commit changes nothing.
    if (cancelled) {
        platform::showMessage(QStringLiteral("Het importeren is afgebroken; de HAM-lijst is niet gewijzigd."), Title,
                              platform::MessageIcon::Information);
        return;
    }
    // Tested after cancelled, so a cancelled run shows one message even if error holds text too.
    // In both cases the window stays open and the import can be tried again.
    if (!error.isEmpty()) {
        platform::showMessage(QStringLiteral("De stations konden niet worden opgeslagen; de HAM-lijst is niet "
                                             "gewijzigd.\n\nReden: %1").arg(error),
                              Title, platform::MessageIcon::Critical);
        return;
    }
    // What is not a new station counts as an update: 5 changes with 3 new stations give 2. This
    // rests on memberChanges yielding one change for each new station.
    const int updated = update ? int(changeCount - plan_.added.size()) : 0;
    platform::showMessage(QStringLiteral("%1 toegevoegd, %2 bijgewerkt.")
                              .arg(countText(int(plan_.added.size()), QStringLiteral("station"), QStringLiteral("stations")))
                              .arg(updated),
                          Title, platform::MessageIcon::Information);
    accept();
}

} // namespace history
