// Writes the manual page to the file named on the command line; run by the
// build, so the installed page always matches --help.

#include "app/manualpage.h"
#include "platform/checkedfile.h"

int main(int argc, char *argv[])
{
    if (argc != 2)
        return 2;
    return platform::writeFileWhole(QString::fromLocal8Bit(argv[1]), app::manualPage().toUtf8()) ? 0 : 1;
}
