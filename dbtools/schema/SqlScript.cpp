#include "dbtools/schema/SqlScript.h"

#include <QRegularExpression>

namespace Corbalt::Schema {

namespace {

bool isTrigger(const QString &statementSoFar)
{
    static const QRegularExpression trigger(QStringLiteral("^\\s*CREATE\\s+(TEMP\\s+|TEMPORARY\\s+)?TRIGGER\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    return trigger.match(statementSoFar).hasMatch();
}

bool endsWithEnd(const QString &statementSoFar)
{
    static const QRegularExpression end(QStringLiteral("\\bEND\\s*$"), QRegularExpression::CaseInsensitiveOption);
    return end.match(statementSoFar).hasMatch();
}

} // namespace

QStringList SplitSqlScript(const QString &script)
{
    QStringList statements;
    QString current;
    const int n = script.size();
    auto flush = [&] {
        const QString s = current.trimmed();
        if (!s.isEmpty())
            statements << s;
        current.clear();
    };

    for (int i = 0; i < n; ++i) {
        const QChar c = script.at(i);
        const QChar next = i + 1 < n ? script.at(i + 1) : QChar();
        if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            while (i < n && script.at(i) != QLatin1Char('\n'))
                ++i;
            current += QLatin1Char('\n');
            continue;
        }
        if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            const int close = script.indexOf(QLatin1String("*/"), i + 2);
            i = close < 0 ? n : close + 1;
            current += QLatin1Char(' ');
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            int j = i + 1;
            while (j < n) {
                if (script.at(j) == c) {
                    if (j + 1 < n && script.at(j + 1) == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            current += script.mid(i, j - i + 1);
            i = j;
            continue;
        }
        if (c == QLatin1Char('$')) {
            static const QRegularExpression tag(QStringLiteral("\\G\\$([A-Za-z_][A-Za-z0-9_]*)?\\$"));
            const QRegularExpressionMatch m = tag.match(script, i);
            if (m.hasMatch()) {
                const QString delimiter = m.captured(0);
                const int close = script.indexOf(delimiter, i + delimiter.size());
                const int stop = close < 0 ? n : close + delimiter.size();
                current += script.mid(i, stop - i);
                i = stop - 1;
                continue;
            }
        }
        if (c == QLatin1Char(';')) {
            if (isTrigger(current) && !endsWithEnd(current)) {
                current += c;
                continue;
            }
            flush();
            continue;
        }
        current += c;
    }
    flush();
    return statements;
}

} // namespace Corbalt::Schema
