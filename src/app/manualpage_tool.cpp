// Writes the manual page to the file named on the command line; run by the
// build, so the installed page always matches --help.

#include "app/manualpage.h"

#include <QSaveFile>

int main(int argc, char *argv[])
{
    if (argc != 2)
        return 2;
    QSaveFile file(QString::fromLocal8Bit(argv[1]));
    const QByteArray page = app::manualPage().toUtf8();
    return file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && file.write(page) == page.size() && file.commit()
               ? 0
               : 1;
}
