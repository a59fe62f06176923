#pragma once

#include "directory/directory.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

namespace store {
class FileSearch;
struct FindCriterion;
}

namespace directory {

// A pattern search of the directory file on a thread beside the window, its
// lines handed over as they are read: the first screenful at once, the rest
// in batches, so the results window opens and answers while a search of a
// million stations still runs. Destroying the run (or cancel()) stops it.
class SearchRun : public QObject {
    Q_OBJECT
public:
    // Lines are handed over once this many are waiting, or after BatchMs.
    static constexpr int FirstBatchLines = 40;
    static constexpr int BatchMs = 40;

    SearchRun(const QString &databasePath, int chooserIndex, const QString &text, bool partialCall,
              QObject *parent = nullptr);
    ~SearchRun() override;

    void start();
    void cancel();
    bool isRunning() const { return running_; }
    bool isCancelled() const { return cancelled_; }
    // The lines read since the last call, moved out of the run.
    SearchResult take();
    // Every line handed over so far.
    qsizetype linesSoFar() const { return handedOver_; }
    const QString &error() const { return error_; }

signals:
    // Lines are waiting for take(); sent once until they are taken.
    void linesReady();
    // The search has read its last row (error() tells of a failure).
    void finished();
    // cancel() ended the search; nothing more comes.
    void cancelled();

private:
    void run(store::FindCriterion criterion);
    void handOver();

    QString path_;
    int chooser_;
    QString text_;
    bool partialCall_;
    std::unique_ptr<store::FileSearch> search_;
    std::thread thread_;
    std::mutex mutex_;
    SearchResult waiting_;       // guarded by mutex_
    std::atomic<bool> signalled_{false};
    bool running_ = false;
    bool cancelled_ = false;
    qsizetype handedOver_ = 0;
    QString error_;
};

} // namespace directory
