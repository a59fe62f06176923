/*
 * Opens the database in a folder, builds the main window over it when first asked for, and writes
 * or reads rows of that database directly. A test usually stores rounds or stations first, then
 * takes the window and acts on it. storedValue() then looks at the result through a database
 * object of its own, apart from the one the window was given.
 */
#pragma once

// For window tests: a program folder with its database and main window.

#include "app/frmMain.h"
#include "maincontrols.h"
#include "store/database.h"
#include "store/recordset.h"
#include "store/schema.h"

#include <QDir>
#include <QTimer>
#include <memory>

namespace testsupport {

struct Program {
    explicit Program(const QString &folder) : folder(folder)
    {
        QString error;
        database = store::Database::open(QDir(folder).filePath(store::DatabaseFileName), &error);
        Q_ASSERT_X(database, "Program", qPrintable(error));
        context = std::make_unique<app::ProgramContext>(app::ProgramContext{folder, settings::SettingsFiles(folder), *database});
    }
    app::frmMain &window()
    {
        // Built on the first call, so rows stored before it are already there when the window
        // starts; later calls return the same window.
        if (!main)
            main = std::make_unique<app::frmMain>(*context);
        return *main;
    }
    // The window with its start timeline stopped, so a test drives it step by step.
    app::frmMain &quietWindow()
    {
        app::frmMain &w = window();
        testsupport::mainTimer(w, "tmrSplash")->stop();
        testsupport::mainTimer(w, "tmrRonde")->stop();
        testsupport::mainTimer(w, "startupTimer")->stop();
        return w;
    }
    QString folder;
    // Each of these three is built from the one before it. Members are destroyed in reverse order,
    // so the window goes before its context and the context before the database.
    std::unique_ptr<store::Database> database;
    std::unique_ptr<app::ProgramContext> context;
    std::unique_ptr<app::frmMain> main;
};

inline void storeRounds(store::Database &db, const QStringList &calls)
{
    store::RecordSet set(db, store::RondeTable, store::rondeColumns());
    set.open();
    for (const QString &call : calls) {
        set.addNew();
        set.setValue(QStringLiteral("rondecall"), call);
        set.setValue(QStringLiteral("call1"), call);
        set.update();
    }
}

// Stations for the directory: call, naam, qth, grid, byzonderheden.
inline void storeStations(store::Database &db, const QList<QStringList> &stations)
{
    store::RecordSet set(db, store::QrzTable, store::qrzColumns());
    set.open();
    const QStringList columns = {QStringLiteral("call"), QStringLiteral("naam"), QStringLiteral("qth"),
                                 QStringLiteral("grid"), QStringLiteral("byzonderheden")};
    for (const QStringList &station : stations) {
        set.addNew();
        // Values go to columns by position: {"PA3ABC", "Jan"} sets call and naam and no other
        // column. A station may hold at most five values.
        for (int i = 0; i < station.size(); ++i)
            set.setValue(columns.at(i), station.at(i));
        set.update();
    }
}

inline QString storedValue(const QString &folder, int position, const QString &column)
{
    QString error;
    auto db = store::Database::open(QDir(folder).filePath(store::DatabaseFileName), &error);
    store::RecordSet set(*db, store::RondeTable, store::rondeColumns());
    set.open();
    set.moveTo(position);
    return set.text(column);
}

} // namespace testsupport
