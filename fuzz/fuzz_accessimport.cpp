// Bringing over an Access file of any bytes into a new database: it is
// refused with a message and leaves nothing, or the new database opens.
#include "fuzzsupport.h"
#include "store/accessimport.h"
#include "store/accessreader.h"
#include "store/database.h"

#include <QFileInfo>

NETVOERDER_FUZZ_INIT

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    store::setAccessReadStallTimeout(2000);
    const QString dir = fuzzing::freshFolder();
    const QString access = dir + QStringLiteral("/oud.mdb");
    const QString target = dir + QStringLiteral("/netvoerderbase.mdb");
    fuzzing::writeFile(access, fuzzing::bytes(data, size));
    const store::ImportReport report = store::importAccessDatabase(access, target);
    if (report.message.isEmpty())
        __builtin_trap();   // success and refusal are both told
    if (!report.ok) {
        if (QFileInfo::exists(target))
            __builtin_trap();   // a refused import leaves no half database
        return 0;
    }
    QString error;
    if (!store::Database::open(target, &error))
        __builtin_trap();   // what the import made, the program opens
    return 0;
}
