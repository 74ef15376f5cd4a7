#include "dbtools/backup/PointScript.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <limits>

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

// A value of a row's line as COPY's text form hands it to its column: "\N" alone is Null (none),
// and each escape is read (\b \f \n \r \t \v, one to three octal digits, x and one or two hex
// digits, else the byte after the backslash as it is).
std::optional<QByteArray> copyValue(QByteArrayView field)
{
    if (field == "\\N")
        return std::nullopt;
    QByteArray value;
    value.reserve(field.size());
    const auto octal = [](char c) { return c >= '0' && c <= '7'; };
    const auto hex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
    const auto hexValue = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
    for (qsizetype at = 0; at < field.size(); ++at) {
        const char c = field[at];
        if (c != '\\' || at + 1 == field.size()) {
            value += c;
            continue;
        }
        const char e = field[++at];
        switch (e) {
        case 'b': value += '\b'; break;
        case 'f': value += '\f'; break;
        case 'n': value += '\n'; break;
        case 'r': value += '\r'; break;
        case 't': value += '\t'; break;
        case 'v': value += '\v'; break;
        case 'x':
            if (at + 1 < field.size() && hex(field[at + 1])) {
                int byte = hexValue(field[++at]);
                if (at + 1 < field.size() && hex(field[at + 1]))
                    byte = byte * 16 + hexValue(field[++at]);
                value += char(byte);
            } else {
                value += e;
            }
            break;
        default:
            if (octal(e)) {
                int byte = e - '0';
                for (int more = 0; more < 2 && at + 1 < field.size() && octal(field[at + 1]); ++more)
                    byte = byte * 8 + (field[++at] - '0');
                value += char(byte & 0xff);
            } else {
                value += e;
            }
        }
    }
    return value;
}

// The key in column of a row's line (tab-separated), read as COPY reads it.
struct KeyValue
{
    bool null = false;
    std::optional<qint64> number; // none when the value is not a plain whole number
    QByteArrayView written;       // as the line holds it
};

KeyValue keyAt(const QByteArray &line, qsizetype column)
{
    qsizetype from = 0;
    for (qsizetype i = 0; i < column; ++i)
        from = line.indexOf('\t', from) + 1;
    qsizetype to = line.indexOf('\t', from);
    if (to < 0)
        to = line.size();
    KeyValue key;
    key.written = QByteArrayView(line).sliced(from, to - from);
    const std::optional<QByteArray> value = copyValue(key.written);
    if (!value) {
        key.null = true;
        return key;
    }
    // Only what pg_dump writes: an optional minus and digits (the server would take blanks about
    // it, or a plus, but no dump of the book holds them).
    const QByteArrayView digits = value->startsWith('-') ? QByteArrayView(*value).sliced(1) : QByteArrayView(*value);
    if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return key;
    bool ok = false;
    const qint64 number = value->toLongLong(&ok);
    // Digits past the widest key stand for the highest, which is refused anyway.
    key.number = ok ? number : (value->startsWith('-') ? std::numeric_limits<qint64>::min()
                                                        : std::numeric_limits<qint64>::max());
    return key;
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
                // As the server will hold it: "\x32147483647" is 2,147,483,647.
                const KeyValue key = keyAt(line, block->keyColumn);
                if (!key.null && !key.number)
                    throw refuse(QStringLiteral("a row of %1 holds the key \"%2\", which does not read as a whole "
                                                "number.")
                                     .arg(block->table, QString::fromUtf8(key.written.first(std::min<qsizetype>(key.written.size(), 40)))));
                if (key.number)
                    block->highestKey = std::max(block->highestKey.value_or(*key.number), *key.number);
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
