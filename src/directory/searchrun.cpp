/*
 * Runs one database search on its own thread and hands the rows it finds to the owner's thread in
 * batches. The search thread fills a waiting result under a mutex and posts a queued call; that
 * call emits a signal, and take() then moves the lines out. The running and cancelled flags, the
 * error text and the signals are touched only on the object's thread.
 */
#include "directory/searchrun.h"

#include "directory/searchchooser.h"
#include "store/foundrows.h"
#include "store/recordset.h"
#include "store/schema.h"

#include <QElapsedTimer>
#include <QMetaObject>

namespace directory {

SearchRun::SearchRun(const QString &databasePath, int chooserIndex, const QString &text, bool partialCall,
                     QObject *parent)
    : QObject(parent), path_(databasePath), chooser_(chooserIndex), text_(text), partialCall_(partialCall),
      search_(std::make_unique<store::FileSearch>(databasePath))
{
}

SearchRun::~SearchRun()
{
    // Interrupting first keeps the join short; a std::thread destroyed while still joinable would
    // end the program.
    search_->interrupt();
    if (thread_.joinable())
        thread_.join();
}

void SearchRun::start()
{
    // A search that ended by itself leaves its thread joinable, so a second start() does nothing.
    if (running_ || thread_.joinable())
        return;
    const QString column = searchColumn(chooser_);
    const store::FindCriterion criterion = chooser_ == ChooserCall ? store::FindCriterion::endsWith(column, text_)
                                                                   : store::FindCriterion::contains(column, text_);
    running_ = true;
    thread_ = std::thread([this, criterion] { run(criterion); });
}

void SearchRun::cancel()
{
    if (!running_)
        return;
    // Set before the thread is stopped, so a hand-over already queued emits no linesReady().
    cancelled_ = true;
    search_->interrupt();
    if (thread_.joinable())
        thread_.join();
    running_ = false;
    emit cancelled();
}

SearchResult SearchRun::take()
{
    SearchResult taken;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        taken = std::move(waiting_);
        waiting_ = SearchResult();
        // Cleared under the lock that empties the result, so lines added afterwards can signal
        // again.
        signalled_ = false;
    }
    handedOver_ += taken.lineCount();
    return taken;
}

// On the search's thread: lines go into the waiting result, and the window
// hears of them once per batch.
void SearchRun::run(store::FindCriterion criterion)
{
    const QStringList columns{QStringLiteral("call"), QStringLiteral("naam"), QStringLiteral("qth")};
    QElapsedTimer sinceHandOver;
    sinceHandOver.start();
    qsizetype read = 0;
    const QString error = search_->run(store::QrzTable, criterion, columns,
                                       [&](int position, const QAnyStringView *values) {
                                           bool due;
                                           {
                                               const std::lock_guard<std::mutex> lock(mutex_);
                                               waiting_.appendLine(position, values[0], values[1], values[2]);
                                               ++read;
                                               // The 40th row is handed over at once, however fast
                                               // it came; other rows wait until 40 ms have passed.
                                               due = read == FirstBatchLines || sinceHandOver.elapsed() >= BatchMs;
                                           }
                                           if (due) {
                                               handOver();
                                               sinceHandOver.restart();
                                           }
                                           return true;
                                       });
    if (search_->interrupted())
        return;   // cancelled: nobody waits for more
    QMetaObject::invokeMethod(
        this,
        [this, error] {
            running_ = false;
            error_ = error;
            // Rows read after the last batch have had no signal of their own, so they are
            // announced before finished().
            if (waiting_.lineCount() > 0)
                emit linesReady();
            emit finished();
        },
        Qt::QueuedConnection);
}

void SearchRun::handOver()
{
    // While a signal is outstanding, further batches just join the waiting result, so the event
    // queue does not fill up.
    if (signalled_.exchange(true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!cancelled_)
                emit linesReady();
        },
        Qt::QueuedConnection);
}

} // namespace directory
