// Prepares the program folder for the whole-net run of the real program:
// wholenet_folder DIR
#include "netfolder.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: wholenet_folder DIR\n");
        return 2;
    }
    const QString error = wholenet::prepareFolder(QString::fromLocal8Bit(argv[1]));
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
