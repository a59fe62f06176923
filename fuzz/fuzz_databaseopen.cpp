// Any bytes as the program's database file: opened, or refused with a Dutch
// message and left exactly as it was.
#include "fuzzsupport.h"
#include "store/database.h"

NETVOERDER_FUZZ_INIT

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray content = fuzzing::bytes(data, size);
    const QString path = fuzzing::freshFolder() + QStringLiteral("/netvoerderbase.mdb");
    for (auto check : {store::Database::Check::Layout, store::Database::Check::EveryPage}) {
        fuzzing::writeFile(path, content);
        QString error;
        auto database = store::Database::open(path, &error, check);
        if (database)
            continue;
        if (error.isEmpty())
            __builtin_trap();   // a refusal names its cause
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || file.readAll() != content)
            __builtin_trap();   // a refused file is left as it was
    }
    return 0;
}
