/*
 * Listens to the live round and stores the station's radio facts with it. Without a writer, each
 * save makes written read and update the facts store directly. After writeThrough, saves hand the
 * facts to the RoundWriter instead, and edits between saves are noted there too. Both ways fix a
 * round's start once and reuse it, from the store in the first case and from begins_ in the
 * second. makeModeBox is separate and only builds the mode choice.
 */
#include "history/roundfacts.h"

#include "history/adifexport.h"
#include "platform/services.h"
#include "round/liveround.h"
#include "store/roundwriter.h"

#include <QComboBox>
#include <QTime>

namespace history {

RoundFactsKeeper::RoundFactsKeeper(store::Database &database, ronde::LiveRound &live,
                                   std::function<store::RoundFacts()> current, QObject *parent)
    : QObject(parent), store_(database), live_(live), current_(std::move(current))
{
    connect(&live_, &ronde::LiveRound::saved, this, &RoundFactsKeeper::written);
}

bool RoundFactsKeeper::isLive() const
{
    return live_.mode() == ronde::LiveRound::Mode::Entry;
}

namespace {

// Drops the milliseconds and keeps date and UTC: 19:30:05.730 becomes 19:30:05.
QDateTime nowToTheSecond()
{
    QDateTime now = platform::clock().utcNow().toUTC();
    now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
    return now;
}

} // namespace

// Call this once, with a writer that lives as long as the live round's signals can arrive:
// noteChange uses it unchecked, and a second call would connect everything twice.
void RoundFactsKeeper::writeThrough(store::RoundWriter *writer)
{
    writer_ = writer;
    // A new round begun afresh begins when it is first changed.
    connect(&live_, &ronde::LiveRound::roundRead, this, [this] {
        // Every new round without a key shares -1, so without this a fresh round would inherit the
        // begin of the one before it.
        if (live_.showsBlankNewRound())
            begins_.remove(-1);
    });
    // Every change of the live round notes the facts, so the journal keeps them.
    connect(&live_, &ronde::LiveRound::slotEdited, this, &RoundFactsKeeper::noteChange);
    connect(&live_, &ronde::LiveRound::headerChanged, this, &RoundFactsKeeper::noteChange);
    connect(&live_, &ronde::LiveRound::markChanged, this, &RoundFactsKeeper::noteChange);
}

// Connected only in writeThrough, after writer_ is set.
void RoundFactsKeeper::noteChange()
{
    if (isLive())
        writer_->noteFacts(factsOfNow(live_.shownId()));
}

// The first call for an id fixes its start and later calls repeat it: with a first change at
// 19:30:05, facts taken at 19:42 still carry 19:30:05. The other fields are those of the moment.
store::RoundFacts RoundFactsKeeper::factsOfNow(qint64 id)
{
    store::RoundFacts facts = current_();
    if (!begins_.contains(id))
        begins_.insert(id, nowToTheSecond());
    facts.startUtc = begins_.value(id);
    return facts;
}

void RoundFactsKeeper::written(qint64 id, bool added)
{
    if (!isLive())
        return;
    if (writer_) {
        // A new round keeps the begin noted while it had no key.
        if (added && begins_.contains(-1))
            begins_.insert(id, begins_.take(-1));
        // Must come after the begin has moved from -1 to the real id; otherwise factsOfNow would
        // find none and take the time of saving as the start.
        const store::RoundFacts facts = factsOfNow(id);
        const auto last = handedOver_.constFind(id);
        // The start is left out of the comparison, since it stays the same for an id once noted.
        if (last != handedOver_.cend() && last->frequency == facts.frequency && last->unit == facts.unit
            && last->band == facts.band && last->mode == facts.mode)
            return;   // nothing new for the server
        handedOver_.insert(id, facts);
        writer_->writeFacts(id, facts);
        return;
    }
    store::RoundFacts facts = current_();
    bool found = false;
    // A round just added has no earlier facts to look up, so found stays false and the start
    // becomes the present moment.
    const store::RoundFacts before = added ? store::RoundFacts() : store_.forRound(id, &found);
    // A start already stored wins, so saving a round again does not move its beginning.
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
    // Chosen before the signal is connected, so showing the remembered mode does not call save.
    box->setCurrentText(netMode(remembered).shown);
    // The box is also the context object, so the connection and the save function it holds end
    // with the box.
    QObject::connect(box, &QComboBox::currentTextChanged, box, [save = std::move(save)](const QString &text) { save(text); });
    return box;
}

} // namespace history
