/*
 * Works out two things about a SQL text: which catalogue columns its results and placeholders
 * belong to, and whether running it may write. TokenizeSql cuts the text into tokens with their
 * parenthesis depth, and both halves work on those. StatementParser reads one statement by
 * recursive descent and fills a StatementAnalysis, which Of keeps in a shared cache by catalogue
 * revision and text. ResultColumns then checks that reading against the names the driver reports
 * and falls back to matching by name. The effect half does not parse; it scans the tokens against
 * lists of permitted words and answers MayWrite in doubt.
 */
#include "platform/recordset/StatementAnalysis.h"
#include "platform/recordset/Recordset_p.h"
#include "platform/recordset/StatementChecks.h"

#include <QMutex>
#include <QSet>

#include <algorithm>
#include <list>
#include <optional>
#include <utility>

namespace Corbalt::Platform::detail {

namespace {

QString fold(const QString &name)
{
    return name.toCaseFolded();
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Tokens

namespace {

// The length of the PostgreSQL dollar quote's tag ($$ or $name$) that starts at `at`; 0 if none.
qsizetype dollarQuote(const QString &sql, qsizetype at)
{
    // The tag follows the rules of a name, so a digit cannot come first: $$ gives 2, $fn$ gives 4,
    // and $1 gives 0 because the scan stops on the digit.
    qsizetype k = at + 1;
    while (k < sql.size() && (sql[k].isLetter() || sql[k] == QLatin1Char('_') || sql[k].unicode() >= 0x80 ||
                              (k > at + 1 && sql[k].isDigit())))
        ++k;
    return k < sql.size() && sql[k] == QLatin1Char('$') ? k - at + 1 : 0;
}

} // namespace

// One pass from left to right, where each branch consumes at least one character, so the loop
// ends. Comments and spaces yield no token. Quoted texts are stored without their quotes. An
// unclosed comment, text or quoted name runs to the end of the input and sets *closed to false,
// while the tokens read so far are still returned. closed may be null.
QList<SqlToken> TokenizeSql(const QString &sql, SqlLexing lexing, bool *closed)
{
    const bool postgres = lexing == SqlLexing::PostgreSQL;
    if (closed)
        *closed = true;
    auto unclosed = [closed] {
        if (closed)
            *closed = false;
    };
    QList<SqlToken> tokens;
    // Both parentheses of a pair carry the depth outside them: in "a (b)" the tokens have depths
    // 0, 0, 1, 0. The parser finds the clause words of a query by this number, and pastParenthesis
    // finds the closing partner.
    int depth = 0;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    auto isWordStart = [](QChar c) { return c.isLetter() || c == QLatin1Char('_'); };
    auto isWordChar = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); };
    auto at = [&](qsizetype k) { return k < n ? sql[k] : QChar(); };
    while (i < n) {
        const QChar c = sql[i];
        const QChar next = at(i + 1);
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            while (i < n && sql[i] != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            // PostgreSQL's comments nest; SQLite's end at the first "*/".
            int open = 1;
            i += 2;
            while (i < n && open > 0) {
                if (sql[i] == QLatin1Char('*') && at(i + 1) == QLatin1Char('/')) {
                    --open;
                    i += 2;
                } else if (postgres && sql[i] == QLatin1Char('/') && at(i + 1) == QLatin1Char('*')) {
                    ++open;
                    i += 2;
                } else {
                    ++i;
                }
            }
            if (open > 0)
                unclosed();
        } else if (postgres && c == QLatin1Char('$') && dollarQuote(sql, i) > 0) {
            // $tag$...$tag$: PostgreSQL's text that nothing inside ends but its own tag.
            const qsizetype tagLength = dollarQuote(sql, i);
            const QString tag = sql.mid(i, tagLength);
            // The body is kept as written, with no escapes undone. The search is for the whole
            // tag, so $a$ x $$ y $a$ ends only at the second $a$.
            const qsizetype end = sql.indexOf(tag, i + tagLength);
            if (end < 0)
                unclosed();
            const qsizetype stop = end < 0 ? n : end;
            tokens.append({SqlToken::String, sql.mid(i + tagLength, stop - i - tagLength), depth});
            i = end < 0 ? n : end + tagLength;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"') ||
                   (!postgres && (c == QLatin1Char('[') || c == QLatin1Char('`')))) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            // E'...' on PostgreSQL: a backslash escapes the character after it.
            const bool escapes = postgres && c == QLatin1Char('\'') && i > 0 &&
                                 (sql[i - 1] == QLatin1Char('E') || sql[i - 1] == QLatin1Char('e')) &&
                                 (i == 1 || !isWordChar(sql[i - 2]));
            QString text;
            ++i;
            bool ended = false;
            while (i < n) {
                // Without this, the quote in E'a\'b' would end the text early and everything after
                // it would be read as the wrong kind of token.
                if (escapes && sql[i] == QLatin1Char('\\') && i + 1 < n) {
                    text += sql[i + 1];
                    i += 2;
                    continue;
                }
                if (sql[i] == close) {
                    // Doubling the closing character stands for one of it, so 'it''s' yields it's;
                    // a name in brackets has no such form and ends at its first ].
                    if (close != QLatin1Char(']') && at(i + 1) == close) {
                        text += close;
                        i += 2;
                        continue;
                    }
                    ++i;
                    ended = true;
                    break;
                }
                text += sql[i++];
            }
            if (!ended)
                unclosed();
            tokens.append({c == QLatin1Char('\'') ? SqlToken::String : SqlToken::Quoted, text, depth});
        } else if (isWordStart(c)) {
            const qsizetype start = i;
            while (i < n && isWordChar(sql[i]))
                ++i;
            tokens.append({SqlToken::Word, sql.mid(start, i - start), depth});
        } else if (c.isDigit() || (c == QLatin1Char('.') && next.isDigit())) {
            const qsizetype start = i;
            while (i < n) {
                const QChar d = sql[i];
                // A sign belongs to the number only right after an e or E: 1e-5 is one token, 1-5
                // is three. In hex the e is a digit, so 0x1e-5 is 0x1e, a minus and 5.
                const bool exponentSign = (d == QLatin1Char('+') || d == QLatin1Char('-')) &&
                                          (sql[i - 1] == QLatin1Char('e') || sql[i - 1] == QLatin1Char('E')) &&
                                          !sql.mid(start, 2).startsWith(QLatin1String("0x"), Qt::CaseInsensitive);
                if (!d.isLetterOrNumber() && d != QLatin1Char('.') && d != QLatin1Char('_') && !exponentSign)
                    break;
                ++i;
            }
            tokens.append({SqlToken::Number, sql.mid(start, i - start), depth});
        } else if (c == QLatin1Char('?')) {
            ++i;
            tokens.append({SqlToken::Placeholder, QStringLiteral("?"), depth});
        } else if (lexing == SqlLexing::SQLite &&
                   (c == QLatin1Char('$') || c == QLatin1Char('@') || c == QLatin1Char('#') || c == QLatin1Char(':')) &&
                   isWordChar(next) && (i == 0 || sql[i - 1] != QLatin1Char(':'))) {
            // SQLite's named value: $a::b(anything up to ')' or a space) is one name.
            const qsizetype start = i++;
            while (i < n) {
                if (isWordChar(sql[i])) {
                    ++i;
                } else if (sql[i] == QLatin1Char(':') && at(i + 1) == QLatin1Char(':')) {
                    i += 2;
                } else if (sql[i] == QLatin1Char('(')) {
                    while (i < n && sql[i] != QLatin1Char(')') && !sql[i].isSpace())
                        ++i;
                    if (i < n && sql[i] == QLatin1Char(')'))
                        ++i;
                    else
                        unclosed();
                    break;
                } else {
                    break;
                }
            }
            // The mark stays in the token's text, which is how Read tells a named value from a
            // bare ?; it drops the mark when it stores the name.
            tokens.append({SqlToken::Placeholder, sql.mid(start, i - start), depth});
        } else if (c == QLatin1Char(':') && isWordStart(next) && (i == 0 || sql[i - 1] != QLatin1Char(':'))) {
            const qsizetype start = i++;
            while (i < n && isWordChar(sql[i]))
                ++i;
            tokens.append({SqlToken::Placeholder, sql.mid(start, i - start), depth});
        } else if (c == QLatin1Char('(')) {
            tokens.append({SqlToken::Operator, QString(c), depth++});
            ++i;
        } else if (c == QLatin1Char(')')) {
            depth = std::max(0, depth - 1);
            tokens.append({SqlToken::Operator, QString(c), depth});
            ++i;
        } else {
            static const QStringList pairs = {QStringLiteral("<>"), QStringLiteral("!="), QStringLiteral("<="),
                                              QStringLiteral(">="), QStringLiteral("=="), QStringLiteral("||"),
                                              QStringLiteral("::"), QStringLiteral("<<"), QStringLiteral(">>")};
            const QString two = sql.mid(i, 2);
            const bool pair = pairs.contains(two);
            tokens.append({SqlToken::Operator, pair ? two : QString(c), depth});
            i += pair ? 2 : 1;
        }
    }
    return tokens;
}

// ---------------------------------------------------------------------------------------------
// Reading a statement

namespace {

// Thrown where the text leaves what the reader knows; what was read before it stands.
struct Unreadable
{
    qsizetype at = 0; // the token it could not read
};

// What an expression is, as far as its result column or a placeholder beside it cares.
struct Operand
{
    ColumnKind kind = ColumnKind::Unknown;
    int definedSize = 0;
    const CatalogueColumn *column = nullptr; // the stored column a bare reference reads
    QString name;                            // a bare reference's column name
    bool reference = false;                  // a column reference, perhaps in parentheses
    bool identifier = false;                 // a name as written, found or not
    // -1 when the expression is more than a lone placeholder; parentheses around it keep the
    // index, while a cast, a sign or an operator loses it.
    int placeholder = -1;                    // the token of a bare placeholder
    // Tracked apart from the kind because a literal bends to the other side: Amount + 0.5 stays
    // money, while Amount plus a Double column cannot be told.
    bool numberLiteral = false;
    bool nullLiteral = false;
};

struct Listed
{
    ResultColumn column;
    QString expectedName; // what the driver must call it; empty when it names it as it likes
    bool numberLiteral = false;
    bool nullLiteral = false;
};

// One entry of a FROM list. Either table is set and the catalogue has its columns, or derived is
// set and columns holds them. Derived with no columns, or neither of the two, means a source whose
// columns are unknown, and a * over it cannot be expanded.
struct Source
{
    QString key; // case-folded alias, else the table's name
    const CatalogueTable *table = nullptr;
    bool derived = false; // a subquery or a common table expression
    QList<Listed> columns;
};

// The names visible at one query level. Lookups go from the innermost scope through parent
// outwards, so a correlated subquery reaches the outer query's tables. Each parent is a local of a
// caller still on the stack, so a Scope must not outlive the call that made it.
struct Scope
{
    const Scope *parent = nullptr; // not owned
    QList<Source> sources;
    QHash<QString, QList<Listed>> withTables; // common table expressions by case-folded name
};

// read is false when the list could not be followed to its end or a * could not be expanded; the
// columns gathered so far may then be too few, so callers must not go by their positions.
struct SelectList
{
    QList<Listed> columns;
    bool read = false;
};

bool isNumberKind(ColumnKind k)
{
    return k == ColumnKind::Integer || k == ColumnKind::Double || k == ColumnKind::Numeric ||
           k == ColumnKind::Currency;
}

bool isPlainNumber(const Operand &o)
{
    return o.kind == ColumnKind::Integer || o.kind == ColumnKind::Double || o.kind == ColumnKind::Numeric ||
           o.numberLiteral;
}

int numberRank(ColumnKind k)
{
    switch (k) {
    case ColumnKind::Integer:
        return 1;
    case ColumnKind::Numeric:
        return 2;
    case ColumnKind::Double:
        return 3;
    default:
        return 0;
    }
}

// Integer, numeric and double mix as SQL mixes them: the wider one.
ColumnKind widerNumber(ColumnKind a, ColumnKind b)
{
    if (numberRank(a) == 0 || numberRank(b) == 0)
        return ColumnKind::Unknown;
    return numberRank(a) >= numberRank(b) ? a : b;
}

bool isTextKind(ColumnKind k)
{
    return k == ColumnKind::Text || k == ColumnKind::LongText;
}

// An operand of which only the kind is known. Building one this way drops the column, the
// placeholder and the literal marks, so a cast or a function result is not paired with a
// placeholder as if it were the bare column.
Operand value(ColumnKind kind)
{
    Operand o;
    o.kind = kind;
    return o;
}

// The kind of a value that is one of two (COALESCE, CASE branches): the same kind, money with an
// integer or a number literal, the wider of two numbers; anything else cannot be told.
ColumnKind eitherKind(const Operand &a, const Operand &b)
{
    if (a.kind == b.kind)
        return a.kind;
    if (a.kind == ColumnKind::Unknown || b.kind == ColumnKind::Unknown)
        return ColumnKind::Unknown;
    // COALESCE(Amount, 0) stays money and so does COALESCE(Amount, 0.5), as 0.5 is a literal; with
    // a Double column as the second value the kind is left Unknown.
    if (a.kind == ColumnKind::Currency)
        return b.kind == ColumnKind::Integer || b.numberLiteral ? ColumnKind::Currency : ColumnKind::Unknown;
    if (b.kind == ColumnKind::Currency)
        return a.kind == ColumnKind::Integer || a.numberLiteral ? ColumnKind::Currency : ColumnKind::Unknown;
    if (isNumberKind(a.kind) && isNumberKind(b.kind))
        return widerNumber(a.kind, b.kind);
    if (isTextKind(a.kind) && isTextKind(b.kind))
        return ColumnKind::LongText;
    if (isDateKind(a.kind) && isDateKind(b.kind))
        return ColumnKind::DateTime;
    return ColumnKind::Unknown;
}

// NULLs aside, the kind all of them agree on.
Operand oneOf(const QList<Operand> &parts)
{
    Operand result;
    bool any = false;
    for (const Operand &p : parts) {
        if (p.nullLiteral)
            continue;
        if (!any) {
            result = value(p.kind);
            result.numberLiteral = p.numberLiteral;
            any = true;
            continue;
        }
        // Merged from left to right, and once Unknown the kind stays Unknown. COALESCE(NULL, 0,
        // Amount) skips the NULL, starts as an Integer literal and becomes money at Amount.
        result.kind = eitherKind(result, p);
        result.numberLiteral = result.numberLiteral && p.numberLiteral;
    }
    // With nothing but NULLs, or no parts at all, the result is itself a NULL literal, so an
    // enclosing CASE or a UNION passes over it in turn.
    result.nullLiteral = !any;
    return result;
}

// The kind of a binary operation. Whatever no branch settles keeps the Unknown of a fresh Operand:
// any ||, money times money, a number divided by money, money plus a Double column. The result is
// never a bare column or placeholder, so in Amount = ? + 1 the ? gets no target.
Operand arithmetic(const QString &op, const Operand &a, const Operand &b)
{
    Operand r;
    r.numberLiteral = a.numberLiteral && b.numberLiteral;
    const bool aMoney = a.kind == ColumnKind::Currency;
    const bool bMoney = b.kind == ColumnKind::Currency;
    if (op == QLatin1String("+") || op == QLatin1String("-")) {
        if ((aMoney && bMoney) || (aMoney && (b.kind == ColumnKind::Integer || b.numberLiteral)) ||
            (bMoney && (a.kind == ColumnKind::Integer || a.numberLiteral)))
            r.kind = ColumnKind::Currency;
        else if (isPlainNumber(a) && isPlainNumber(b))
            r.kind = widerNumber(a.kind, b.kind);
    } else if (op == QLatin1String("*")) {
        if ((aMoney && isPlainNumber(b)) || (bMoney && isPlainNumber(a)))
            r.kind = ColumnKind::Currency;
        else if (isPlainNumber(a) && isPlainNumber(b))
            r.kind = widerNumber(a.kind, b.kind);
    } else if (op == QLatin1String("/")) {
        // Money by a number is money, money by money is a plain ratio: Amount / 2 is Currency,
        // while Amount / Total, with both money, is Double.
        if (aMoney && isPlainNumber(b))
            r.kind = ColumnKind::Currency;
        else if (aMoney && bMoney)
            r.kind = ColumnKind::Double;
        else if (isPlainNumber(a) && isPlainNumber(b))
            r.kind = widerNumber(a.kind, b.kind);
    } else if (op == QLatin1String("%") || op == QLatin1String("&") || op == QLatin1String("|") ||
               op == QLatin1String("<<") || op == QLatin1String(">>")) {
        if (a.kind == ColumnKind::Integer && b.kind == ColumnKind::Integer)
            r.kind = ColumnKind::Integer;
    }
    return r;
}

// The kind a call gives, from its folded name and the operands of its arguments. An unlisted name
// gives Unknown, and so does a listed one whose arguments could not be read, because first is then
// an empty operand; only count needs no arguments.
Operand function(const QString &name, const QList<Operand> &args, bool star)
{
    const Operand first = args.isEmpty() ? Operand() : args.first();
    if (name == QLatin1String("count"))
        return value(ColumnKind::Integer);
    if (star)
        return {};
    if (name == QLatin1String("sum"))
        return value(isNumberKind(first.kind) ? first.kind : ColumnKind::Unknown);
    if (name == QLatin1String("avg")) {
        if (first.kind == ColumnKind::Currency)
            return value(ColumnKind::Currency);
        return value(isNumberKind(first.kind) ? ColumnKind::Double : ColumnKind::Unknown);
    }
    // With one argument these are aggregates that return one of the column's own values, so the
    // defined size carries over; with several they are SQLite's scalar forms and are merged like
    // COALESCE.
    if ((name == QLatin1String("min") || name == QLatin1String("max")) && args.size() == 1) {
        Operand r = value(first.kind);
        r.definedSize = first.definedSize;
        return r;
    }
    if (name == QLatin1String("min") || name == QLatin1String("max") || name == QLatin1String("least") ||
        name == QLatin1String("greatest") || name == QLatin1String("coalesce") || name == QLatin1String("ifnull"))
        return oneOf(args);
    if (name == QLatin1String("abs") || name == QLatin1String("round"))
        return value(isNumberKind(first.kind) ? first.kind : ColumnKind::Unknown);
    if (name == QLatin1String("nullif"))
        return value(first.kind);
    return {};
}

// Words that end an expression or a name: never an alias.
bool isReserved(const SqlToken &t)
{
    // Only unquoted words count, so "order" in double quotes is still a name. wordPrefix looks for
    // a following parenthesis before it asks this, which is how LEFT(x, 3) is read as a call
    // although left is in the list. A word added here can no longer stand as a bare column or a
    // table alias without quotes.
    static const QSet<QString> words = [] {
        QSet<QString> set;
        for (const char *w :
             {"select", "from", "where", "group", "order", "having", "limit", "offset", "union", "intersect", "except",
              "join", "inner", "left", "right", "full", "cross", "outer", "natural", "on", "using", "as", "and", "or",
              "not", "in", "is", "isnull", "notnull", "like", "ilike", "glob", "regexp", "match", "between", "case",
              "when", "then", "else", "end", "set", "values", "returning", "window", "for", "into", "collate",
              "escape", "asc", "desc", "nulls", "distinct", "all", "exists", "null", "with", "over", "filter", "fetch",
              "lateral", "do", "indexed", "default"})
            set.insert(QString::fromLatin1(w));
        return set;
    }();
    return t.kind == SqlToken::Word && words.contains(fold(t.text));
}

bool isName(const SqlToken &t)
{
    return t.kind == SqlToken::Quoted || (t.kind == SqlToken::Word && !isReserved(t));
}

} // namespace

// A recursive-descent reader over the tokens. Methods that take the token index i by reference
// leave it after what they read; where the text does not fit they throw Unreadable, and Read ends
// there with the results gathered so far. Placeholder targets collect in m_targets while
// expressions are read, and result columns and tables go straight into the StatementAnalysis. One
// object reads one text once.
class StatementParser
{
public:
    StatementParser(const QString &sql, const SchemaCatalogue *catalogue, StatementAnalysis &out)
        : m_sql(sql), m_tokens(TokenizeSql(sql)), m_n(m_tokens.size()), m_catalogue(catalogue), m_out(out)
    {
        QList<qsizetype> open;
        // The parentheses are matched once up front, so that a whole group can be skipped in one
        // step and each reader can check that it stopped exactly at the closing one. For "(a (b))"
        // the entries at 0 and 2 become 5 and 4; an opening one left unmatched keeps -1, which
        // pastParentheses refuses.
        m_close.fill(-1, m_n);
        for (qsizetype i = 0; i < m_n; ++i) {
            if (isOp(i, "("))
                open.append(i);
            else if (isOp(i, ")") && !open.isEmpty())
                m_close[open.takeLast()] = i;
        }
    }

    void Read()
    {
        try {
            statement();
        } catch (const Unreadable &stop) {
            if (StatementChecker *checker = InstalledStatementChecker()) {
                QStringList around;
                for (qsizetype k = std::max<qsizetype>(0, stop.at - 3); k < std::min(m_n, stop.at + 2); ++k)
                    around << m_tokens[k].text;
                checker->ReaderStoppedShort(stop.at < m_n ? around.join(QLatin1Char(' ')) : QStringLiteral("the end"), m_sql);
            }
        }
        // Runs whether or not the statement was read to its end. Each bare ? appends one entry,
        // null where no column was found, so the lists line up with the order of the placeholders
        // in the text.
        for (qsizetype i = 0; i < m_n; ++i) {
            if (m_tokens[i].kind != SqlToken::Placeholder)
                continue;
            const CatalogueColumn *target = m_targets.value(i, nullptr);
            const bool write = target && m_writes.contains(i);
            if (m_tokens[i].text == QLatin1String("?")) {
                m_out.m_placeholders.positional.append(target);
                m_out.m_placeholders.positionalWrites.append(write);
            } else {
                const QString name = m_tokens[i].text.mid(1).toLower();
                // A name used twice keeps the first target that is not null, so in :id IS NULL OR
                // Id = :id the second use supplies the column. Whether the value is stored is
                // taken from that same use.
                if (!m_out.m_placeholders.named.value(name, nullptr)) {
                    m_out.m_placeholders.named.insert(name, target);
                    if (write)
                        m_out.m_placeholders.namedWrites.insert(name);
                }
            }
        }
    }

private:
    // --- tokens

    bool isWord(qsizetype i, const char *word) const
    {
        return i < m_n && m_tokens[i].kind == SqlToken::Word &&
               m_tokens[i].text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    bool isOp(qsizetype i, const char *op) const
    {
        return i < m_n && m_tokens[i].kind == SqlToken::Operator && m_tokens[i].text == QLatin1String(op);
    }
    bool isNameAt(qsizetype i) const { return i < m_n && isName(m_tokens[i]); }
    bool startsQuery(qsizetype i) const { return isWord(i, "select") || isWord(i, "with") || isWord(i, "values"); }
    void expectWord(qsizetype &i, const char *word) const
    {
        if (!isWord(i, word))
            throw Unreadable{i};
        ++i;
    }
    void expectOp(qsizetype &i, const char *op) const
    {
        if (!isOp(i, op))
            throw Unreadable{i};
        ++i;
    }
    // The index after the parenthesis that the '(' at i opens.
    qsizetype pastParentheses(qsizetype i) const
    {
        if (!isOp(i, "(") || m_close[i] < 0)
            throw Unreadable{i};
        return m_close[i] + 1;
    }
    // i moved on by count tokens, never beyond the end.
    qsizetype past(qsizetype i, qsizetype count) const { return std::min(i + count, m_n); }

    // --- placeholders

    void pair(const Operand &a, const Operand &b)
    {
        // Gives a lone placeholder the stored column it is compared with, whichever side it is on.
        // The other side must be a bare reference: in Price * 2 = ? it is not, and the ? stays
        // without a target. These entries are not writes, unlike those that target makes.
        if (a.placeholder >= 0 && b.reference && b.column)
            m_targets.insert(a.placeholder, b.column);
        if (b.placeholder >= 0 && a.reference && a.column)
            m_targets.insert(b.placeholder, a.column);
    }
    // A parenthesised list of values, at i, stored into columns in order; i moves past it.
    void targetList(qsizetype &i, const Scope &scope, const QList<const CatalogueColumn *> &columns)
    {
        const qsizetype close = pastParentheses(i);
        ++i;
        for (qsizetype k = 0;; ++k) {
            // Values beyond the end of columns, and values whose column was not found, get a null
            // target but are read all the same, which moves i on and finds the placeholders inside
            // them.
            target(expression(i, scope), columns.value(k, nullptr));
            if (!isOp(i, ","))
                break;
            ++i;
        }
        if (i != close - 1)
            throw Unreadable{i};
        i = close;
    }
    void target(const Operand &o, const CatalogueColumn *column)
    {
        // Only a value that is nothing but a placeholder counts as stored: SET Total = ? marks a
        // write, SET Total = Total + ? does not.
        if (o.placeholder >= 0 && column) {
            m_targets.insert(o.placeholder, column);
            m_writes.insert(o.placeholder);
        }
    }

    // --- names

    static Operand referenceTo(const Listed &c)
    {
        // The stored column travels along through a subquery or common table, so a placeholder
        // compared with the outer name is still typed by the table's own column.
        Operand o = value(c.column.kind);
        o.definedSize = c.column.definedSize;
        o.column = c.column.column;
        o.name = c.column.name;
        o.reference = true;
        return o;
    }

    std::optional<Operand> columnOf(const Source &source, const QString &name) const
    {
        if (source.table) {
            if (const CatalogueColumn *c = m_catalogue->Column(*source.table, name)) {
                Operand o = value(c->kind);
                o.definedSize = c->definedSize;
                o.column = c;
                o.name = c->name;
                o.reference = true;
                return o;
            }
        }
        const QString key = fold(name);
        for (const Listed &c : source.columns) {
            if (!c.column.name.isEmpty() && fold(c.column.name) == key)
                return referenceTo(c);
        }
        return std::nullopt;
    }

    Operand resolve(const QStringList &parts, const Scope &scope) const
    {
        // Innermost scope first, and within one scope the sources in the order written, so an
        // unqualified name that two tables share takes the first. Of a longer name only the last
        // two parts count: in main.T.Id the table is T and the schema is ignored.
        const QString &name = parts.last();
        for (const Scope *s = &scope; s; s = s->parent) {
            for (const Source &source : s->sources) {
                if (parts.size() > 1 && source.key != fold(parts[parts.size() - 2]))
                    continue;
                if (const std::optional<Operand> o = columnOf(source, name))
                    return *o;
                // The qualifier named this source, so a column missing from it is not looked for
                // elsewhere; an outer table with the same alias is hidden by this one.
                if (parts.size() > 1)
                    return {};
            }
        }
        return {};
    }

    // Returned as a pointer so that an empty list can be told from no such name: empty means a
    // common table whose columns could not be read, and it still hides a stored table of that
    // name.
    const QList<Listed> *withTable(const QString &name, const Scope &scope) const
    {
        for (const Scope *s = &scope; s; s = s->parent) {
            const auto it = s->withTables.constFind(fold(name));
            if (it != s->withTables.constEnd())
                return &it.value();
        }
        return nullptr;
    }

    // A type name after AS in CAST or after '::', up to what cannot belong to it.
    ColumnKind typeName(qsizetype &i, bool inCast)
    {
        static const QSet<QString> continuations = {QStringLiteral("precision"), QStringLiteral("varying"),
                                                    QStringLiteral("without"), QStringLiteral("with"),
                                                    QStringLiteral("time"), QStringLiteral("zone")};
        QString text;
        if (!isNameAt(i) && !(i < m_n && m_tokens[i].kind == SqlToken::Word))
            throw Unreadable{i};
        text = m_tokens[i++].text;
        // Inside CAST nothing but the type stands before the closing parenthesis, so all words
        // belong to it. After :: only the listed words go on with it: x::timestamp without time
        // zone takes four words, x::date desc takes one.
        while (i < m_n && m_tokens[i].kind == SqlToken::Word &&
               (inCast || continuations.contains(fold(m_tokens[i].text))))
            text += QLatin1Char(' ') + m_tokens[i++].text;
        if (isOp(i, "(")) {
            const qsizetype end = pastParentheses(i);
            // The size is appended token by token and without spaces, so NUMERIC(19, 4) arrives as
            // NUMERIC(19,4).
            for (; i < end; ++i)
                text += m_tokens[i].text;
        }
        while (i < m_n && m_tokens[i].kind == SqlToken::Quoted && m_tokens[i].text.isEmpty())
            ++i; // an array's "[]"
        return ReadDeclaredType(text).kind;
    }

    // --- expressions

    enum Precedence { Or = 1, And, Not, Compare, Bits, Add, Multiply, Concat, Unary, Postfix };

    // Precedence climbing: reads an operand, then goes on as long as the next operator binds at
    // least as tightly as minimum. The right side is read one level higher, so equal operators
    // group to the left. In Amount * 2 + 1 the inner call returns 2 on seeing the weaker +, the
    // product becomes money, and then the 1 is added to it. Ends without error on a token that is
    // no operator; the caller decides whether that one may follow.
    Operand expression(qsizetype &i, const Scope &scope, int minimum = Or)
    {
        Operand left = prefix(i, scope);
        for (;;) {
            if (i >= m_n)
                return left;
            // Casts and COLLATE bind tighter than the other operators here, so they are taken
            // whatever the minimum is. A cast replaces the operand; COLLATE leaves it alone, so
            // Name COLLATE NOCASE = ? still pairs.
            if (isOp(i, "::")) {
                ++i;
                left = value(typeName(i, false));
                continue;
            }
            if (isWord(i, "collate")) {
                i = past(i, 2);
                continue;
            }
            if (isWord(i, "or") || isWord(i, "and")) {
                const int p = isWord(i, "or") ? Or : And;
                if (p < minimum)
                    return left;
                ++i;
                expression(i, scope, p + 1);
                left = {};
                continue;
            }
            if (Compare >= minimum && comparison(i, scope, left))
                continue;
            const SqlToken &t = m_tokens[i];
            int p = 0;
            if (t.kind == SqlToken::Operator) {
                if (t.text == QLatin1String("+") || t.text == QLatin1String("-"))
                    p = Add;
                else if (t.text == QLatin1String("*") || t.text == QLatin1String("/") || t.text == QLatin1String("%"))
                    p = Multiply;
                else if (t.text == QLatin1String("||"))
                    p = Concat;
                else if (t.text == QLatin1String("&") || t.text == QLatin1String("|") ||
                         t.text == QLatin1String("<<") || t.text == QLatin1String(">>"))
                    p = Bits;
            }
            if (p == 0 || p < minimum)
                return left;
            ++i;
            const Operand right = expression(i, scope, p + 1);
            left = arithmetic(t.text, left, right);
        }
    }

    // A comparison after left, when one follows: reads it and pairs placeholders with columns.
    bool comparison(qsizetype &i, const Scope &scope, Operand &left)
    {
        static const QSet<QString> operators = {QStringLiteral("="),  QStringLiteral("=="), QStringLiteral("<>"),
                                                QStringLiteral("!="), QStringLiteral("<"),  QStringLiteral(">"),
                                                QStringLiteral("<="), QStringLiteral(">=")};
        // j looks ahead and i moves only once a comparison is certain, so a NOT that starts
        // something else is left unread.
        qsizetype j = i;
        const bool negated = isWord(j, "not");
        if (negated)
            ++j;
        if (j >= m_n)
            return false;
        const SqlToken &t = m_tokens[j];
        if (!negated && t.kind == SqlToken::Operator && operators.contains(t.text)) {
            i = j + 1;
            pair(left, expression(i, scope, Compare + 1));
        } else if (isWord(j, "like") || isWord(j, "ilike") || isWord(j, "glob") || isWord(j, "regexp") ||
                   isWord(j, "match")) {
            i = j + 1;
            pair(left, expression(i, scope, Compare + 1));
            if (isWord(i, "escape")) {
                ++i;
                expression(i, scope, Compare + 1);
            }
        } else if (!negated && isWord(j, "is")) {
            i = j + 1;
            if (isWord(i, "not"))
                ++i;
            if (isWord(i, "distinct")) {
                ++i;
                expectWord(i, "from");
            }
            pair(left, expression(i, scope, Compare + 1));
        } else if (isWord(j, "in")) {
            i = j + 1;
            inList(i, scope, left);
        } else if (isWord(j, "between")) {
            i = j + 1;
            if (isWord(i, "symmetric"))
                ++i;
            // The bounds are read above the level of AND, or the AND between them would be taken
            // as a logical one. Day BETWEEN ? AND ? gives both placeholders the column Day.
            pair(left, expression(i, scope, Compare + 1));
            expectWord(i, "and");
            pair(left, expression(i, scope, Compare + 1));
        } else if ((negated && isWord(j, "null")) || (!negated && (isWord(j, "isnull") || isWord(j, "notnull")))) {
            i = j + 1;
        } else {
            return false;
        }
        // The truth value of a comparison has no kind, and clearing left keeps a following
        // comparison from pairing with the column again.
        left = {};
        return true;
    }

    // A list pairs each of its values with left, so Id IN (?, ?) types both. A subquery is read
    // with this scope as its parent and for its own placeholders only; its columns are not paired
    // with left. An empty list is accepted.
    void inList(qsizetype &i, const Scope &scope, const Operand &left)
    {
        if (!isOp(i, "(")) {
            if (!isNameAt(i))
                throw Unreadable{i};
            ++i; // SQLite's "IN table"
            return;
        }
        const qsizetype end = pastParentheses(i);
        ++i;
        if (startsQuery(i)) {
            query(i, &scope, false);
        } else {
            while (!isOp(i, ")")) {
                pair(left, expression(i, scope));
                if (!isOp(i, ","))
                    break;
                ++i;
            }
        }
        if (i != end - 1)
            throw Unreadable{i};
        i = end;
    }

    Operand prefix(qsizetype &i, const Scope &scope)
    {
        if (i >= m_n)
            throw Unreadable{i};
        const SqlToken &t = m_tokens[i];
        switch (t.kind) {
        case SqlToken::Number: {
            ++i;
            // An e in a hex number is a digit, so 0x1E is an Integer while 1e3 and 2.5 are
            // Doubles.
            const bool hex = t.text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive);
            const bool fraction =
                !hex && (t.text.contains(QLatin1Char('.')) || t.text.contains(QLatin1Char('e'), Qt::CaseInsensitive));
            Operand o = value(fraction ? ColumnKind::Double : ColumnKind::Integer);
            o.numberLiteral = true;
            return o;
        }
        case SqlToken::String:
            ++i;
            return value(ColumnKind::Text);
        case SqlToken::Placeholder: {
            Operand o;
            o.placeholder = int(i++);
            return o;
        }
        case SqlToken::Operator:
            return operatorPrefix(i, scope);
        case SqlToken::Word:
            return wordPrefix(i, scope);
        case SqlToken::Quoted:
            return reference(i, scope);
        }
        throw Unreadable{i};
    }

    Operand operatorPrefix(qsizetype &i, const Scope &scope)
    {
        const QString op = m_tokens[i].text;
        if (op == QLatin1String("(")) {
            const qsizetype end = pastParentheses(i);
            ++i;
            if (startsQuery(i)) {
                // A scalar subquery gives the kind of its first column but no stored column, so a
                // placeholder compared with it stays untyped. outer is false, so its tables do not
                // enter the list that result names are matched against.
                const SelectList sub = query(i, &scope, false);
                if (i != end - 1)
                    throw Unreadable{i};
                i = end;
                if (!sub.read || sub.columns.isEmpty())
                    return {};
                Operand o = value(sub.columns.first().column.kind);
                o.numberLiteral = sub.columns.first().numberLiteral;
                return o;
            }
            // Parentheses around one expression hand its operand on unchanged, so (Id) = ? pairs
            // as Id = ? does. A row value such as (a, b) has no single kind and becomes an empty
            // operand.
            Operand inner = expression(i, scope);
            if (isOp(i, ",")) { // a row value
                while (isOp(i, ",")) {
                    ++i;
                    expression(i, scope);
                }
                inner = {};
            }
            if (i != end - 1)
                throw Unreadable{i};
            i = end;
            return inner;
        }
        if (op == QLatin1String("-") || op == QLatin1String("+") || op == QLatin1String("~")) {
            ++i;
            // Read at the Unary level, so the sign takes only the operand next to it: -a * b
            // multiplies afterwards. The new operand keeps the kind and the literal mark, so
            // Amount + -1 is still money.
            const Operand inner = expression(i, scope, Unary);
            Operand o = value(op == QLatin1String("~") ? (inner.kind == ColumnKind::Integer ? ColumnKind::Integer
                                                                                            : ColumnKind::Unknown)
                                                       : (isNumberKind(inner.kind) ? inner.kind : ColumnKind::Unknown));
            o.numberLiteral = inner.numberLiteral;
            return o;
        }
        throw Unreadable{i};
    }

    Operand wordPrefix(qsizetype &i, const Scope &scope)
    {
        const QString word = fold(m_tokens[i].text);
        if (word == QLatin1String("not")) {
            ++i;
            // NOT binds looser than comparisons and tighter than AND: NOT a = b AND c negates only
            // a = b.
            expression(i, scope, Not);
            return {};
        }
        if (word == QLatin1String("exists")) {
            ++i;
            const qsizetype end = pastParentheses(i);
            ++i;
            query(i, &scope, false);
            if (i != end - 1)
                throw Unreadable{i};
            i = end;
            return {};
        }
        if (word == QLatin1String("null")) {
            ++i;
            Operand o;
            o.nullLiteral = true;
            return o;
        }
        if (word == QLatin1String("case"))
            return caseExpression(i, scope);
        if (word == QLatin1String("cast") && isOp(i + 1, "(")) {
            const qsizetype end = pastParentheses(i + 1);
            i += 2;
            expression(i, scope);
            expectWord(i, "as");
            const ColumnKind kind = typeName(i, true);
            if (i != end - 1)
                throw Unreadable{i};
            i = end;
            return value(kind);
        }
        // The string must follow directly: in an ordinary use of a column called Date or Time none
        // does, and the word is read as a reference below.
        if (i + 1 < m_n && m_tokens[i + 1].kind == SqlToken::String &&
            (word == QLatin1String("date") || word == QLatin1String("timestamp") || word == QLatin1String("time") ||
             word == QLatin1String("interval"))) { // DATE '2024-01-31'
            i += 2;
            return value(word == QLatin1String("date")        ? ColumnKind::Date
                         : word == QLatin1String("timestamp") ? ColumnKind::DateTime
                                                              : ColumnKind::Unknown);
        }
        if (word == QLatin1String("true") || word == QLatin1String("false")) {
            ++i;
            return {};
        }
        // This must come before the reserved test, as LEFT and RIGHT are functions as well as join
        // words.
        if (isOp(i + 1, "("))
            return call(i, scope);
        if (isReserved(m_tokens[i]))
            throw Unreadable{i};
        return reference(i, scope);
    }

    Operand caseExpression(qsizetype &i, const Scope &scope)
    {
        ++i;
        // In CASE Status WHEN ? THEN ... each WHEN value is compared with the subject, so the ? is
        // paired with Status. Without a subject, WHEN holds a condition that pairs its own
        // placeholders.
        std::optional<Operand> subject;
        if (!isWord(i, "when"))
            subject = expression(i, scope);
        QList<Operand> results;
        while (isWord(i, "when")) {
            ++i;
            const Operand when = expression(i, scope);
            if (subject)
                pair(*subject, when);
            expectWord(i, "then");
            results.append(expression(i, scope));
        }
        if (isWord(i, "else")) {
            ++i;
            results.append(expression(i, scope));
        }
        expectWord(i, "end");
        return oneOf(results);
    }

    // Reads a call from its name to after its FILTER and OVER parts. The end is known beforehand
    // from the matched parentheses, so an argument list in a syntax not followed here costs only
    // the arguments: i is set past the call and reading goes on. COUNT keeps its Integer even
    // then.
    Operand call(qsizetype &i, const Scope &scope)
    {
        const QString name = fold(m_tokens[i].text);
        const qsizetype end = pastParentheses(i + 1);
        i += 2;
        QList<Operand> args;
        bool star = false;
        if (isOp(i, "*") && isOp(i + 1, ")")) {
            star = true;
            ++i;
        } else if (!isOp(i, ")")) {
            if (isWord(i, "distinct") || isWord(i, "all"))
                ++i;
            try {
                for (;;) {
                    args.append(expression(i, scope));
                    if (!isOp(i, ","))
                        break;
                    ++i;
                }
            } catch (const Unreadable &) {
                args.clear(); // EXTRACT(x FROM y) and the like: their arguments stay unknown
                i = end - 1;
            }
        }
        if (i != end - 1) { // an ORDER BY inside an aggregate, SUBSTRING(x FROM n), ...
            args.clear();
            star = false;
        }
        i = end;
        // FILTER and OVER are jumped over without reading, so placeholders inside them get no
        // target. OVER takes a group in parentheses or the name of a window.
        if (isWord(i, "filter") && isOp(i + 1, "("))
            i = pastParentheses(i + 1);
        if (isWord(i, "over"))
            i = isOp(i + 1, "(") ? pastParentheses(i + 1) : past(i, 2);
        return function(name, args, star);
    }

    // A column reference: name, table.name or schema.table.name.
    Operand reference(qsizetype &i, const Scope &scope)
    {
        QStringList parts{m_tokens[i++].text};
        while (isOp(i, ".") && i + 1 < m_n) {
            if (isOp(i + 1, "*")) { // COUNT(T.*) and the like
                i += 2;
                return {};
            }
            if (m_tokens[i + 1].kind != SqlToken::Word && m_tokens[i + 1].kind != SqlToken::Quoted)
                throw Unreadable{i};
            parts.append(m_tokens[i + 1].text);
            i += 2;
        }
        Operand o = resolve(parts, scope);
        o.identifier = true;
        return o;
    }

    // --- queries

    void with(qsizetype &i, Scope &scope)
    {
        expectWord(i, "with");
        if (isWord(i, "recursive"))
            ++i;
        for (;;) {
            if (!isNameAt(i))
                throw Unreadable{i};
            const QString name = m_tokens[i++].text;
            QStringList names;
            if (isOp(i, "(")) {
                const qsizetype end = pastParentheses(i);
                for (++i; i < end - 1; ++i) {
                    if (!isOp(i, ","))
                        names.append(m_tokens[i].text);
                }
                i = end;
            }
            expectWord(i, "as");
            if (isWord(i, "not"))
                ++i;
            if (isWord(i, "materialized"))
                ++i;
            const qsizetype end = pastParentheses(i);
            ++i;
            SelectList sub = query(i, &scope, false);
            if (i != end - 1)
                throw Unreadable{i};
            i = end;
            // The names in parentheses replace the query's own, but only when the counts match;
            // otherwise it is open which name belongs to which column.
            if (!names.isEmpty() && names.size() == sub.columns.size()) {
                for (qsizetype k = 0; k < names.size(); ++k)
                    sub.columns[k].column.name = names[k];
            }
            // Entered after its query was read, so that later ones and the main query find it. An
            // empty list stands for one that could not be read.
            scope.withTables.insert(fold(name), sub.read ? sub.columns : QList<Listed>());
            if (!isOp(i, ","))
                break;
            ++i;
        }
    }

    // A query: [WITH ...] SELECT ... [UNION ...], or VALUES rows.
    SelectList query(qsizetype &i, const Scope *parent, bool outer)
    {
        Scope withScope;
        withScope.parent = parent;
        if (isWord(i, "with")) {
            with(i, withScope);
            parent = &withScope;
        }
        SelectList result = core(i, parent, outer);
        while (isWord(i, "union") || isWord(i, "intersect") || isWord(i, "except")) {
            ++i;
            if (isWord(i, "all") || isWord(i, "distinct"))
                ++i;
            const SelectList next = core(i, parent, outer);
            // Reading goes on after a part that does not match, so that the placeholders in the
            // rest still find their columns; only the column list is given up.
            if (!next.read || next.columns.size() != result.columns.size()) {
                result.read = false;
                continue;
            }
            for (qsizetype k = 0; k < result.columns.size(); ++k) {
                Listed &c = result.columns[k];
                Operand a = value(c.column.kind);
                a.numberLiteral = c.numberLiteral;
                a.nullLiteral = c.nullLiteral;
                Operand b = value(next.columns[k].column.kind);
                b.numberLiteral = next.columns[k].numberLiteral;
                b.nullLiteral = next.columns[k].nullLiteral;
                const Operand both = oneOf({a, b});
                // The first select names the columns. When the merged kind differs from its own,
                // the stored column and its size no longer describe the values: an Integer Id
                // united with a Double column becomes Double, with no column behind it. A NULL in
                // the first select takes the kind of the second.
                if (both.kind != c.column.kind) {
                    c.column.kind = both.kind;
                    c.column.definedSize = 0;
                    c.column.column = nullptr;
                }
                c.numberLiteral = both.numberLiteral;
                c.nullLiteral = both.nullLiteral;
            }
        }
        return result;
    }

    // One SELECT, VALUES list or parenthesised query, without the set operators around it. A
    // SELECT is read out of order: a scan finds the end of the select list, the sources after it
    // are read, then i goes back to the list, and last the clauses run from where the sources
    // ended. Names in the list need the sources, and * cannot be expanded without them.
    SelectList core(qsizetype &i, const Scope *parent, bool outer)
    {
        if (isOp(i, "(")) {
            const qsizetype end = pastParentheses(i);
            ++i;
            SelectList result = query(i, parent, outer);
            tail(i, Scope{parent, {}, {}});
            if (i != end - 1)
                throw Unreadable{i};
            i = end;
            return result;
        }
        Scope scope;
        scope.parent = parent;
        if (isWord(i, "values"))
            return values(i, scope);
        expectWord(i, "select");
        // The depth of the SELECT word itself; a FROM inside a subquery or in EXTRACT(year FROM x)
        // lies deeper and does not end the list.
        const int depth = m_tokens[i - 1].depth;
        if (isWord(i, "distinct") && isWord(i + 1, "on")) {
            i = pastParentheses(i + 2);
        } else if (isWord(i, "distinct") || isWord(i, "all")) {
            ++i;
        }
        const qsizetype listStart = i;
        // The sources come first: the select list is read against them.
        qsizetype from = i;
        for (; from < m_n && m_tokens[from].depth >= depth; ++from) {
            // The FROM of IS DISTINCT FROM is passed over. A token of lesser depth, which ends the
            // loop, is the parenthesis that closes this subquery.
            if (m_tokens[from].depth == depth && isWord(from, "from") && !isWord(from - 1, "distinct"))
                break;
            if (m_tokens[from].depth == depth && endsListAt(from))
                break;
        }
        qsizetype after = from;
        if (isWord(from, "from")) {
            after = from + 1;
            sources(after, scope, outer);
        }
        i = listStart;
        SelectList result = selectList(i, scope, outer);
        // The list has to end exactly at the word the scan found. If an item was cut short, the
        // list is marked unread, but reading goes on with the clauses and their placeholders.
        if (i != from)
            result.read = false;
        i = after;
        clauses(i, scope);
        return result;
    }

    bool endsListAt(qsizetype i) const
    {
        static const char *const words[] = {"where", "group", "having", "window", "order", "limit", "offset",
                                            "union", "intersect", "except", "into", "for", "fetch", "returning"};
        for (const char *w : words) {
            if (isWord(i, w))
                return true;
        }
        return isOp(i, ";");
    }

    // All rows are read for their placeholders, but the first alone decides the number and kinds
    // of the columns. They have no names until a WITH or an alias such as AS v(a, b) gives them.
    SelectList values(qsizetype &i, const Scope &scope)
    {
        expectWord(i, "values");
        SelectList result;
        bool first = true;
        for (;;) {
            const qsizetype end = pastParentheses(i);
            ++i;
            QList<Operand> row;
            for (;;) {
                row.append(expression(i, scope));
                if (!isOp(i, ","))
                    break;
                ++i;
            }
            if (i != end - 1)
                throw Unreadable{i};
            i = end;
            if (first) {
                for (const Operand &o : row)
                    result.columns.append({{QString(), o.kind, 0, nullptr}, QString(), o.numberLiteral, o.nullLiteral});
                result.read = true;
                first = false;
            }
            if (!isOp(i, ","))
                break;
            ++i;
        }
        tail(i, scope);
        return result;
    }

    // The clauses after FROM: WHERE, GROUP BY, HAVING, WINDOW, ORDER BY, LIMIT, OFFSET, FOR.
    void clauses(qsizetype &i, const Scope &scope)
    {
        if (isWord(i, "where")) {
            ++i;
            expression(i, scope);
        }
        if (isWord(i, "group") && isWord(i + 1, "by")) {
            i += 2;
            expressions(i, scope);
        }
        if (isWord(i, "having")) {
            ++i;
            expression(i, scope);
        }
        if (isWord(i, "window")) {
            ++i;
            while (isNameAt(i) && isWord(i + 1, "as")) {
                i = pastParentheses(i + 2);
                if (!isOp(i, ","))
                    break;
                ++i;
            }
        }
        tail(i, scope);
    }

    void tail(qsizetype &i, const Scope &scope)
    {
        if (isWord(i, "order") && isWord(i + 1, "by")) {
            i += 2;
            for (;;) {
                expression(i, scope);
                if (isWord(i, "asc") || isWord(i, "desc"))
                    ++i;
                if (isWord(i, "nulls"))
                    i = past(i, 2);
                if (!isOp(i, ","))
                    break;
                ++i;
            }
        }
        if (isWord(i, "limit")) {
            ++i;
            expression(i, scope);
            if (isWord(i, "offset") || isOp(i, ",")) {
                ++i;
                expression(i, scope);
            }
        }
        if (isWord(i, "offset")) {
            ++i;
            expression(i, scope);
            if (isWord(i, "row") || isWord(i, "rows"))
                ++i;
        }
        if (isWord(i, "fetch") || isWord(i, "for")) { // FETCH FIRST n ROWS ONLY, FOR UPDATE ...
            const int depth = m_tokens[i].depth;
            while (i < m_n && m_tokens[i].depth >= depth && !isOp(i, ";") &&
                   !(m_tokens[i].depth == depth &&
                     (isWord(i, "union") || isWord(i, "except") || isWord(i, "intersect"))))
                ++i;
        }
    }

    void expressions(qsizetype &i, const Scope &scope)
    {
        for (;;) {
            expression(i, scope);
            if (!isOp(i, ","))
                return;
            ++i;
        }
    }

    // FROM a [AS x], b JOIN c ON ..., with the ON conditions read once every source is known.
    void sources(qsizetype &i, Scope &scope, bool outer)
    {
        QList<qsizetype> conditions;
        sourceList(i, scope, outer, conditions);
        const qsizetype end = i;
        for (qsizetype on : conditions) {
            expression(on, scope);
            // A condition has to end where the next join, a clause or the end of the group begins.
            // on is a copy, so i still stands after the whole source list.
            if (!(on >= m_n || isOp(on, ",") || isOp(on, ")") || isOp(on, ";") || isReserved(m_tokens[on])))
                throw Unreadable{i};
        }
        i = end;
    }

    void sourceList(qsizetype &i, Scope &scope, bool outer, QList<qsizetype> &conditions)
    {
        source(i, scope, outer, conditions);
        for (;;) {
            if (isOp(i, ",")) {
                ++i;
                source(i, scope, outer, conditions);
                continue;
            }
            qsizetype j = i;
            if (isWord(j, "natural"))
                ++j;
            if (isWord(j, "left") || isWord(j, "right") || isWord(j, "full")) {
                ++j;
                if (isWord(j, "outer"))
                    ++j;
            } else if (isWord(j, "inner") || isWord(j, "cross")) {
                ++j;
            }
            // j runs over the join words and i follows only when JOIN is really there; otherwise
            // the list has ended and i stays on the first word after it.
            if (!isWord(j, "join"))
                return;
            i = j + 1;
            source(i, scope, outer, conditions);
            if (isWord(i, "on")) {
                conditions.append(++i);
                // The condition is stepped over by depth for now: a join word or comma inside
                // parentheses belongs to the condition and does not end it.
                const int depth = m_tokens[i - 1].depth;
                while (i < m_n && m_tokens[i].depth >= depth && !(m_tokens[i].depth == depth && endsCondition(i)))
                    ++i;
            } else if (isWord(i, "using")) {
                i = pastParentheses(i + 1);
            }
        }
    }

    bool endsCondition(qsizetype i) const
    {
        static const char *const words[] = {"join",  "inner",  "left",      "right",  "full",  "cross",
                                            "natural", "where", "group",    "having", "window", "order",
                                            "limit", "offset", "union",     "intersect", "except", "returning",
                                            "set",   "for",    "fetch"};
        for (const char *w : words) {
            if (isWord(i, w))
                return true;
        }
        return isOp(i, ",") || isOp(i, ";");
    }

    // Adds one FROM entry with its alias to the scope. A bare name is looked up among the common
    // tables before the catalogue, as a common table hides a stored one of the same name. Tables
    // are noted in m_tables for the outer statement only, because the fallback by name must not
    // match result columns against tables that only a subquery reads.
    void source(qsizetype &i, Scope &scope, bool outer, QList<qsizetype> &conditions)
    {
        if (isWord(i, "lateral"))
            ++i;
        Source s;
        if (isOp(i, "(")) {
            const qsizetype end = pastParentheses(i);
            ++i;
            if (startsQuery(i)) {
                const SelectList sub = query(i, &scope, false);
                if (i != end - 1)
                    throw Unreadable{i};
                s.derived = true;
                s.columns = sub.read ? sub.columns : QList<Listed>();
            } else { // ( a JOIN b ON ... )
                sourceList(i, scope, outer, conditions);
                if (i != end - 1)
                    throw Unreadable{i};
                i = end;
                return;
            }
            i = end;
        } else {
            if (!isNameAt(i))
                throw Unreadable{i};
            QString name = m_tokens[i++].text;
            while (isOp(i, ".") && isNameAt(i + 1)) {
                name = m_tokens[i + 1].text;
                i += 2;
            }
            if (isOp(i, "(")) { // a table-valued function
                i = pastParentheses(i);
                s.derived = true;
            } else if (const QList<Listed> *common = withTable(name, scope)) {
                s.derived = true;
                s.columns = *common;
            } else {
                s.table = m_catalogue ? m_catalogue->Table(name) : nullptr;
                if (outer)
                    m_out.m_tables.append(name);
            }
            s.key = fold(name);
        }
        if (isWord(i, "as"))
            ++i;
        if (isNameAt(i)) {
            // From here on the alias is the only qualifier: after FROM Items x, x.Id is found and
            // Items.Id is not.
            s.key = fold(m_tokens[i++].text);
            if (s.derived && isOp(i, "(")) { // AS x (a, b)
                const qsizetype end = pastParentheses(i);
                qsizetype k = 0;
                for (++i; i < end - 1; ++i) {
                    if (isOp(i, ","))
                        continue;
                    if (k < s.columns.size())
                        s.columns[k].column.name = m_tokens[i].text;
                    ++k;
                }
                i = end;
            }
        }
        if (isWord(i, "indexed") && isWord(i + 1, "by"))
            i = past(i, 3);
        else if (isWord(i, "not") && isWord(i + 1, "indexed"))
            i += 2;
        scope.sources.append(s);
    }

    // The items of a select or RETURNING list, with * expanded.
    SelectList selectList(qsizetype &i, const Scope &scope, bool outer)
    {
        SelectList result;
        result.read = true;
        for (;;) {
            if (isOp(i, "*")) {
                ++i;
                for (const Source &s : scope.sources)
                    expand(s, result);
            } else if (isNameAt(i) && isOp(i + 1, ".") && isOp(i + 2, "*")) {
                const QString key = fold(m_tokens[i].text);
                i += 3;
                const Source *found = nullptr;
                for (const Source &s : scope.sources) {
                    if (s.key == key)
                        found = &s;
                }
                // An unknown qualifier leaves the number of columns open, and with it every
                // position after this item.
                if (found)
                    expand(*found, result);
                else
                    result.read = false;
            } else {
                const qsizetype start = i;
                const Operand o = expression(i, scope);
                bool plain = o.identifier; // name, or names joined by '.'
                // Parentheses hand the identifier mark on, so the tokens are checked too: names at
                // even places and dots between them. (Id) is therefore not plain, and what the
                // driver calls it is left open.
                for (qsizetype k = start; k < i; ++k) {
                    const SqlToken &t = m_tokens[k];
                    plain = plain && ((k - start) % 2 == 0 ? (t.kind == SqlToken::Word || t.kind == SqlToken::Quoted)
                                                           : isOp(k, "."));
                }
                QString alias;
                // After AS a reserved word or a string is accepted as the alias too; without AS
                // only a name or a string is, as another word would start the next clause.
                if (isWord(i, "as") && i + 1 < m_n &&
                    (m_tokens[i + 1].kind != SqlToken::Operator && m_tokens[i + 1].kind != SqlToken::Number)) {
                    alias = m_tokens[i + 1].text;
                    i += 2;
                } else if (isNameAt(i) || (i < m_n && m_tokens[i].kind == SqlToken::String)) {
                    alias = m_tokens[i++].text;
                }
                Listed c;
                c.column.kind = o.kind;
                c.column.definedSize = o.definedSize;
                c.column.column = o.reference ? o.column : nullptr;
                c.numberLiteral = o.numberLiteral;
                c.nullLiteral = o.nullLiteral;
                if (!alias.isEmpty()) {
                    c.column.name = alias;
                    c.expectedName = alias;
                    // Kept as written under its folded form, since PostgreSQL reports an unquoted
                    // Total as total and ResultColumns restores the spelling.
                    if (outer)
                        m_out.m_aliases.insert(fold(alias), alias);
                } else if (plain) {
                    // The result takes the catalogue's spelling where the column was found, while
                    // the driver is expected to use the word written in the statement.
                    c.column.name = o.reference && !o.name.isEmpty() ? o.name : m_tokens[i - 1].text;
                    c.expectedName = m_tokens[i - 1].text;
                }
                result.columns.append(c);
            }
            if (!isOp(i, ","))
                return result;
            ++i;
        }
    }

    // The entries point at the catalogue's own columns. A source without known columns makes the
    // whole list unread, because every column after it would sit at the wrong position.
    void expand(const Source &s, SelectList &result) const
    {
        if (s.table) {
            for (const CatalogueColumn &c : s.table->columns)
                result.columns.append({{c.name, c.kind, c.definedSize, &c}, c.name, false, false});
        } else if (s.derived && !s.columns.isEmpty()) {
            for (const Listed &c : s.columns)
                result.columns.append({c.column, c.column.name, c.numberLiteral, c.nullLiteral});
        } else {
            result.read = false;
        }
    }

    // --- statements

    void statement()
    {
        // Reads the first statement of the text. For a verb without a branch nothing is read, and
        // Read still lists the placeholders, without columns. A leading WITH fills top, which
        // every branch uses as the outermost scope.
        qsizetype i = 0;
        Scope top;
        if (isWord(i, "with"))
            with(i, top);
        if (isWord(i, "select") || isWord(i, "values") || isOp(i, "(")) {
            const SelectList list = query(i, &top, true);
            result(list);
        } else if (isWord(i, "insert") || isWord(i, "replace")) {
            insert(i, top);
        } else if (isWord(i, "update")) {
            update(i, top);
        } else if (isWord(i, "delete")) {
            remove(i, top);
        }
    }

    // Hands a finished list to the analysis. An unread one leaves only the flag, so ResultColumns
    // goes by the aliases and tables gathered on the way.
    void result(const SelectList &list)
    {
        m_out.m_listRead = list.read;
        if (!list.read)
            return;
        for (const Listed &c : list.columns) {
            m_out.m_listed.append(c.column);
            m_out.m_expectedNames.append(c.expectedName);
        }
    }

    // The table a statement writes, with its alias, as the one source of a scope.
    const CatalogueTable *writtenTable(qsizetype &i, Scope &scope)
    {
        if (!isNameAt(i))
            throw Unreadable{i};
        QString name = m_tokens[i++].text;
        while (isOp(i, ".") && isNameAt(i + 1)) {
            name = m_tokens[i + 1].text;
            i += 2;
        }
        m_out.m_tables.append(name);
        Source s;
        s.key = fold(name);
        s.table = m_catalogue ? m_catalogue->Table(name) : nullptr;
        if (isWord(i, "as"))
            ++i;
        if (isNameAt(i) && !isWord(i, "set"))
            s.key = fold(m_tokens[i++].text);
        scope.sources.append(s);
        return s.table;
    }

    const CatalogueColumn *columnNamed(const CatalogueTable *table, const QString &name) const
    {
        // Null for a column the catalogue lacks. Callers append that null to their lists all the
        // same, so that the names and values after it keep their positions.
        return table && m_catalogue ? m_catalogue->Column(*table, name) : nullptr;
    }

    void returning(qsizetype &i, const Scope &scope)
    {
        if (!isWord(i, "returning"))
            return;
        ++i;
        const SelectList list = selectList(i, scope, true);
        result(list);
    }

    void assignments(qsizetype &i, const Scope &scope, const CatalogueTable *table)
    {
        for (;;) {
            if (isOp(i, "(")) { // (a, b) = (x, y)
                QList<const CatalogueColumn *> columns;
                const qsizetype end = pastParentheses(i);
                for (++i; i < end - 1; ++i) {
                    if (!isOp(i, ","))
                        columns.append(columnNamed(table, m_tokens[i].text));
                }
                i = end;
                expectOp(i, "=");
                // (a, b) = (?, ?) pairs by position. With a subquery on the right the values are
                // the query's, so it is read as an ordinary expression and nothing is marked as
                // stored.
                if (isOp(i, "(") && !startsQuery(i + 1)) {
                    targetList(i, scope, columns);
                } else {
                    expression(i, scope);
                }
            } else {
                if (!isNameAt(i))
                    throw Unreadable{i};
                QString name = m_tokens[i++].text;
                while (isOp(i, ".") && isNameAt(i + 1)) {
                    name = m_tokens[i + 1].text;
                    i += 2;
                }
                expectOp(i, "=");
                target(expression(i, scope), columnNamed(table, name));
            }
            if (!isOp(i, ","))
                return;
            ++i;
        }
    }

    // Reads INSERT and REPLACE, then the rows, an ON CONFLICT part and RETURNING. The columns,
    // named or else all of the table's in catalogue order, give each row's placeholders their
    // targets by position: in INSERT INTO T (A, B) VALUES (?, 1) the ? is stored into A. With an
    // unknown table and no names the values are read without targets.
    void insert(qsizetype &i, Scope &top)
    {
        ++i;
        if (isWord(i, "or"))
            i = past(i, 2);
        expectWord(i, "into");
        Scope scope;
        scope.parent = &top;
        const CatalogueTable *table = writtenTable(i, scope);
        QList<const CatalogueColumn *> columns;
        if (isOp(i, "(") && !startsQuery(i + 1)) {
            const qsizetype end = pastParentheses(i);
            for (++i; i < end - 1; ++i) {
                if (!isOp(i, ","))
                    columns.append(columnNamed(table, m_tokens[i].text));
            }
            i = end;
        } else if (table) {
            for (const CatalogueColumn &c : table->columns)
                columns.append(&c);
        }
        if (isWord(i, "values")) {
            ++i;
            for (;;) {
                targetList(i, scope, columns);
                if (!isOp(i, ","))
                    break;
                ++i;
            }
        } else if (isWord(i, "default") && isWord(i + 1, "values")) {
            i += 2;
        } else {
            query(i, &top, false); // INSERT ... SELECT: its values are the select's to type
        }
        if (isWord(i, "on") && isWord(i + 1, "conflict")) {
            i += 2;
            if (isOp(i, "("))
                i = pastParentheses(i);
            if (isWord(i, "where")) {
                ++i;
                expression(i, scope);
            }
            expectWord(i, "do");
            if (isWord(i, "nothing")) {
                ++i;
            } else {
                expectWord(i, "update");
                expectWord(i, "set");
                // A copy, so that excluded is visible in the DO UPDATE part but not in RETURNING.
                // It stands for the row that was to be inserted and has the same columns as the
                // table.
                Scope conflict = scope;
                Source excluded;
                excluded.key = QStringLiteral("excluded");
                excluded.table = table;
                conflict.sources.append(excluded);
                assignments(i, conflict, table);
                if (isWord(i, "where")) {
                    ++i;
                    expression(i, conflict);
                }
            }
        }
        returning(i, scope);
    }

    // A scan finds where SET ends, the sources after FROM are read, and then i goes back to the
    // assignments, which must stop exactly where the scan did. Placeholders stored by SET become
    // writes; those in WHERE only get the column they are compared with.
    void update(qsizetype &i, Scope &top)
    {
        ++i;
        if (isWord(i, "or"))
            i = past(i, 2);
        Scope scope;
        scope.parent = &top;
        const CatalogueTable *table = writtenTable(i, scope);
        expectWord(i, "set");
        // UPDATE ... SET ... FROM ...: the values may read the other sources.
        const qsizetype set = i;
        const int depth = i < m_n ? m_tokens[i].depth : 0;
        qsizetype from = i;
        while (from < m_n && !(m_tokens[from].depth == depth && (isWord(from, "from") || isWord(from, "where") ||
                                                                 isWord(from, "returning") || isWord(from, "order") ||
                                                                 isWord(from, "limit") || isOp(from, ";"))))
            ++from;
        qsizetype after = from;
        if (isWord(from, "from")) {
            after = from + 1;
            sources(after, scope, true);
        }
        i = set;
        assignments(i, scope, table);
        if (i != from)
            throw Unreadable{i};
        i = after;
        clauses(i, scope);
        returning(i, scope);
    }

    void remove(qsizetype &i, Scope &top)
    {
        ++i;
        expectWord(i, "from");
        Scope scope;
        scope.parent = &top;
        writtenTable(i, scope);
        if (isWord(i, "using")) {
            ++i;
            sources(i, scope, true);
        }
        clauses(i, scope);
        returning(i, scope);
    }

    const QString m_sql;
    const QList<SqlToken> m_tokens;
    // Initialised from m_tokens, so it has to stay declared after it.
    const qsizetype m_n;
    const SchemaCatalogue *m_catalogue; // not owned; may be null
    StatementAnalysis &m_out;
    QList<qsizetype> m_close;                     // for each '(' the index of its ')', else -1
    QHash<qsizetype, const CatalogueColumn *> m_targets; // by placeholder token
    QSet<qsizetype> m_writes;                            // placeholders whose value is stored
};

// ---------------------------------------------------------------------------------------------
// The shared analyses

namespace {

// The most recently used analyses by catalogue revision and text. A catalogue's revision is new
// after every change, so an entry never outlives the state of the catalogue it points into in a
// way a lookup could see.
class AnalysisCache
{
public:
    std::shared_ptr<const StatementAnalysis> Find(quint64 revision, const QString &sql)
    {
        const QMutexLocker lock(&m_lock);
        const auto it = m_entries.find({revision, sql});
        if (it == m_entries.end())
            return nullptr;
        // A hit moves to the front. splice relinks the list node without copying it, so the
        // iterator stored in the map stays valid.
        m_order.splice(m_order.begin(), m_order, it->second);
        return it->first;
    }

    // Returns the analysis that is in the cache afterwards, which is the earlier one when two
    // threads read the same text at the same time; callers use that and drop their own.
    std::shared_ptr<const StatementAnalysis> Insert(quint64 revision, const QString &sql,
                                                    std::shared_ptr<const StatementAnalysis> analysis)
    {
        const QMutexLocker lock(&m_lock);
        const Key key{revision, sql};
        if (const auto it = m_entries.find(key); it != m_entries.end())
            return it->first; // another thread read it meanwhile
        m_order.push_front(key);
        m_entries.insert(key, {std::move(analysis), m_order.begin()});
        // The oldest entries go first from the map and then from the list, as the key is read from
        // the list node. Callers holding a shared_ptr keep a dropped analysis alive.
        while (m_order.size() > StatementAnalysis::kCacheCapacity) {
            m_entries.remove(m_order.back());
            m_order.pop_back();
        }
        return m_entries.value(key).first;
    }

    std::size_t Size()
    {
        const QMutexLocker lock(&m_lock);
        return m_order.size();
    }

private:
    struct Key
    {
        quint64 revision;
        QString sql;
        bool operator==(const Key &other) const { return revision == other.revision && sql == other.sql; }
        friend size_t qHash(const Key &key, size_t seed) { return qHashMulti(seed, key.revision, key.sql); }
    };

    QMutex m_lock;
    std::list<Key> m_order; // most recent first
    // Each entry holds the iterator of its key in m_order, so the two must always change together
    // under m_lock.
    QHash<Key, std::pair<std::shared_ptr<const StatementAnalysis>, std::list<Key>::iterator>> m_entries;
};

AnalysisCache &cache()
{
    static AnalysisCache instance;
    return instance;
}

} // namespace

// Reads the text only when the cache has no analysis for this catalogue revision. The parsing runs
// outside the cache's lock, so a long statement does not hold up other threads; two may then read
// the same text at once, which Insert settles. Without a catalogue the revision is 0. The analysis
// points into the catalogue and does not keep it alive.
std::shared_ptr<const StatementAnalysis> StatementAnalysis::Of(const QString &sql, const SchemaCatalogue *catalogue)
{
    const quint64 revision = catalogue ? catalogue->Revision() : 0;
    if (auto found = cache().Find(revision, sql))
        return found;
    auto analysis = std::make_shared<StatementAnalysis>();
    analysis->m_catalogue = catalogue;
    analysis->m_sql = sql;
    StatementParser(sql, catalogue, *analysis).Read();
    return cache().Insert(revision, sql, std::move(analysis));
}

std::size_t StatementAnalysis::CachedCount()
{
    return cache().Size();
}

// Uses the parsed list only if it has as many columns as the driver reports and every expected
// name matches without regard to case; one mismatch discards it as a whole. Otherwise each driver
// name is looked up in the statement's tables in order, the first that has it winning, and failing
// that takes the alias's spelling and the kind Unknown.
QList<ResultColumn> StatementAnalysis::ResultColumns(const QStringList &driverNames) const
{
    QList<ResultColumn> columns;
    columns.reserve(driverNames.size());
    bool agree = m_listRead && m_listed.size() == driverNames.size();
    // An empty expected name fits whatever the driver chose, as for SUM(x) without an alias.
    for (qsizetype i = 0; agree && i < driverNames.size(); ++i)
        agree = m_expectedNames[i].isEmpty() || m_expectedNames[i].compare(driverNames[i], Qt::CaseInsensitive) == 0;
    if (agree) {
        for (qsizetype i = 0; i < driverNames.size(); ++i) {
            ResultColumn c = m_listed[i];
            if (c.name.isEmpty())
                c.name = driverNames[i];
            columns.append(c);
        }
        return columns;
    }
    for (const QString &name : driverNames) {
        ResultColumn c{m_aliases.value(fold(name), name), ColumnKind::Unknown, 0, nullptr};
        if (m_catalogue) {
            for (const QString &table : m_tables) {
                if (const CatalogueColumn *found = m_catalogue->Column(table, name)) {
                    c = {found->name, found->kind, found->definedSize, found};
                    break;
                }
            }
        }
        columns.append(c);
    }
    return columns;
}

// ---------------------------------------------------------------------------------------------
// By name alone

SqlScan ScanSql(const QString &sql)
{
    const std::shared_ptr<const StatementAnalysis> analysis = StatementAnalysis::Of(sql, nullptr);
    return {analysis->Tables(), analysis->Aliases()};
}

ResolvedColumn ResolveColumn(const QString &driverName, const SchemaCatalogue *catalogue, const QStringList &tables,
                             const QHash<QString, QString> &aliases)
{
    if (catalogue) {
        for (const QString &table : tables) {
            if (const CatalogueColumn *c = catalogue->Column(table, driverName))
                return {c->name, c->kind, c->definedSize};
        }
    }
    return {aliases.value(fold(driverName), driverName), ColumnKind::Unknown, 0};
}

// ---------------------------------------------------------------------------------------------
// What a statement may do

namespace {

using Tokens = QList<SqlToken>;

bool isWord(const Tokens &t, qsizetype k, qsizetype end, const char *word)
{
    // end bounds the statement, not the text: a test at or past it is false, so looking ahead does
    // not reach into what follows the statement.
    return k < end && t[k].kind == SqlToken::Word && t[k].text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

bool isOperator(const Tokens &t, qsizetype k, qsizetype end, const char *op)
{
    return k < end && t[k].kind == SqlToken::Operator && t[k].text == QLatin1String(op);
}

// The names a query may put before a parenthesis without changing anything: the words of the
// grammar and types, and the functions that only compute or read (a session setting read, which
// is no part of the book). Any other call (setval, nextval, set_config, a large object's, an
// advisory lock, a function of the database's own) may write.
bool readsBeforeParenthesis(const QString &name)
{
    // The names are lower-case, so the caller must lower the word first. A name left out makes a
    // query that calls it count as MayWrite, so a missing entry costs no more than caution, while
    // a wrong one lets a write pass as a read.
    static const QSet<QString> names = [] {
        const char *const list[] = {
            // the grammar's words and types
            "all", "and", "any", "array", "as", "between", "by", "case", "cast", "character", "char", "decimal",
            "distinct", "else", "end", "escape", "except", "exists", "extract", "filter", "float", "from", "glob",
            "group", "having", "ilike", "in", "intersect", "interval", "is", "join", "lateral", "like", "limit",
            "materialized", "not", "numeric", "offset", "on", "or", "order", "over", "overlay", "partition",
            "position", "recursive", "row", "select", "some", "substring", "then", "time", "timestamp", "trim",
            "union", "using", "values", "varchar", "varying", "when", "where", "window", "with", "bit",
            // aggregates and windows
            "count", "sum", "avg", "min", "max", "total", "group_concat", "string_agg", "array_agg", "bool_and",
            "bool_or", "every", "json_agg", "json_group_array", "json_group_object", "row_number", "rank",
            "dense_rank", "percent_rank", "cume_dist", "ntile", "lag", "lead", "first_value", "last_value",
            "nth_value",
            // values
            "coalesce", "nullif", "ifnull", "iif", "greatest", "least", "lower", "upper", "ltrim", "rtrim",
            "btrim", "length", "char_length", "character_length", "octet_length", "substr", "replace", "instr",
            "strpos", "left", "right", "lpad", "rpad", "concat", "concat_ws", "format", "printf", "split_part",
            "reverse", "repeat", "initcap", "chr", "ascii", "unicode", "hex", "quote", "quote_ident",
            "quote_literal", "translate", "regexp_replace", "md5", "to_hex", "starts_with", "abs", "round",
            "floor", "ceil", "ceiling", "trunc", "mod", "power", "sqrt", "sign", "exp", "ln", "log", "div",
            "random", "randomblob", "zeroblob", "typeof", "pg_typeof", "date", "datetime", "julianday",
            "strftime", "unixepoch", "now", "date_trunc", "date_part", "age", "to_char", "to_date",
            "to_timestamp", "to_number", "make_date", "make_time", "make_timestamp", "make_interval",
            "clock_timestamp", "statement_timestamp", "transaction_timestamp", "current_timestamp",
            "localtimestamp", "timezone", "json", "json_extract", "json_array", "json_object",
            "json_build_array", "json_build_object", "to_json", "row_to_json", "json_array_length",
            // rows of a value
            "unnest", "generate_series", "json_each", "corbalt_rows",
            // the key of a name (NameFunction.h)
            "corbalt_name",
            // the session and the catalogue
            "current_setting", "current_schema", "current_database", "current_user", "version",
            "pg_backend_pid", "pg_get_serial_sequence", "pg_get_expr", "pg_get_constraintdef",
            "pg_get_indexdef"};
        QSet<QString> set;
        for (const char *n : list)
            set.insert(QString::fromLatin1(n));
        return set;
    }();
    return names.contains(name);
}

// The index just past the ')' that closes the '(' at `open`.
qsizetype pastParenthesis(const Tokens &t, qsizetype open, qsizetype end)
{
    // Both parentheses of a pair have the same depth, so the first closing one at the depth of the
    // opening one is its partner. Gives end when there is none.
    for (qsizetype k = open + 1; k < end; ++k) {
        if (isOperator(t, k, end, ")") && t[k].depth == t[open].depth)
            return k + 1;
    }
    return end;
}

// Scans the tokens of a query at every depth for anything that could write: a writing verb, a row
// lock, or a call to a function not in the list. The verbs are looked for everywhere because a
// common table can hold them, as in WITH d AS (DELETE FROM T RETURNING *) SELECT * FROM d. Quoted
// names are not taken for verbs, so a column "update" passes.
bool queryReads(const Tokens &t, qsizetype from, qsizetype end, Backend backend)
{
    for (qsizetype k = from; k < end; ++k) {
        const SqlToken &token = t[k];
        if (token.kind == SqlToken::Word) {
            for (const char *verb : {"insert", "update", "delete", "merge", "truncate", "into"}) {
                if (isWord(t, k, end, verb))
                    return false;
            }
            // FOR SHARE, FOR NO KEY UPDATE, FOR KEY SHARE lock rows (FOR UPDATE's verb stops above).
            if (isWord(t, k, end, "for") &&
                (isWord(t, k + 1, end, "share") || isWord(t, k + 1, end, "no") || isWord(t, k + 1, end, "key")))
                return false;
        }
        if ((token.kind != SqlToken::Word && token.kind != SqlToken::Quoted) || !isOperator(t, k + 1, end, "("))
            continue;
        // A type's size or an alias's columns: CAST(x AS NUMERIC(19, 4)), x::VARCHAR(8), AS v(a, b),
        // and a derived table's alias without AS: (VALUES (1)) v(a), generate_series(1, 3) g(n).
        if (k > from && (isWord(t, k - 1, end, "as") || isOperator(t, k - 1, end, "::") ||
                         isOperator(t, k - 1, end, ")")))
            continue;
        // A common table's columns: WITH w(a, b) AS [[NOT] MATERIALIZED] (...). A call followed by
        // AS is a call still: nextval('s') AS n, CAST(setval('s', 1) AS BIGINT).
        if (k > from && (isWord(t, k - 1, end, "with") || isWord(t, k - 1, end, "recursive") ||
                         isOperator(t, k - 1, end, ","))) {
            qsizetype next = pastParenthesis(t, k + 1, end);
            if (isWord(t, next, end, "as")) {
                ++next;
                if (isWord(t, next, end, "not"))
                    ++next;
                if (isWord(t, next, end, "materialized"))
                    ++next;
                if (isOperator(t, next, end, "("))
                    continue;
            }
        }
        const QString name = token.text.toLower();
        const bool qualified = k > from && isOperator(t, k - 1, end, ".");
        // A schema in front makes it a function of that schema, whatever its name, except for
        // pg_catalog, where the list still decides: pg_catalog.lower(x) reads,
        // pg_catalog.setval('s', 1) may write.
        if (qualified && !(k >= from + 2 && t[k - 2].text.compare(QLatin1String("pg_catalog"), Qt::CaseInsensitive) == 0))
            return false;
        // SQLite offers only the PRAGMAs that change nothing as tables.
        if (backend == Backend::SQLite && !qualified && name.startsWith(QLatin1String("pragma_")))
            continue;
        if (!readsBeforeParenthesis(name))
            return false;
    }
    return true;
}

// PRAGMA [schema.]name [= value | (value)]: only those that read, and a setting only when asked
// without a value (PRAGMA user_version(7) sets it as = 7 does).
bool pragmaReads(const Tokens &t, qsizetype from, qsizetype end)
{
    qsizetype k = from + 1;
    if (isOperator(t, k + 1, end, "."))
        k += 2;
    if (k >= end || t[k].kind != SqlToken::Word)
        return false;
    const QString name = t[k].text.toLower();
    static const QSet<QString> takingAName = {
        QStringLiteral("table_info"),   QStringLiteral("table_xinfo"),      QStringLiteral("index_list"),
        QStringLiteral("index_info"),   QStringLiteral("index_xinfo"),      QStringLiteral("foreign_key_list"),
        QStringLiteral("foreign_key_check"), QStringLiteral("integrity_check"), QStringLiteral("quick_check")};
    static const QSet<QString> askedAlone = {
        QStringLiteral("user_version"),  QStringLiteral("application_id"), QStringLiteral("schema_version"),
        QStringLiteral("page_size"),     QStringLiteral("page_count"),     QStringLiteral("freelist_count"),
        QStringLiteral("data_version"),  QStringLiteral("encoding"),       QStringLiteral("foreign_keys"),
        QStringLiteral("journal_mode"),  QStringLiteral("cache_size"),     QStringLiteral("busy_timeout"),
        QStringLiteral("query_only"),    QStringLiteral("synchronous"),    QStringLiteral("compile_options"),
        QStringLiteral("database_list"), QStringLiteral("collation_list"), QStringLiteral("function_list"),
        QStringLiteral("table_list"),    QStringLiteral("pragma_list")};
    // These only report, and a value after them says on what, so it is no setting and need not be
    // refused.
    if (takingAName.contains(name))
        return true;
    return askedAlone.contains(name) && k + 1 == end;
}

// Decides by the first word after any opening parentheses, which may stand only before a query. A
// word without a branch of its own reaches the false at the bottom, so an unknown verb counts as
// writing.
bool statementReads(const Tokens &t, qsizetype from, qsizetype end, Backend backend)
{
    qsizetype k = from;
    while (isOperator(t, k, end, "("))
        ++k; // (SELECT ...) UNION (SELECT ...)
    if (k >= end || t[k].kind != SqlToken::Word)
        return false;
    const QString verb = t[k].text.toUpper();
    if (verb == QLatin1String("SELECT") || verb == QLatin1String("WITH") || verb == QLatin1String("VALUES"))
        return queryReads(t, k, end, backend);
    if (k != from)
        return false;
    if (verb == QLatin1String("SHOW"))
        return true;
    if (verb == QLatin1String("PRAGMA"))
        return pragmaReads(t, k, end);
    if (verb == QLatin1String("EXPLAIN")) {
        // EXPLAIN [QUERY PLAN] [(options) | ANALYZE | VERBOSE ...] statement: ANALYZE runs the
        // statement, so it reads only where the statement does.
        ++k;
        if (isWord(t, k, end, "query") && isWord(t, k + 1, end, "plan"))
            k += 2;
        if (isOperator(t, k, end, "("))
            k = pastParenthesis(t, k, end);
        while (isWord(t, k, end, "analyze") || isWord(t, k, end, "analyse") || isWord(t, k, end, "verbose"))
            ++k;
        // Judged by the inner statement with or without ANALYZE, so EXPLAIN DELETE FROM T counts
        // as a write as well. EXPLAIN with nothing after it is not taken as a read.
        return k < end && statementReads(t, k, end, backend);
    }
    static const QSet<QString> transactionWords = {
        QStringLiteral("BEGIN"),     QStringLiteral("START"),   QStringLiteral("COMMIT"), QStringLiteral("END"),
        QStringLiteral("ROLLBACK"),  QStringLiteral("ABORT"),   QStringLiteral("SAVEPOINT"),
        QStringLiteral("RELEASE")};
    if (transactionWords.contains(verb)) {
        // COMMIT PREPARED ends another session's transaction, with its writes.
        for (qsizetype j = k + 1; j < end; ++j) {
            if (isWord(t, j, end, "prepared"))
                return false;
        }
        return true;
    }
    return false;
}

// Cuts the tokens at each ';', counts the pieces that hold anything, and looks into the statement
// only if there is exactly one. A closing ';' adds none, so "SELECT 1;" is one statement, while
// "SELECT 1; DELETE FROM T" is two and gives Several. The text is tokenized by the rules of the
// backend, since a dollar quote or a bracket can hide a ';' on one and not on the other.
StatementEffect effectOfText(const QString &sql, Backend backend)
{
    bool closed = true;
    const Tokens t =
        TokenizeSql(sql, backend == Backend::PostgreSQL ? SqlLexing::PostgreSQL : SqlLexing::SQLite, &closed);
    // The statements, split at each ';' (PostgreSQL runs them all when the text has no values).
    qsizetype first = -1, firstEnd = t.size();
    int statements = 0;
    bool inStatement = false;
    for (qsizetype k = 0; k < t.size(); ++k) {
        if (t[k].kind == SqlToken::Operator && t[k].text == QLatin1String(";")) {
            if (inStatement && statements == 1)
                firstEnd = k;
            inStatement = false;
        } else if (!inStatement) {
            inStatement = true;
            if (++statements == 1)
                first = k;
        }
    }
    if (statements > 1)
        return StatementEffect::Several;
    // A quote or comment left open has swallowed the rest of the text, so the tokens may not show
    // all that the database would run.
    if (!closed)
        return StatementEffect::MayWrite;
    if (statements == 0)
        return StatementEffect::Reads;
    return statementReads(t, first, firstEnd, backend) ? StatementEffect::Reads : StatementEffect::MayWrite;
}

} // namespace

StatementEffect EffectOf(const QString &sql, Backend backend)
{
    return effectOfText(sql, backend);
}

StatementEffect StatementAnalysis::Effect(Backend backend) const
{
    // A watched connection asks this of every statement; two threads reading it at once agree.
    std::atomic<int> &kept = m_effects[backend == Backend::PostgreSQL ? 1 : 0];
    int effect = kept.load(std::memory_order_relaxed);
    // A negative value means not worked out yet. Relaxed order is enough: the number stands for
    // itself and guards no other data, and a second thread computes the same one.
    if (effect < 0) {
        effect = static_cast<int>(EffectOf(m_sql, backend));
        kept.store(effect, std::memory_order_relaxed);
    }
    return static_cast<StatementEffect>(effect);
}

} // namespace Corbalt::Platform::detail
