// Writes a demo program folder: netvoerder_demo DIR, then netvoerder --map DIR.
// Prints the calls that check in during the demo's live round, one a line.

#include "demofolder.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QTextStream err(stderr);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2) {
        err << "Gebruik: netvoerder_demo MAP\n";
        return 2;
    }
    const QString problem = demo::writeDemoFolder(arguments.at(1));
    if (!problem.isEmpty()) {
        err << problem << '\n';
        return 1;
    }
    QTextStream out(stdout);
    for (const QString &call : demo::demoLiveCalls())
        out << call << '\n';
    return 0;
}
