#pragma once

#include <QString>
#include <QStringList>

class QTextStream;

namespace app {

// "--naar-club URL" copies the program folder's own database into an empty
// club database; "--van-club URL" copies a club database into the program
// folder's database, which must be empty or missing. What was copied, or why
// nothing was, goes to out or err. Returns the exit code, or -1 when neither
// option was given.
int runClubTransfer(const QStringList &arguments, const QString &folder, QTextStream &out, QTextStream &err);

} // namespace app
