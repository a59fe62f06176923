#include "output/roundlogo.h"

// The resources live in a static library: nothing would pull them into the
// program unless they are registered from code that is linked anyway.
static void registerOutputResources()
{
    Q_INIT_RESOURCE(output);
}

namespace output {

QImage roundLogo()
{
    static const QImage logo = [] {
        registerOutputResources();
        return QImage(QStringLiteral(":/output/logo.png"));
    }();
    return logo;
}

} // namespace output
