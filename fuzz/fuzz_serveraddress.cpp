// Any text as a club database's address: read, or refused with a reason;
// an address read and shown reads back as the same address.
#include "fuzzsupport.h"
#include "store/serveraddress.h"

NETVOERDER_FUZZ_INIT

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(fuzzing::bytes(data, size));
    store::ServerAddress address;
    QString error;
    if (!store::ServerAddress::parse(text, &address, &error)) {
        if (error.isEmpty())
            __builtin_trap();
        return 0;
    }
    store::ServerAddress again;
    if (!store::ServerAddress::parse(address.shown(), &again, &error) || again.shown() != address.shown())
        __builtin_trap();
    return 0;
}
