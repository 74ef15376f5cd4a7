/*
 * Cuts an SQL script into statements in one pass over its characters. ReadSqlScript copies text
 * into the current statement, takes comments, quoted text and dollar-quoted bodies whole, and
 * counts open blocks so that a trigger body stays together. A refusal message found in a comment
 * waits until the next statement is stored. SplitSqlScript returns the same statements without
 * their messages.
 */
#include "dbtools/schema/SqlScript.h"

#include <QRegularExpression>

namespace Corbalt::Schema {

namespace {

const QLatin1String kRefuseDirective("-- @refuse ");

bool isTrigger(const QString &statementSoFar)
{
    // Comments before CREATE have already become white space in the text tested, so they don't
    // hide the keyword.
    static const QRegularExpression trigger(QStringLiteral("^\\s*CREATE\\s+(TEMP\\s+|TEMPORARY\\s+)?TRIGGER\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    return trigger.match(statementSoFar).hasMatch();
}

bool isWordStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool isWordPart(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

} // namespace

QList<SqlStatement> ReadSqlScript(const QString &script)
{
    QList<SqlStatement> statements;
    QString current;
    QString refusal;
    // Open BEGIN and CASE blocks of the statement so far: a trigger ends only at a semicolon
    // outside them.
    int blocks = 0;
    const int n = script.size();
    // Resetting blocks too keeps an unmatched BEGIN from reaching into the next statement.
    auto flush = [&] {
        const QString s = current.trimmed();
        if (!s.isEmpty())
            statements.append({s, refusal});
        current.clear();
        refusal.clear();
        blocks = 0;
    };

    for (int i = 0; i < n; ++i) {
        const QChar c = script.at(i);
        const QChar next = i + 1 < n ? script.at(i + 1) : QChar();
        if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            const int start = i;
            while (i < n && script.at(i) != QLatin1Char('\n'))
                ++i;
            // Counts only before any text of the statement; a second directive there replaces the
            // first.
            if (current.trimmed().isEmpty() && QStringView(script).mid(start).startsWith(kRefuseDirective))
                refusal = script.mid(start + kRefuseDirective.size(), i - start - kRefuseDirective.size()).trimmed();
            // The line break stays, so the words on either side of the comment don't join.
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
                    // A doubled quote is an escaped one: 'it''s' is copied as one literal.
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
            // \G ties the match to position i; otherwise a "$1" here could find a tag further on.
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
        if (isWordStart(c) && (i == 0 || !isWordPart(script.at(i - 1)))) {
            int j = i + 1;
            while (j < n && isWordPart(script.at(j)))
                ++j;
            const QStringView word = QStringView(script).mid(i, j - i);
            // In a trigger, BEGIN makes 1, CASE 2, its END 1 and the last END 0; the semicolon
            // after that ends the statement.
            if (word.compare(QLatin1String("BEGIN"), Qt::CaseInsensitive) == 0 ||
                word.compare(QLatin1String("CASE"), Qt::CaseInsensitive) == 0)
                ++blocks;
            else if (word.compare(QLatin1String("END"), Qt::CaseInsensitive) == 0 && blocks > 0)
                --blocks;
            current += word;
            i = j - 1;
            continue;
        }
        if (c == QLatin1Char(';')) {
            // Outside a trigger the count is ignored, so a plain "BEGIN;" still ends at its
            // semicolon.
            if (blocks > 0 && isTrigger(current)) {
                current += c;
                continue;
            }
            flush();
            continue;
        }
        current += c;
    }
    // Stores a last statement that has no semicolon.
    flush();
    return statements;
}

QStringList SplitSqlScript(const QString &script)
{
    QStringList statements;
    for (const SqlStatement &statement : ReadSqlScript(script))
        statements << statement.sql;
    return statements;
}

} // namespace Corbalt::Schema
