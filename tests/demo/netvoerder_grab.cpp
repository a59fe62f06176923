// Saves what the X screen shows as a PNG: netvoerder_grab FILE [X Y WIDTH HEIGHT]
// (screen pixels). Used by scripts/screenshots.sh under Xvfb.

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
    QTextStream err(stderr);
    if (arguments.size() != 2 && arguments.size() != 6) {
        err << "Gebruik: netvoerder_grab BESTAND.png [X Y BREEDTE HOOGTE]\n";
        return 2;
    }
    int area[4] = {0, 0, -1, -1};
    for (int i = 0; i < 4 && arguments.size() == 6; ++i) {
        bool ok = false;
        area[i] = arguments.at(i + 2).toInt(&ok);
        if (!ok) {
            err << "Geen getal: " << arguments.at(i + 2) << '\n';
            return 2;
        }
    }
    QScreen *screen = QGuiApplication::primaryScreen();
    const QPixmap shot = screen ? screen->grabWindow(0, area[0], area[1], area[2], area[3]) : QPixmap();
    if (shot.isNull() || !shot.save(arguments.at(1), "PNG")) {
        err << "Het scherm kon niet bewaard worden in " << arguments.at(1) << '\n';
        return 1;
    }
    return 0;
}
