#pragma once

#include "platform/recordset/Command.h"
#include "platform/recordset/Recordset.h"
#include "platform/recordset/StatementChecks.h"

#include "common/Currency.h"
#include "common/Variant.h"

#include "testing/DbFixture.h"
#include "testing/StatementChecks.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QLoggingCategory>
#include <QStringList>

#include <ostream>
#include <utility>

// Readable failure messages for the Qt values the tests compare.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

inline void PrintTo(const QVariant &v, std::ostream *os)
{
    if (Corbalt::Variant::IsEmpty(v))
        *os << "Empty";
    else if (Corbalt::Variant::IsNull(v))
        *os << "Null";
    else
        *os << v.metaType().name() << '(' << Corbalt::Variant::Text(v).toStdString() << ')';
}

namespace Corbalt::Platform::TestSupport {

// Runs fn and returns the number of the CorbaltError it throws (0 when it throws none).
template<typename Fn>
std::uint32_t ErrorNumber(Fn &&fn)
{
    try {
        fn();
    } catch (const CorbaltError &e) {
        return e.Number();
    }
    return 0;
}

// The statement checks' findings while it lives, kept instead of failing the test.
class StatementFindings
{
public:
    StatementFindings()
        : m_before(Testing::SetStatementFindingHandler([](const QString &f) { list().append(f); }))
    {
        list().clear();
    }
    ~StatementFindings() { Testing::SetStatementFindingHandler(m_before); }
    StatementFindings(const StatementFindings &) = delete;
    StatementFindings &operator=(const StatementFindings &) = delete;
    QStringList Take() { return std::exchange(list(), {}); }

private:
    static QStringList &list()
    {
        static QStringList findings;
        return findings;
    }
    Testing::StatementFindingHandler m_before;
};

// A fresh database per test, with the tables these tests use emptied of the initial data.
class EmptyTablesTest : public Testing::BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Command run(db());
        run.Execute(QStringLiteral("DELETE FROM Sport"));
        run.Execute(QStringLiteral("DELETE FROM Player"));
        run.Execute(QStringLiteral("DELETE FROM AppConfig"));
    }
};

inline int AddSport(const Connection &db, const QString &name, int active = 1)
{
    return Command(db)
        .ExecuteScalar(QStringLiteral("INSERT INTO Sport (Sport, Active) VALUES (?, ?) RETURNING SportID"),
                       QVariantList{name, active})
        .toInt();
}

inline int AddPlayer(const Connection &db, const QString &alias)
{
    return Command(db)
        .ExecuteScalar(QStringLiteral("INSERT INTO Player (Alias) VALUES (?) RETURNING PlayerID"), QVariantList{alias})
        .toInt();
}

inline QStringList FieldNames(const Recordset &rs)
{
    QStringList names;
    for (const Field &f : rs.Fields())
        names.append(f.Name());
    return names;
}

// The values of one column over the rows the recordset shows, as text.
inline QStringList ColumnTexts(Recordset &rs, const QString &column)
{
    QStringList texts;
    if (rs.RecordCount() == 0)
        return texts;
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext())
        texts.append(Variant::IsNull(rs.Value(column)) ? QStringLiteral("<null>") : Variant::Text(rs.Value(column)));
    return texts;
}

inline qint64 Count(const Connection &db, const QString &sql, const SqlParameters &params = {})
{
    return Command(db).ExecuteScalar(sql, params).toLongLong();
}

// The log's lines while it lives, with their categories; the filter rules it was given are
// dropped again at its end.
class LogLines
{
public:
    explicit LogLines(const QString &rules = QString())
    {
        s_lines.clear();
        if (!rules.isEmpty())
            QLoggingCategory::setFilterRules(rules);
        m_previous = qInstallMessageHandler(&LogLines::handle);
    }
    ~LogLines()
    {
        qInstallMessageHandler(m_previous);
        QLoggingCategory::setFilterRules(QString());
    }
    QStringList Lines() const { return s_lines; }

private:
    static void handle(QtMsgType, const QMessageLogContext &context, const QString &message)
    {
        s_lines << QStringLiteral("%1: %2").arg(QLatin1String(context.category), message);
    }
    static inline QStringList s_lines;
    QtMessageHandler m_previous = nullptr;
};

} // namespace Corbalt::Platform::TestSupport
