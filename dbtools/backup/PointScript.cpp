#include "dbtools/backup/PointScript.h"

#include <QRegularExpression>
#include <QSet>

#include <cstring>

namespace Corbalt::Backup {

namespace {

// "COPY public.player (playerid, alias) FROM stdin;": the table as "schema.table" and the columns.
std::optional<std::pair<QString, QStringList>> readCopy(const QString &line)
{
    if (!line.startsWith(QLatin1String("COPY ")))
        return std::nullopt;
    qsizetype at = 5;
    const QString schema = SqlName(line, at);
    if (schema.isEmpty() || at >= line.size() || line[at] != u'.')
        return std::nullopt;
    ++at;
    const QString table = SqlName(line, at);
    if (table.isEmpty() || !QStringView(line).mid(at).startsWith(QLatin1String(" (")))
        return std::nullopt;
    at += 2;
    QStringList columns;
    for (;;) {
        const QString column = SqlName(line, at);
        if (column.isEmpty())
            return std::nullopt;
        columns << column;
        if (!QStringView(line).mid(at).startsWith(QLatin1String(", ")))
            break;
        at += 2;
    }
    if (QStringView(line).mid(at) != QLatin1String(") FROM stdin;"))
        return std::nullopt;
    return std::make_pair(schema + QLatin1Char('.') + table, columns);
}

// The client encodings whose characters may hold a byte that reads as a backslash (and so as
// the start of an escape), by PostgreSQL's names and aliases, folded.
bool embedsBackslash(const QString &encoding)
{
    static const QSet<QString> names{
        QStringLiteral("sjis"),    QStringLiteral("shiftjis"), QStringLiteral("mskanji"), QStringLiteral("windows932"),
        QStringLiteral("win932"),  QStringLiteral("shiftjis2004"), QStringLiteral("big5"), QStringLiteral("windows950"),
        QStringLiteral("win950"),  QStringLiteral("gbk"),      QStringLiteral("windows936"), QStringLiteral("win936"),
        QStringLiteral("cp936"),   QStringLiteral("uhc"),      QStringLiteral("windows949"), QStringLiteral("win949"),
        QStringLiteral("johab"),   QStringLiteral("gb18030")};
    return names.contains(encoding.toLower().remove(QLatin1Char('_')).remove(QLatin1Char('-')));
}

// What in a row's line COPY would read otherwise than as one row: empty when nothing. A
// backslash escapes the byte after it, so only an unescaped one counts.
QString rowFault(const QByteArray &line)
{
    if (line.contains('\r'))
        return QStringLiteral("holds a carriage return, which pg_dump never writes into a row (it writes \"\\r\")");
    const char *const data = line.constData();
    const qsizetype size = line.size();
    for (qsizetype at = 0; at < size;) {
        const void *found = std::memchr(data + at, '\\', size_t(size - at));
        if (!found)
            break;
        at = static_cast<const char *>(found) - data;
        if (at + 1 == size)
            return QStringLiteral("ends in a backslash, which would join the next line to it");
        if (data[at + 1] == '.')
            return QStringLiteral("holds \"\\.\", which ends the rows where it stands and which pg_dump never writes "
                                  "into a row");
        at += 2;
    }
    return QString();
}

// The value of column in a row's line (tab-separated), as a whole number; none for anything else.
std::optional<qint64> wholeNumberAt(const QByteArray &line, qsizetype column)
{
    qsizetype from = 0;
    for (qsizetype i = 0; i < column; ++i) {
        from = line.indexOf('\t', from);
        if (from < 0)
            return std::nullopt;
        ++from;
    }
    qsizetype to = line.indexOf('\t', from);
    if (to < 0)
        to = line.size();
    bool ok = false;
    const qint64 value = QByteArrayView(line).sliced(from, to - from).toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

} // namespace

QString SqlName(const QString &text, qsizetype &at)
{
    QString name;
    if (at < text.size() && text[at] == u'"') {
        for (++at; at < text.size(); ++at) {
            if (text[at] == u'"') {
                if (at + 1 < text.size() && text[at + 1] == u'"')
                    ++at;
                else
                    break;
            }
            name += text[at];
        }
        ++at;
        return name;
    }
    while (at < text.size() && text[at] != u' ' && text[at] != u'.' && text[at] != u'(' && text[at] != u',' &&
           text[at] != u')')
        name += text[at++];
    return name;
}

QString SequenceKey(QString name)
{
    return name.remove(QLatin1Char('"')).toLower();
}

std::optional<std::pair<QString, qint64>> ReadSetval(const QString &line)
{
    static const QRegularExpression setval(
        QStringLiteral("^SELECT pg_catalog\\.setval\\('((?:[^']|'')+)', (-?\\d+), (true|false)\\);$"));
    const QRegularExpressionMatch m = setval.match(line);
    if (!m.hasMatch())
        return std::nullopt;
    const qint64 value = m.captured(2).toLongLong() - (m.captured(3) == QLatin1String("true") ? 0 : 1);
    return std::make_pair(SequenceKey(m.captured(1).replace(QStringLiteral("''"), QStringLiteral("'"))), value);
}

RowsScript ReadRowsScript(QIODevice &in, const std::function<CorbaltError(const QString &)> &refuse,
                          const std::function<void(CopyBlock &)> &onCopy)
{
    static const QRegularExpression encoding(QStringLiteral("^SET client_encoding = '([A-Za-z0-9_]+)';$"));
    RowsScript script;
    std::optional<CopyBlock> block;
    QByteArray line;
    while (!in.atEnd()) {
        const qint64 at = in.pos();
        line = in.readLine();
        if (!line.endsWith('\n'))
            throw refuse(QStringLiteral("its rows end midway."));
        line.chop(1);
        if (block) {
            if (line == "\\.") {
                block->end = at;
                script.blocks << *block;
                block.reset();
                continue;
            }
            if (const QString fault = rowFault(line); !fault.isEmpty())
                throw refuse(QStringLiteral("a row of %1 %2.").arg(block->table, fault));
            const qsizetype values = line.count('\t') + 1;
            if (values != block->columns.size())
                throw refuse(QStringLiteral("a row of %1 holds %2 values for its %3 columns.")
                                 .arg(block->table)
                                 .arg(values)
                                 .arg(block->columns.size()));
            if (block->keyColumn >= 0) {
                if (const std::optional<qint64> key = wholeNumberAt(line, block->keyColumn))
                    block->highestKey = std::max(block->highestKey.value_or(*key), *key);
            }
            continue;
        }
        if (line.isEmpty() || line.startsWith("--") || line.startsWith("\\restrict ") || line.startsWith("\\unrestrict "))
            continue;
        const QString text = QString::fromUtf8(line);
        if (const QRegularExpressionMatch m = encoding.match(text); m.hasMatch()) {
            if (embedsBackslash(m.captured(1)))
                throw refuse(QStringLiteral("its rows are written in %1, whose characters may hold a backslash.")
                                 .arg(m.captured(1)));
            script.encoding = m.captured(1);
            continue;
        }
        // pg_restore's own settings for its session, and the sequences' values: nothing to take.
        if (text.startsWith(QLatin1String("SET ")) ||
            text == QLatin1String("SELECT pg_catalog.set_config('search_path', '', false);") || ReadSetval(text))
            continue;
        if (const auto copy = readCopy(text)) {
            block = CopyBlock{copy->first, copy->second, in.pos(), 0};
            if (onCopy)
                onCopy(*block);
            continue;
        }
        throw refuse(QStringLiteral("it holds a statement that is no rows of a table: %1").arg(text.left(120)));
    }
    if (block)
        throw refuse(QStringLiteral("its rows end midway."));
    return script;
}

} // namespace Corbalt::Backup
