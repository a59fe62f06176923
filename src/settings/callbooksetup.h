#pragma once

#include <QString>
#include <QStringList>

namespace settings {

// Which online callbook fills the visitors the HAM-lijst does not know, and
// the user name the program logs in with. Kept in the settings file
// "callbook": line 1 the service ("HamQTH", "QRZ" or empty), line 2 the user
// name. The password is never in it (see platform/keyring.h).
enum class CallbookService { None, HamQth, Qrz };

struct CallbookSetup {
    CallbookService service = CallbookService::None;
    QString userName;

    bool isSetUp() const { return service != CallbookService::None && !userName.trimmed().isEmpty(); }
    bool operator==(const CallbookSetup &other) const
    {
        return service == other.service && userName == other.userName;
    }
    bool operator!=(const CallbookSetup &other) const { return !(*this == other); }
};

inline const QString CallbookFileName = QStringLiteral("callbook");

// The file's lines for a setup, and the setup its lines hold; an unknown
// service on line 1 counts as none.
QStringList callbookSetupLines(const CallbookSetup &setup);
CallbookSetup callbookSetupFromLines(const QStringList &lines);

// The service's name as the user sees it: "HamQTH", "QRZ.com"; empty for none.
QString callbookServiceName(CallbookService service);

} // namespace settings
