#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace store {

class Database;

// One station as an online callbook described it, with when it was fetched.
struct CachedStation {
    QString call;
    QString naam;
    QString qth;
    QString grid;
    QString land;
    QDateTime fetched;   // UTC
};

// The callbook's answers kept in table "callbook_cache" of either store, one
// row per call (upper case): a call asked again replaces its row.
class CallbookCache {
public:
    explicit CallbookCache(Database &database) : database_(database) {}

    // The kept answer for the call, whatever its age; none when never kept
    // or when the store cannot be read.
    std::optional<CachedStation> find(const QString &call) const;
    bool keep(const CachedStation &station);

    QString lastError() const { return lastError_; }

private:
    Database &database_;
    mutable QString lastError_;
};

} // namespace store
