/*
 * Gathers bytes until a mebibyte is pending, writes them out, and commits the file only if opening
 * and each write succeeded.
 */
#include "history/chunkedwriter.h"

namespace history {

namespace {
constexpr int ChunkSize = 1 << 20;
}

ChunkedWriter::ChunkedWriter(const QString &path) : file_(path)
{
    ok_ = file_.open();
}

void ChunkedWriter::add(const QByteArray &bytes)
{
    if (!ok_)
        return;
    pending_ += bytes;
    if (pending_.size() >= ChunkSize)
        flush();
}

void ChunkedWriter::flush()
{
    // After one failure the short circuit skips further writes, while the pending bytes are still
    // dropped.
    ok_ = ok_ && file_.write(pending_);
    pending_.clear();
}

WriteResult ChunkedWriter::cancel()
{
    file_.cancel();
    return WriteResult::Cancelled;
}

WriteResult ChunkedWriter::finish(QString *reason)
{
    flush();
    if (ok_ && file_.commit())
        return WriteResult::Written;
    if (reason)
        *reason = file_.failure();
    return WriteResult::Failed;
}

} // namespace history
