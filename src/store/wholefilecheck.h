#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <thread>

struct sqlite3;

namespace store {

// Reads every page of an SQLite database file once (PRAGMA quick_check) on
// a thread of its own, over a read-only connection of its own, so a start
// after a run that did not end cleanly shows its window as quickly as any
// other. The window's connection may go on reading and writing meanwhile.
// Destroying the check stops it and waits for its thread.
class WholeFileCheck : public QObject {
    Q_OBJECT
public:
    explicit WholeFileCheck(QString path, QObject *parent = nullptr);
    ~WholeFileCheck() override;

    void start();
    bool isRunning() const { return running_; }

signals:
    // On the thread that made the check, once: fault is empty when every
    // page read well, otherwise SQLite's account of the first damage.
    void finished(const QString &fault);

private:
    void run();

    QString path_;
    std::thread thread_;
    std::atomic<sqlite3 *> connection_{nullptr};
    std::atomic<bool> stopping_{false};
    bool running_ = false;
};

} // namespace store
