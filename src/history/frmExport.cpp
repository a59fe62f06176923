#include "history/frmExport.h"

#include "history/progressrun.h"
#include "history/rounddate.h"
#include "history/attendance.h"
#include "platform/messages.h"
#include "platform/services.h"
#include "store/checkinstore.h"
#include "store/historystore.h"
#include "version.h"

#include <QDateEdit>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace history {

namespace {
const QString Title = QStringLiteral("Rondes exporteren");
}

frmExport::frmExport(store::Database &database, ShownRound shown, QWidget *owner)
    : QDialog(owner), database_(database), shown_(std::move(shown))
{
    setObjectName(QStringLiteral("frmExport"));
    setWindowTitle(Title);
    auto *layout = new QVBoxLayout(this);

    auto *which = new QGroupBox(QStringLiteral("Welke rondes"), this);
    auto *whichLayout = new QGridLayout(which);
    optGetoond = new QRadioButton(QStringLiteral("De getoonde ronde"), which);
    optGetoond->setObjectName(QStringLiteral("optGetoond"));
    optPeriode = new QRadioButton(QStringLiteral("Alle rondes van de periode"), which);
    optPeriode->setObjectName(QStringLiteral("optPeriode"));
    optGetoond->setChecked(true);
    const QDate today = platform::clock().localNow().date();
    dtpVan = new QDateEdit(defaultPeriodStart(today), which);
    dtpVan->setObjectName(QStringLiteral("dtpVan"));
    dtpTot = new QDateEdit(today, which);
    dtpTot->setObjectName(QStringLiteral("dtpTot"));
    for (QDateEdit *box : {dtpVan, dtpTot}) {
        box->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
        box->setCalendarPopup(true);
        box->setEnabled(false);
        connect(optPeriode, &QRadioButton::toggled, box, &QWidget::setEnabled);
    }
    whichLayout->addWidget(optGetoond, 0, 0, 1, 4);
    whichLayout->addWidget(optPeriode, 1, 0, 1, 4);
    whichLayout->addWidget(new QLabel(QStringLiteral("van"), which), 2, 0);
    whichLayout->addWidget(dtpVan, 2, 1);
    whichLayout->addWidget(new QLabel(QStringLiteral("tot en met"), which), 2, 2);
    whichLayout->addWidget(dtpTot, 2, 3);
    layout->addWidget(which);

    auto *format = new QGroupBox(QStringLiteral("Bestandssoort"), this);
    auto *formatLayout = new QVBoxLayout(format);
    optCsv = new QRadioButton(QStringLiteral("CSV, voor een rekenblad"), format);
    optCsv->setObjectName(QStringLiteral("optCsv"));
    optAdif = new QRadioButton(QStringLiteral("ADIF, voor een logboekprogramma"), format);
    optAdif->setObjectName(QStringLiteral("optAdif"));
    optCsv->setChecked(true);
    formatLayout->addWidget(optCsv);
    formatLayout->addWidget(optAdif);
    layout->addWidget(format);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdExporteren = new QPushButton(QStringLiteral("Exporteren"), this);
    cmdExporteren->setObjectName(QStringLiteral("cmdExporteren"));
    cmdExporteren->setDefault(true);
    cmdAnnuleren = new QPushButton(QStringLiteral("Annuleren"), this);
    cmdAnnuleren->setObjectName(QStringLiteral("cmdAnnuleren"));
    buttons->addWidget(cmdExporteren);
    buttons->addWidget(cmdAnnuleren);
    layout->addLayout(buttons);
    connect(cmdExporteren, &QPushButton::clicked, this, &frmExport::exportNow);
    connect(cmdAnnuleren, &QPushButton::clicked, this, &QDialog::reject);
}

bool frmExport::gather(ExportInput &input, QString &proposedName, int &undated)
{
    undated = 0;
    QString error;
    QVector<store::StoredRound> rounds;
    if (optGetoond->isChecked()) {
        const qint64 id = shown_.writtenId ? shown_.writtenId() : -1;
        if (id < 0) {
            platform::showMessage(QStringLiteral("Er wordt geen opgeslagen ronde getoond."), Title,
                                  platform::MessageIcon::Exclamation);
            return false;
        }
        rounds = store::readRounds(database_, {id}, &error);
        if (rounds.size() == 1)
            proposedName = QStringLiteral("Ronde-%1").arg(rounds.first().number);
    } else {
        const QDate from = dtpVan->date(), to = dtpTot->date();
        for (store::StoredRound &round : store::readRounds(database_, {}, &error)) {
            const std::optional<QDate> date = readRoundDate(round.datum);
            if (!date)
                ++undated;
            else if (*date >= from && *date <= to)
                rounds.append(std::move(round));
        }
        proposedName = QStringLiteral("Rondes-%1-%2").arg(from.toString(QStringLiteral("yyyyMMdd")),
                                                          to.toString(QStringLiteral("yyyyMMdd")));
    }
    if (!error.isEmpty()) {
        platform::showMessage(QStringLiteral("De rondes konden niet worden gelezen.\n\nReden: %1").arg(error), Title,
                              platform::MessageIcon::Critical);
        return false;
    }
    if (rounds.isEmpty()) {
        platform::showMessage(QStringLiteral("Er zijn geen rondes in deze periode."), Title,
                              platform::MessageIcon::Information);
        return false;
    }
    input.rounds = exportRounds(rounds, store::CheckInStore(database_).all());
    if (optGetoond->isChecked() && shown_.liveTurns) {
        const QStringList turns = shown_.liveTurns();
        for (ExportSlot &slot : input.rounds.first().participants)
            slot.turns = turns.value(slot.slot - 1);
    }
    input.grids = store::gridsByCall(database_);
    input.radio = readRadioFields(shown_.frequency ? shown_.frequency() : QString(),
                                  shown_.band ? shown_.band() : QString());
    input.createdUtc = platform::clock().utcNow();
    input.programVersion = QStringLiteral("%1.%2.%3").arg(app::VersionMajor).arg(app::VersionMinor).arg(app::VersionRevision);
    return true;
}

void frmExport::exportNow()
{
    ExportInput input;
    QString name;
    int undated = 0;
    if (!gather(input, name, undated))
        return;
    const bool csv = optCsv->isChecked();
    const QString suffix = csv ? QStringLiteral("csv") : QStringLiteral("adi");
    const QString path = chooseSaveFile(name + QLatin1Char('.') + suffix,
                                        csv ? QStringLiteral("CSV-bestanden (*.csv)")
                                            : QStringLiteral("ADIF-bestanden (*.adi)"),
                                        suffix);
    if (path.isEmpty())
        return;
    QString error;
    ProgressRun progress(QStringLiteral("Rondes exporteren..."), this);
    const WriteResult result =
        writeExport(path, csv ? ExportFormat::Csv : ExportFormat::Adif, input, progress.step(), &error);
    if (result == WriteResult::Cancelled)
        return;
    if (result == WriteResult::Failed) {
        platform::showMessage(QStringLiteral("Het bestand %1 kon niet worden geschreven.\n\nReden: %2")
                                  .arg(QDir::toNativeSeparators(path), error),
                              Title, platform::MessageIcon::Critical);
        return;
    }
    QString done = QStringLiteral("%1 rondes opgeslagen in %2").arg(input.rounds.size()).arg(QDir::toNativeSeparators(path));
    if (undated > 0)
        done += QStringLiteral("\n%1 rondes met %2 zijn niet meegenomen.").arg(undated).arg(UnknownDate);
    platform::showMessage(done, Title, platform::MessageIcon::Information);
    accept();
}

} // namespace history
