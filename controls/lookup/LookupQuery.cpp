/*
 * Turns the table and column settings of a lookup into SQL text with bound values; nothing is run
 * here. The constructor resolves names against the schema catalogue and keeps the catalogue's
 * spelling, and the statement builders quote those names and pass what the user typed as
 * parameters. Parameters are positional, so each builder must append them in the order in which
 * their '?' marks stand in the SQL. Names or list entries that do not check out throw CorbaltError
 * through Refuse().
 */
#include "controls/lookup/LookupQuery.h"

#include "platform/recordset/Recordset.h"
#include "platform/recordset/SchemaCatalogue.h"
#include "platform/recordset/SqlDialect.h"

#include "common/CorbaltError.h"

#include <QSqlDriver>

namespace Corbalt::Controls {

namespace {

// Being noreturn, it lets callers go on after a failed check without a return of their own.
[[noreturn]] void Refuse(std::uint32_t number, const QString &description)
{
    throw CorbaltError(number, QString::fromLatin1(kLookupSource), description);
}

bool IsNameCharacter(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// A name at pos: [bracketed], "quoted" or plain letters, digits and '_'. Empty when none.
QString ReadName(const QString &text, qsizetype &pos)
{
    if (pos >= text.size())
        return {};
    const QChar open = text.at(pos);
    if (open == QLatin1Char('[') || open == QLatin1Char('"')) {
        const QChar close = open == QLatin1Char('[') ? QLatin1Char(']') : QLatin1Char('"');
        const qsizetype end = text.indexOf(close, pos + 1);
        // With no closing mark pos stays put and the name counts as missing, which ReadEntry()
        // refuses.
        if (end < 0)
            return {};
        const QString name = text.mid(pos + 1, end - pos - 1).trimmed();
        pos = end + 1;
        return name;
    }
    const qsizetype start = pos;
    while (pos < text.size() && IsNameCharacter(text.at(pos)))
        ++pos;
    return text.mid(start, pos - start);
}

void SkipBlanks(const QString &text, qsizetype &pos)
{
    while (pos < text.size() && text.at(pos).isSpace())
        ++pos;
}

// "Name AS [Full name]" gives column Name with alias Full name, "Name Title" gives alias Title,
// and "Name" alone leaves the alias empty. An expression such as "Len(Name)" is refused, since no
// name can start at the parenthesis.
LookupListEntry ReadEntry(const QString &entry)
{
    const auto bad = [&] {
        Refuse(Platform::kInvalidArgument,
               QStringLiteral("The result list entry \"%1\" is not a column with an optional AS alias.").arg(entry));
    };
    qsizetype pos = 0;
    SkipBlanks(entry, pos);
    LookupListEntry read;
    read.column = ReadName(entry, pos);
    if (read.column.isEmpty())
        bad();
    SkipBlanks(entry, pos);
    if (pos < entry.size()) {
        const qsizetype before = pos;
        const QString word = ReadName(entry, pos);
        // Only a bare AS is the keyword: in "Name [AS]" the bracketed word is itself the alias.
        if (word.compare(QLatin1String("AS"), Qt::CaseInsensitive) == 0 && entry.at(before) != QLatin1Char('[')
            && entry.at(before) != QLatin1Char('"')) {
            SkipBlanks(entry, pos);
            read.alias = ReadName(entry, pos);
        } else {
            read.alias = word;
        }
        // Catches both "Name AS" with nothing after it and a character that cannot start a name.
        if (read.alias.isEmpty())
            bad();
        SkipBlanks(entry, pos);
        if (pos < entry.size())
            bad();
    }
    return read;
}

} // namespace

LookupQuery::LookupQuery(const Platform::Connection &connection, const QString &table, const QString &field,
                         const QString &id, const QString &fk, int fkValue)
    : m_connection(connection)
    , m_fkValue(fkValue)
{
    if (!connection.IsOpen())
        Refuse(Platform::kConnectionClosed, QStringLiteral("The lookup has no open connection."));
    const Platform::SchemaCatalogue *catalogue = connection.catalogue();
    if (!catalogue)
        Refuse(Platform::kConnectionClosed, QStringLiteral("The lookup's connection has no schema catalogue."));
    const Platform::CatalogueTable *found = catalogue->Table(table.trimmed());
    if (!found)
        Refuse(Platform::kItemNotFound, QStringLiteral("The lookup table \"%1\" is not in the database.").arg(table));
    // Must be set before the Column() calls below, which search in m_table.
    m_table = found->name;
    m_field = Column(field);
    m_id = Column(id);
    // With a value of 0 or a blank name m_fk stays empty, which FilterClause() reads as no filter.
    // The name is then not checked either.
    if (fkValue != 0 && !fk.trimmed().isEmpty())
        m_fk = Column(fk);
}

// Column names given from outside pass through here, so a name the catalogue does not hold never
// reaches the SQL.
QString LookupQuery::Column(const QString &name) const
{
    const Platform::CatalogueColumn *column = m_connection.catalogue()->Column(m_table, name.trimmed());
    if (!column)
        Refuse(Platform::kItemNotFound,
               QStringLiteral("The column \"%1\" is not in the table %2.").arg(name, m_table));
    return column->name;
}

QString LookupQuery::Quote(const QString &name) const
{
    return m_connection.database().driver()->escapeIdentifier(m_connection.Dialect().StoredName(name),
                                                              QSqlDriver::FieldName);
}

// Columns of other kinds are cast so that patterns work on them too: typing "12" then finds the
// numbers 12 and 120.
QString LookupQuery::TextExpression(const QString &column) const
{
    const Platform::CatalogueColumn *c = m_connection.catalogue()->Column(m_table, column);
    const bool text = c && (c->kind == Platform::ColumnKind::Text || c->kind == Platform::ColumnKind::LongText);
    return text ? Quote(column) : QStringLiteral("CAST(%1 AS TEXT)").arg(Quote(column));
}

// Appends its value as it writes its '?', so call it only after the parameters that stand earlier
// in the SQL. The leading AND expects a condition before it; Search() handles the case where there
// is none.
QString LookupQuery::FilterClause(QVariantList &params) const
{
    if (m_fk.isEmpty())
        return {};
    params.append(m_fkValue);
    return QStringLiteral(" AND %1 = ?").arg(Quote(m_fk));
}

// Typed '%', '_' and '\' are escaped to stand for themselves, while '*' and '?' become the SQL
// wildcards. "50%*a?" turns into "50\%%a_%", where the last '%' makes it a prefix search. The LIKE
// condition has to use the backslash as its escape character.
QString LookupQuery::LikePattern(const QString &typed)
{
    QString pattern;
    pattern.reserve(typed.size() + 1);
    for (const QChar c : typed) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            pattern += QLatin1Char('\\');
        if (c == QLatin1Char('*'))
            pattern += QLatin1Char('%');
        else if (c == QLatin1Char('?'))
            pattern += QLatin1Char('_');
        else
            pattern += c;
    }
    return pattern + QLatin1Char('%');
}

// The key as second sort column settles ties between equal names, so the same text gives the same
// first row, the only one AutoCompleteLookup() reads.
LookupStatement LookupQuery::Completion(const QString &typed) const
{
    LookupStatement st;
    st.params.append(LikePattern(typed));
    const QString text = TextExpression(m_field);
    const Platform::SqlDialect &dialect = m_connection.Dialect();
    // What people type finds its name in another case or without its accents, and the list
    // stands in the book's one order of names.
    st.sql = QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4")
                 .arg(Quote(m_id), Quote(m_field), Quote(m_table), dialect.NameLike(text))
             + FilterClause(st.params) + QStringLiteral(" ORDER BY %1, %2").arg(dialect.NameOrder(text), Quote(m_id));
    return st;
}

LookupStatement LookupQuery::ExactMatch(const QString &value) const
{
    LookupStatement st;
    // The value is bound twice, with the filter value between the two when there is one: value,
    // filter, value.
    st.params.append(value);
    const QString text = TextExpression(m_field);
    const Platform::SqlDialect &dialect = m_connection.Dialect();
    st.sql = QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = %5")
                 .arg(Quote(m_id), Quote(m_field), Quote(m_table), dialect.NameKey(text),
                      dialect.NameKey(QStringLiteral("?")))
             + FilterClause(st.params);
    // The text as typed first, where an older book holds two names of one key.
    st.params.append(value);
    // If "Smith" and "SMITH" share one key and "SMITH" was typed, that row gets 0 and comes first;
    // otherwise the lowest id wins.
    st.sql += QStringLiteral(" ORDER BY CASE WHEN %1 = ? THEN 0 ELSE 1 END, %2").arg(text, Quote(m_id));
    return st;
}

// The filter applies here too, so a key that exists under another filter value finds no row. The
// display text is field 0, not field 1 as in Completion().
LookupStatement LookupQuery::TextById(int id) const
{
    LookupStatement st;
    st.params.append(id);
    st.sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(Quote(m_field), Quote(m_table), Quote(m_id))
             + FilterClause(st.params);
    return st;
}

// The row key is always the first column, followed by the shown columns in list order. Criteria
// are joined with AND, and both they and the list entries are checked against the catalogue.
LookupStatement LookupQuery::Search(const QList<LookupListEntry> &list,
                                    const QList<QPair<QString, QString>> &criteria) const
{
    const QList<LookupListEntry> shown = list.isEmpty() ? QList<LookupListEntry>{{m_field, {}}} : list;
    QStringList select{Quote(m_id)};
    QString firstColumn;
    for (const LookupListEntry &entry : shown) {
        const QString column = Column(entry.column);
        // The first shown column decides the sort order.
        if (firstColumn.isEmpty())
            firstColumn = column;
        QString item = Quote(column);
        // An alias is not a stored name, so it is escaped directly and does not go through
        // Quote().
        if (!entry.alias.isEmpty())
            item += QStringLiteral(" AS ") + m_connection.database().driver()->escapeIdentifier(entry.alias, QSqlDriver::FieldName);
        select << item;
    }
    LookupStatement st;
    QStringList conditions;
    for (const auto &[name, typed] : criteria) {
        conditions << m_connection.Dialect().NameLike(TextExpression(Column(name)));
        // One value for each condition, in the same order. A blank one still adds a condition,
        // with the pattern "%".
        st.params.append(LikePattern(typed.trimmed()));
    }
    st.sql = QStringLiteral("SELECT %1 FROM %2").arg(select.join(QStringLiteral(", ")), Quote(m_table));
    if (!conditions.isEmpty())
        st.sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    const QString filter = FilterClause(st.params);
    if (!filter.isEmpty())
        st.sql += conditions.isEmpty() ? QStringLiteral(" WHERE") + filter.mid(4) : filter;
    // Both back-ends put Nulls first and texts in the book's one order of names, whatever their
    // collation.
    const Platform::CatalogueColumn *first = m_connection.catalogue()->Column(m_table, firstColumn);
    const bool text = first && (first->kind == Platform::ColumnKind::Text || first->kind == Platform::ColumnKind::LongText);
    // Columns that are not text sort by their own values, so 9 comes before 10. The key again
    // settles ties.
    st.sql += QStringLiteral(" ORDER BY %1, %2")
                  .arg(text ? m_connection.Dialect().NameOrder(Quote(firstColumn))
                            : Quote(firstColumn) + QStringLiteral(" NULLS FIRST"),
                       Quote(m_id));
    return st;
}

// A blank list gives no entries, which Search() takes as the display column alone. "Name, [Last,
// First] AS Full" gives two entries.
QList<LookupListEntry> LookupQuery::ParseResultList(const QString &list)
{
    QList<LookupListEntry> entries;
    if (list.trimmed().isEmpty())
        return entries;
    // Commas inside brackets or quotes belong to a name.
    QString current;
    // Holds the mark that ends the open name, or null outside brackets and quotes.
    QChar closing;
    for (const QChar c : list) {
        if (!closing.isNull()) {
            if (c == closing)
                closing = QChar();
        } else if (c == QLatin1Char('[')) {
            closing = QLatin1Char(']');
        } else if (c == QLatin1Char('"')) {
            closing = QLatin1Char('"');
        } else if (c == QLatin1Char(',')) {
            entries << ReadEntry(current);
            current.clear();
            continue;
        }
        current += c;
    }
    // The last entry has no comma after it. A trailing or doubled comma leaves an empty entry,
    // which ReadEntry() refuses.
    entries << ReadEntry(current);
    return entries;
}

} // namespace Corbalt::Controls
