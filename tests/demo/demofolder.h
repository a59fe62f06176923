#pragma once

// A program folder with made-up stations and rounds, for screenshots and
// for trying the program out. Every callsign, name and address is fictional.

#include <QList>
#include <QString>
#include <QStringList>

namespace demo {

struct DemoStation {
    QString call, naam, qth, grid, byzonderheden, email;
};

struct DemoParticipant {
    QString call;
    QString topic;
    bool listening = false;
};

struct DemoRound {
    QString datum;
    QList<DemoParticipant> participants;   // the first is the net controller
};

// The club station the net is carried by and its home locator.
inline const QString DemoClubCall = QStringLiteral("PI9DEM");
inline const QString DemoHomeGrid = QStringLiteral("JO22qd");
inline const QString DemoController = QStringLiteral("PA9MAR");

QList<DemoStation> demoStations();
QList<DemoRound> demoRounds();
// The calls that check in during the round the screenshots show live.
QStringList demoLiveCalls();

// Writes the database and the settings files into folder (made when
// missing). Refuses a folder that already holds a database. Returns an
// empty text on success, otherwise what went wrong.
QString writeDemoFolder(const QString &folder);

} // namespace demo
