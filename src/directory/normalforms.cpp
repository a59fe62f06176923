#include "directory/normalforms.h"

namespace directory {

QString upperTrimmed(const QString &text)
{
    return text.trimmed().toUpper();
}

QString postcodeForm(const QString &text)
{
    const QString upper = upperTrimmed(text);
    return upper.left(4) + QLatin1Char(' ') + upper.right(2);
}

bool gridTooShort(const QString &text)
{
    return !text.isEmpty() && text.size() < 6;
}

QString gridForm(const QString &text)
{
    const QString upper = upperTrimmed(text);
    return upper.left(4) + upper.right(2).toLower();
}

QString emailForm(const QString &text)
{
    return text.trimmed().toLower();
}

} // namespace directory
