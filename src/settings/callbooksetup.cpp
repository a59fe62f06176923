/*
 * Turns a callbook choice into two settings lines and back, trimming both ways so stray blanks
 * never reach the setup.
 */
#include "settings/callbooksetup.h"

namespace settings {

QStringList callbookSetupLines(const CallbookSetup &setup)
{
    QString service;
    switch (setup.service) {
    case CallbookService::None: break;
    case CallbookService::HamQth: service = QStringLiteral("HamQTH"); break;
    // This word is what callbookSetupFromLines compares with; storing the displayed "QRZ.com"
    // instead would read back as None.
    case CallbookService::Qrz: service = QStringLiteral("QRZ"); break;
    }
    return {service, setup.userName.trimmed()};
}

CallbookSetup callbookSetupFromLines(const QStringList &lines)
{
    CallbookSetup setup;
    // value() gives an empty string past the end of the list, so an empty list yields None and no
    // user name.
    const QString service = lines.value(0).trimmed();
    if (service.compare(QLatin1String("HamQTH"), Qt::CaseInsensitive) == 0)
        setup.service = CallbookService::HamQth;
    else if (service.compare(QLatin1String("QRZ"), Qt::CaseInsensitive) == 0)
        setup.service = CallbookService::Qrz;
    setup.userName = lines.value(1).trimmed();
    return setup;
}

QString callbookServiceName(CallbookService service)
{
    switch (service) {
    case CallbookService::None: return QString();
    case CallbookService::HamQth: return QStringLiteral("HamQTH");
    case CallbookService::Qrz: return QStringLiteral("QRZ.com");
    }
    return QString();
}

} // namespace settings
