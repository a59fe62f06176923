#include "store/dialect.h"

#include "store/schema.h"

namespace store {

namespace {

bool isAscii(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() > 0x7f)
            return false;
    return true;
}

// LIKE's own characters taken literally, with '\' as the escape.
QString likeLiteral(const QString &text)
{
    QString escaped;
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return escaped;
}

} // namespace

QString Dialect::equalsIgnoringCase(const QString &column, const QString &value, QVariantList *bound) const
{
    if (backend_ == Backend::Server) {
        // lower() finds the rows by the index on lower("call"), but folds
        // every letter the server's locale knows (Ë = ë); the second test
        // keeps the folding to ASCII letters, as on the SQLite file.
        *bound << value << value;
        return QStringLiteral("lower(\"%1\") = lower(?) AND translate(\"%1\", '%2', '%3') = translate(?, '%2', '%3')")
            .arg(column, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), QStringLiteral("abcdefghijklmnopqrstuvwxyz"));
    }
    *bound << value;
    return QStringLiteral("\"%1\" = ? COLLATE NOCASE").arg(column);
}

QString Dialect::rowVersionColumn(const QString &table) const
{
    if (backend_ == Backend::Server && table == QrzTable)
        return QStringLiteral("versie");
    return QString();
}

bool Dialect::patternFilter(const QString &column, const QStringList &parts, QString *condition,
                            QString *value) const
{
    if (backend_ != Backend::Server)
        return false;
    // ILIKE folds letter case by the server's locale; only for plain ASCII is
    // it sure to keep every row the program's own comparison keeps.
    QStringList literal;
    for (const QString &part : parts) {
        if (!isAscii(part))
            return false;
        literal << likeLiteral(part);
    }
    *condition = QStringLiteral("\"%1\" ILIKE ? ESCAPE '\\'").arg(column);
    *value = literal.join(QLatin1Char('%'));
    return true;
}

} // namespace store
