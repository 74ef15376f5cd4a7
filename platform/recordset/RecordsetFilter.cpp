/*
 * Reads filter and sort texts once and applies the result to rows in memory. A text is cut into
 * tokens, from which Parser builds a tree of And, Or and Clause nodes with column names already
 * turned into indexes and literals into numbers, dates or patterns. RowFilter::Matches then walks
 * that tree for a row, fetching values through the caller's callback, so no text is parsed for the
 * tree again. Sort texts go through the same tokens into a list of keys, and CompareForSort gives
 * the order of two values. A text that cannot be read ends in invalid(), which throws before
 * anything is handed back.
 */
#include "platform/recordset/RecordsetFilter.h"

#include "platform/recordset/Recordset.h"
#include "platform/recordset/Recordset_p.h"
#include "platform/recordset/SqlErrors.h"
#include "platform/recordset/SqlValues.h"

#include "common/CorbaltError.h"
#include "common/Variant.h"

#include <QRegularExpression>

namespace Corbalt::Platform::detail {

namespace {

// Does not return, so the code after a failed check may use the value it has just tested, such as
// an optional number.
[[noreturn]] void invalid()
{
    throw CorbaltError(kInvalidArgument, QStringLiteral("Recordset"), kInvalidArgumentText);
}

// The text comes without its brackets, quotes or hashes; the kind alone tells the bare word null
// from the text 'null'.
struct Token
{
    enum Kind { End, LParen, RParen, Comma, Word, Name, Op, Number, Text, Date } kind = End;
    QString text;
};

// The list closes with an End token, which lets the readers look at the next token without testing
// the length. For example, [Name] = 'O''Neil' gives Name "Name", Op "=", Text "O'Neil" and End.
QList<Token> tokenize(const QString &s)
{
    QList<Token> tokens;
    const int n = s.size();
    int i = 0;
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('(')) {
            tokens.append({Token::LParen, QStringLiteral("(")});
            ++i;
        } else if (c == QLatin1Char(')')) {
            tokens.append({Token::RParen, QStringLiteral(")")});
            ++i;
        } else if (c == QLatin1Char(',')) {
            tokens.append({Token::Comma, QStringLiteral(",")});
            ++i;
        } else if (c == QLatin1Char('[')) {
            // The name runs to the first closing bracket and may hold blanks or a keyword.
            const int end = s.indexOf(QLatin1Char(']'), i + 1);
            if (end < 0)
                invalid();
            tokens.append({Token::Name, s.mid(i + 1, end - i - 1)});
            i = end + 1;
        } else if (c == QLatin1Char('\'')) {
            QString text;
            ++i;
            bool closed = false;
            while (i < n) {
                if (s[i] == QLatin1Char('\'')) {
                    // The doubled quote has to be tested before the closing one, or 'It''s' would
                    // end after It.
                    if (i + 1 < n && s[i + 1] == QLatin1Char('\'')) {
                        text += QLatin1Char('\'');
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                text += s[i++];
            }
            if (!closed)
                invalid();
            tokens.append({Token::Text, text});
        } else if (c == QLatin1Char('#')) {
            // Only the closing hash is checked here; clause() decides whether the text between
            // reads as a date.
            const int end = s.indexOf(QLatin1Char('#'), i + 1);
            if (end < 0)
                invalid();
            tokens.append({Token::Date, s.mid(i + 1, end - i - 1)});
            i = end + 1;
        } else if (c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('=') || c == QLatin1Char('!')) {
            QString op(c);
            // Takes the longer operator when there is one: <= is one token, while =< becomes = and
            // <, which clause() refuses because an operator stands where the value should be.
            if (i + 1 < n && (s[i + 1] == QLatin1Char('=') || (c == QLatin1Char('<') && s[i + 1] == QLatin1Char('>'))))
                op += s[i + 1];
            if (op == QLatin1String("!"))
                invalid();
            // Both spellings are two characters long, so the step by op.size() below still fits
            // the source text.
            if (op == QLatin1String("!="))
                op = QStringLiteral("<>");
            if (op == QLatin1String("=="))
                invalid();
            tokens.append({Token::Op, op});
            i += op.size();
        } else if (c.isDigit() || c == QLatin1Char('.') ||
                   ((c == QLatin1Char('-') || c == QLatin1Char('+')) && i + 1 < n &&
                    (s[i + 1].isDigit() || s[i + 1] == QLatin1Char('.')))) {
            // A sign belongs to the number only when a digit or a point follows it; there is no
            // arithmetic, so 5-3 gives the two numbers 5 and -3. Something like 1.2.3 is gathered
            // whole and left for NumberFromText to judge.
            const int start = i++;
            while (i < n && (s[i].isDigit() || s[i] == QLatin1Char('.')))
                ++i;
            tokens.append({Token::Number, s.mid(start, i - start)});
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            // A bare word holds letters, digits and underscores; a column name with a blank has to
            // stand in brackets.
            const int start = i;
            while (i < n && (s[i].isLetterOrNumber() || s[i] == QLatin1Char('_')))
                ++i;
            tokens.append({Token::Word, s.mid(start, i - start)});
        } else {
            invalid();
        }
    }
    tokens.append({Token::End, QString()});
    return tokens;
}

// Only a bare word can be a keyword, so a column called [And] or a text 'null' is never mistaken
// for one.
bool isKeyword(const Token &t, const char *word)
{
    return t.kind == Token::Word && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

enum class Op { Eq, Ne, Lt, Gt, Le, Ge, Like, IsNull, IsNotNull };

// Kinds for which clause() demands that a quoted text reads as a number.
bool isNumericKind(ColumnKind k)
{
    return k == ColumnKind::Integer || k == ColumnKind::Double || k == ColumnKind::Numeric ||
           k == ColumnKind::Currency;
}

// Exact comparison with no tolerance, giving -1, 0 or 1.
int compareNumbers(double a, double b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

} // namespace

// And and Or nodes use left and right; a Clause uses the fields from column on, and literal says
// which of number, text and date is compared.
struct RowFilter::Node
{
    enum class Type { And, Or, Clause } type = Type::Clause;
    std::unique_ptr<Node> left, right;

    int column = -1;
    Op op = Op::Eq;
    enum class Literal { Null, Number, Text, Date } literal = Literal::Null;
    double number = 0;
    QString text;
    QDateTime date;
    // Compiled while parsing and set for LIKE only, so rows do not pay for building it.
    QRegularExpression pattern;

    bool matches(const RowValues &values) const;
};

// A Null value meets no comparison, not even <>: a row with Null in X fails both [X] = 5 and [X]
// <> 5, and only the null tests can pick it out. And and Or stop at the left side when that
// settles the answer.
bool RowFilter::Node::matches(const RowValues &values) const
{
    if (type == Type::And)
        return left->matches(values) && right->matches(values);
    if (type == Type::Or)
        return left->matches(values) || right->matches(values);

    const QVariant value = values(column);
    // Empty counts as Null here, as it does in CompareForSort.
    const bool isNull = Variant::IsNull(value) || Variant::IsEmpty(value);
    if (op == Op::IsNull || (op == Op::Eq && literal == Literal::Null))
        return isNull;
    if (op == Op::IsNotNull || (op == Op::Ne && literal == Literal::Null))
        return !isNull;
    // Has to come after the two null tests and before LIKE, which would otherwise match the
    // pattern % against the text of a Null.
    if (isNull)
        return false;
    // Works on the text of the value, whatever the kind of the column.
    if (op == Op::Like)
        return pattern.match(TextOf(value)).hasMatch();

    // The literal's type decides first; a text literal then follows the type of the value in the
    // row. A value that cannot be read as the type needed fails the clause for every operator, <>
    // included.
    int cmp = 0;
    if (literal == Literal::Number) {
        const auto v = NumberOf(value);
        if (!v)
            return false;
        cmp = compareNumbers(*v, number);
    } else if (literal == Literal::Date) {
        const auto v = DateTimeOf(value);
        if (!v)
            return false;
        cmp = *v < date ? -1 : (*v > date ? 1 : 0);
    } else if (IsNumber(value)) {
        // Reached when the column's kind did not turn the text into a number at parsing, for
        // example with an Unknown kind; the text is then read for the row at hand.
        const auto l = NumberFromText(text);
        const auto v = NumberOf(value);
        if (!l || !v)
            return false;
        cmp = compareNumbers(*v, *l);
    } else if (IsDateValue(value)) {
        const auto l = ParseDateTimeText(text);
        const auto v = DateTimeOf(value);
        if (!l || !v)
            return false;
        cmp = *v < *l ? -1 : (*v > *l ? 1 : 0);
    } else {
        // Ignores case but goes by characters, so the text '10' comes before '9'.
        cmp = QString::compare(TextOf(value), text, Qt::CaseInsensitive);
    }
    // LIKE and the IS tests have returned above; the default only completes the switch.
    switch (op) {
    case Op::Eq:
        return cmp == 0;
    case Op::Ne:
        return cmp != 0;
    case Op::Lt:
        return cmp < 0;
    case Op::Gt:
        return cmp > 0;
    case Op::Le:
        return cmp <= 0;
    case Op::Ge:
        return cmp >= 0;
    default:
        return false;
    }
}

namespace {

using Node = RowFilter::Node;

// Recursive descent with one method per level, so AND binds tighter than OR: A = 1 OR B = 2 AND C
// = 3 reads as A = 1 OR (B = 2 AND C = 3). The lookup and the kinds are held by reference and must
// outlive the parser.
class Parser
{
public:
    Parser(const QString &text, const ColumnLookup &lookup, const QList<ColumnKind> &kinds)
        : m_tokens(tokenize(text))
        , m_lookup(lookup)
        , m_kinds(kinds)
    {
    }

    // Tokens left over are an error, which catches [A] = 1 [B] = 2 with no AND between. An empty
    // text fails as well, since clause() finds End instead of a name.
    std::unique_ptr<Node> parse()
    {
        auto root = orExpression();
        if (peek().kind != Token::End)
            invalid();
        return root;
    }

private:
    const Token &peek() const { return m_tokens[m_pos]; }
    // Stays on End once there, so reading past the text keeps giving End instead of leaving the
    // list.
    Token take() { return m_tokens[m_pos < m_tokens.size() - 1 ? m_pos++ : m_pos]; }

    std::unique_ptr<Node> join(Node::Type type, std::unique_ptr<Node> left, std::unique_ptr<Node> right)
    {
        auto node = std::make_unique<Node>();
        node->type = type;
        node->left = std::move(left);
        node->right = std::move(right);
        return node;
    }

    // Groups from the left: A OR B OR C becomes (A OR B) OR C.
    std::unique_ptr<Node> orExpression()
    {
        auto left = andExpression();
        while (isKeyword(peek(), "or")) {
            take();
            left = join(Node::Type::Or, std::move(left), andExpression());
        }
        return left;
    }

    std::unique_ptr<Node> andExpression()
    {
        auto left = primary();
        while (isKeyword(peek(), "and")) {
            take();
            left = join(Node::Type::And, std::move(left), primary());
        }
        return left;
    }

    // Parentheses leave no node of their own; the inner tree is returned as it is.
    std::unique_ptr<Node> primary()
    {
        if (peek().kind == Token::LParen) {
            take();
            auto inner = orExpression();
            if (take().kind != Token::RParen)
                invalid();
            return inner;
        }
        return clause();
    }

    // Reads column, operator and value, and settles the literal's type by the column's kind so
    // that matches() has no text to convert for typed columns.
    std::unique_ptr<Node> clause()
    {
        const Token name = take();
        if (name.kind != Token::Name && name.kind != Token::Word)
            invalid();
        // A bare AND or OR here means a missing clause, as in A = 1 AND OR B = 2.
        if (name.kind == Token::Word && (isKeyword(name, "and") || isKeyword(name, "or")))
            invalid();
        auto node = std::make_unique<Node>();
        node->column = m_lookup(name.text);
        if (node->column < 0)
            invalid();
        // A column beyond the end of the list counts as Unknown, which leaves the literal as
        // typed.
        const ColumnKind kind = m_kinds.value(node->column, ColumnKind::Unknown);

        const Token op = take();
        // IS and LIKE arrive as words, so they are tested before an operator token is demanded.
        if (isKeyword(op, "is")) {
            const bool negated = isKeyword(peek(), "not");
            if (negated)
                take();
            if (!isKeyword(take(), "null"))
                invalid();
            node->op = negated ? Op::IsNotNull : Op::IsNull;
            return node;
        }
        if (isKeyword(op, "like")) {
            const Token pattern = take();
            if (pattern.kind != Token::Text)
                invalid();
            node->op = Op::Like;
            node->literal = Node::Literal::Text;
            node->text = pattern.text;
            node->pattern = likePattern(pattern.text);
            return node;
        }
        if (op.kind != Token::Op)
            invalid();
        static const QHash<QString, Op> ops = {{QStringLiteral("="), Op::Eq},  {QStringLiteral("<>"), Op::Ne},
                                               {QStringLiteral("<"), Op::Lt},  {QStringLiteral(">"), Op::Gt},
                                               {QStringLiteral("<="), Op::Le}, {QStringLiteral(">="), Op::Ge}};
        if (!ops.contains(op.text))
            invalid();
        node->op = ops.value(op.text);

        const Token value = take();
        switch (value.kind) {
        case Token::Word:
            // Null is the only bare word accepted as a value, and only with = or <>; [X] < Null is
            // refused.
            if (!isKeyword(value, "null") || (node->op != Op::Eq && node->op != Op::Ne))
                invalid();
            node->literal = Node::Literal::Null;
            break;
        case Token::Number: {
            const auto n = NumberFromText(value.text);
            if (!n)
                invalid();
            node->literal = Node::Literal::Number;
            node->number = *n;
            // Kept as typed, so 007 against a text column compares as 007 and not as 7.
            node->text = value.text;
            if (kind == ColumnKind::Text || kind == ColumnKind::LongText)
                node->literal = Node::Literal::Text; // a number against a text column reads as its text
            break;
        }
        case Token::Date: {
            const auto d = ParseDateTimeText(value.text);
            if (!d)
                invalid();
            node->literal = Node::Literal::Date;
            node->date = *d;
            break;
        }
        case Token::Text:
            node->literal = Node::Literal::Text;
            node->text = value.text;
            // A text against a typed column must read as that type, or it would compare as text.
            if (isNumericKind(kind)) {
                const auto n = NumberFromText(value.text);
                if (!n)
                    invalid();
                node->literal = Node::Literal::Number;
                node->number = *n;
            } else if (isDateKind(kind)) {
                const auto d = ParseDateTimeText(value.text);
                if (!d)
                    invalid();
                node->literal = Node::Literal::Date;
                node->date = *d;
            }
            break;
        // A bracketed name ends up here too: a clause compares a column with a literal, not with
        // another column.
        default:
            invalid();
        }
        return node;
    }

    // Only % and * are wildcards; the other characters are escaped, so a point or an underscore
    // stands for itself. The pattern is anchored: 'a%' becomes a.* over the whole text and finds
    // "Abc" but not "Bac". A wildcard also runs across line breaks.
    static QRegularExpression likePattern(const QString &like)
    {
        QString pattern;
        for (const QChar c : like) {
            if (c == QLatin1Char('%') || c == QLatin1Char('*'))
                pattern += QLatin1String(".*");
            else
                pattern += QRegularExpression::escape(QString(c));
        }
        return QRegularExpression(QRegularExpression::anchoredPattern(pattern),
                                  QRegularExpression::CaseInsensitiveOption |
                                      QRegularExpression::DotMatchesEverythingOption);
    }

    QList<Token> m_tokens;
    int m_pos = 0;
    const ColumnLookup &m_lookup;
    const QList<ColumnKind> &m_kinds;
};

} // namespace

// Defined here because the header only declares Node, and destroying m_root needs the full type.
RowFilter::~RowFilter() = default;

// The constructor is private, which rules out make_shared. When parsing throws, the new filter is
// released and the caller's old one is untouched.
std::shared_ptr<const RowFilter> RowFilter::Parse(const QString &text, const ColumnLookup &lookup,
                                                  const QList<ColumnKind> &kinds)
{
    std::shared_ptr<RowFilter> filter(new RowFilter);
    filter->m_root = Parser(text, lookup, kinds).parse();
    return filter;
}

bool RowFilter::Matches(const RowValues &value) const
{
    return m_root->matches(value);
}

// Reads name, optional direction, then a comma or the end. "Sport DESC, [Start Date]" gives two
// keys, the first descending and the second ascending; a trailing comma fails because End is not a
// name.
QList<SortKey> ParseSort(const QString &text, const ColumnLookup &lookup)
{
    QList<SortKey> keys;
    if (text.trimmed().isEmpty())
        return keys;
    const QList<Token> tokens = tokenize(text);
    int i = 0;
    while (true) {
        // A name is never the End token, so there is still a token at i after this step.
        const Token &name = tokens[i++];
        if (name.kind != Token::Name && name.kind != Token::Word)
            invalid();
        SortKey key;
        key.column = lookup(name.text);
        if (key.column < 0)
            invalid();
        if (isKeyword(tokens[i], "asc")) {
            ++i;
        } else if (isKeyword(tokens[i], "desc")) {
            key.descending = true;
            ++i;
        }
        keys.append(key);
        if (tokens[i].kind == Token::End)
            break;
        if (tokens[i].kind != Token::Comma)
            invalid();
        ++i;
    }
    return keys;
}

// Gives the ascending order only; a key's descending flag is left to the caller. Two Nulls are
// equal, so a stable sort keeps them in their order.
int CompareForSort(const QVariant &a, const QVariant &b)
{
    const bool aNull = Variant::IsNull(a) || Variant::IsEmpty(a);
    const bool bNull = Variant::IsNull(b) || Variant::IsEmpty(b);
    if (aNull || bNull)
        return aNull == bNull ? 0 : (aNull ? -1 : 1);
    // Relies on NumberOf giving a number for whatever IsNumber accepts; the dates below work the
    // same way.
    if (IsNumber(a) && IsNumber(b))
        return compareNumbers(*NumberOf(a), *NumberOf(b));
    if (IsDateValue(a) && IsDateValue(b)) {
        const QDateTime x = *DateTimeOf(a), y = *DateTimeOf(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // Also takes pairs of unlike type, such as a number and a text. The result is cut down to -1,
    // 0 or 1 because QString::compare may give any size of number.
    const int c = QString::compare(TextOf(a), TextOf(b), Qt::CaseInsensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

} // namespace Corbalt::Platform::detail
