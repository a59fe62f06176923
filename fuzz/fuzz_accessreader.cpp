// The Access reader on any bytes as a file: it refuses or reads, and what it
// reads is whole and plausible; the reading child may die, the program not.
#include "fuzzsupport.h"
#include "store/accessreader.h"

NETVOERDER_FUZZ_INIT

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // A reader that loops on damage counts as stalled well before the fuzzer's own timeout.
    store::setAccessReadStallTimeout(2000);
    const QString path = fuzzing::freshFolder() + QStringLiteral("/netvoerderbase.mdb");
    fuzzing::writeFile(path, fuzzing::bytes(data, size));
    const store::AccessReadResult result = store::readAccessTables(
        path, {QStringLiteral("ronde"), QStringLiteral("qrz"), QStringLiteral("notes")});
    if (result.ok == !result.reason.isEmpty() || (!result.ok && !result.tables.isEmpty()))
        __builtin_trap();   // a refusal always says why and hands nothing over
    for (const store::AccessTable &table : result.tables)
        for (const QStringList &row : table.rows)
            if (row.size() != table.columns.size())
                __builtin_trap();
    return 0;
}
