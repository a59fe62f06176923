// The tests' own callbook server as a program of its own, for the runs of
// the real program: listens on 127.0.0.1, writes its port to the file
// named, and answers until it is ended.
#include "callbookserver.h"

#include <QCoreApplication>
#include <QFile>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    if (argc < 2)
        return 2;
    testsupport::CallbookServer server;
    server.stations.insert(QStringLiteral("QQ9ZZZ"), {QStringLiteral("Petr"), QStringLiteral("Neratovice"),
                                                      QStringLiteral("JO70gg"), QStringLiteral("Czech Republic")});
    server.stations.insert(QStringLiteral("QQ9YYY"), {QStringLiteral("Jan"), QStringLiteral("Zwolle"),
                                                      QStringLiteral("JO32ce"), QStringLiteral("Netherlands")});
    server.stations.insert(QStringLiteral("QQ9XXX"), {QStringLiteral("Klaas"), QStringLiteral("Kampen"),
                                                      QStringLiteral("JO22xx"), QStringLiteral("Netherlands")});
    server.stations.insert(QStringLiteral("QQ9VVV"), {QStringLiteral("Vera"), QStringLiteral("Vaals"),
                                                      QStringLiteral("JO20sr"), QStringLiteral("Netherlands")});
    server.slowCalls.insert(QStringLiteral("QQ9VVV"), 4000);   // time to type a name first
    QFile port(QString::fromLocal8Bit(argv[1]));
    if (!port.open(QIODevice::WriteOnly) || port.write(QByteArray::number(server.port()) + '\n') <= 0)
        return 1;
    port.close();
    return application.exec();
}
