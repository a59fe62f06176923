// A round journal of any bytes left by an earlier run: it is read or told
// damaged, put aside, and what it keeps is written to the database or kept.
// "@SERVER@" in an input stands for the database the journal belongs to.
#include "fuzzsupport.h"
#include "round/roundjournal.h"
#include "store/database.h"

NETVOERDER_FUZZ_INIT

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString dir = fuzzing::freshFolder();
    QString error;
    auto database = store::Database::open(dir + QStringLiteral("/netvoerderbase.mdb"), &error);
    if (!database)
        __builtin_trap();
    const QString server = database->path();
    QByteArray content = fuzzing::bytes(data, size);
    content.replace("@SERVER@", server.toUtf8());
    fuzzing::writeFile(dir + QLatin1Char('/') + ronde::RoundJournal::FileName, content);
    {
        const ronde::RoundJournal journal(dir, server);
        const auto pending = journal.pending();
        if (pending && journal.isDamaged())
            __builtin_trap();   // a journal is either read or damaged
        journal.isOtherServers();
    }
    ronde::writeKeptRounds(dir, *database);
    return 0;
}
