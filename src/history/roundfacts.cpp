#include "history/roundfacts.h"

#include "history/adifexport.h"
#include "platform/services.h"
#include "store/recordset.h"

#include <QComboBox>
#include <QTime>

namespace history {

RoundFactsKeeper::RoundFactsKeeper(store::Database &database, store::RecordSet &rounds, std::function<bool()> isLive,
                                   std::function<store::RoundFacts()> current, QObject *parent)
    : QObject(parent), store_(database), isLive_(std::move(isLive)), current_(std::move(current))
{
    connect(&rounds, &store::RecordSet::written, this, &RoundFactsKeeper::written);
}

void RoundFactsKeeper::written(qint64 id, bool added)
{
    if (!isLive_())
        return;
    store::RoundFacts facts = current_();
    bool found = false;
    const store::RoundFacts before = added ? store::RoundFacts() : store_.forRound(id, &found);
    if (found && before.startUtc.isValid()) {
        facts.startUtc = before.startUtc;
    } else {
        QDateTime now = platform::clock().utcNow().toUTC();
        now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
        facts.startUtc = now;
    }
    if (found && before.frequency == facts.frequency && before.unit == facts.unit && before.band == facts.band
        && before.mode == facts.mode)
        return;
    // A refused write is not told here: the round itself is, by its save notice.
    store_.record(id, facts);
}

QComboBox *makeModeBox(QWidget *parent, const QString &remembered, std::function<void(const QString &)> save)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QStringLiteral("cboMode"));
    box->setToolTip(QStringLiteral("Soort uitzending van de ronde (voor de export naar een logboek)"));
    box->setAccessibleName(QStringLiteral("Mode"));
    for (const NetMode &mode : netModes())
        box->addItem(mode.shown);
    box->setCurrentText(netMode(remembered).shown);
    QObject::connect(box, &QComboBox::currentTextChanged, box, [save = std::move(save)](const QString &text) { save(text); });
    return box;
}

} // namespace history
