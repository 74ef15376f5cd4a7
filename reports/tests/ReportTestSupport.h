#pragma once

// What the report tests share: a fixture that runs a report as a host does (made through the
// registry, writing into a temporary folder, recording what it would show), the rows and lines
// they compare, golden files, and the zone set-up of the reports that show game times.

#include "reports/ReportControl.h"
#include "reports/ReportRegistry.h"
#include "reports/tests/DummyReport.h"

#include "common/CCommon.h"
#include "common/Variant.h"
#include "platform/recordset/Recordset.h"
#include "testing/DbFixture.h"
#include "testing/SmallBook.h"
#include "testing/TestClock.h"
#include "testing/TestSupport.h"
#include "testing/WorkbookReader.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace Corbalt::Reports::Testing {

using namespace Corbalt::Testing;

// Each row's columns, by name, as text.
inline QList<QStringList> TextRows(Platform::Recordset &rows, const QStringList &columns)
{
    QList<QStringList> out;
    for (; !rows.IsEOF(); rows.MoveNext()) {
        QStringList row;
        for (const QString &column : columns)
            row << Variant::Text(rows.Value(column));
        out << row;
    }
    return out;
}

// Two players in one season's game: Ann with a lost 25 and a won 90 on 100, Bob (who has a debit
// of 10) with a lost 50.
struct TwoPlayersKeys
{
    int ann = 0;
    int won = 0; // Ann's won wager
};
inline TwoPlayersKeys TwoPlayers(SmallBook &book, int game)
{
    const int ann = book.Player().Alias(QStringLiteral("Ann")).Add();
    const int bob = book.Player().Alias(QStringLiteral("Bob")).OverPayment(QStringLiteral("10")).Add();
    book.Wager().Player(ann).Amount(QStringLiteral("25")).Pick(game).Spread(Side::Away).Lost()
        .TakenAt(QDateTime(QDate(2026, 12, 1), QTime(13, 0))).Add();
    const int won = book.Wager().Player(ann).Amount(QStringLiteral("100")).Pick(game).Spread(Side::Away)
                        .Won(QStringLiteral("90")).TakenAt(QDateTime(QDate(2026, 12, 2), QTime(13, 0))).Add();
    book.Wager().Player(bob).Amount(QStringLiteral("50")).Pick(game).Spread(Side::Home).Lost()
        .TakenAt(QDateTime(QDate(2026, 12, 3), QTime(13, 0))).Add();
    return {ann, won};
}

// The two players beside two with a debit/credit and no wager, Al owing 160 and Zed owed 20:
// what an account report lists for every player, and the keys its filters choose by.
struct DebitCreditPlayers
{
    int ann = 0;
    int al = 0;
    int won = 0; // Ann's won wager

    static DebitCreditPlayers Add(SmallBook &book, int game)
    {
        const TwoPlayersKeys two = TwoPlayers(book, game);
        DebitCreditPlayers players;
        players.ann = two.ann;
        players.won = two.won;
        players.al = book.Player().Alias(QStringLiteral("Al")).OverPayment(QStringLiteral("160")).Add();
        book.Player().Alias(QStringLiteral("Zed")).OverPayment(QStringLiteral("-20")).Add();
        return players;
    }
    // The groups and balances of every player (BalanceLines): the debits/credits counted.
    static QStringList EveryPlayerLines()
    {
        return {QStringLiteral("Player: Al"), QStringLiteral("Totals For: Al (0 wagers) = $160.00 To Manager *"),
                QStringLiteral("Player: Ann"), QStringLiteral("Totals For: Ann (2 wagers) = $65.00 To Player"),
                QStringLiteral("Player: Bob"), QStringLiteral("Totals For: Bob (1 wagers) = $60.00 To Manager *"),
                QStringLiteral("Player: Zed"), QStringLiteral("Totals For: Zed (0 wagers) = $20.00 To Player *"),
                QStringLiteral("Grand Total For 3 Wagers = $135.00 To Manager *")};
    }
};

// A workbook's rows top to bottom, each as its cells' values left to right with the empty ones
// left out: a layout read back without counting its rows.
inline QList<QStringList> SheetRows(const WorkbookReader &sheet)
{
    QMap<int, QMap<int, QString>> rows;
    for (const QString &address : sheet.Addresses()) {
        const QString value = sheet.Cell(address).value;
        if (value.isEmpty())
            continue;
        int column = 0;
        qsizetype i = 0;
        for (; i < address.size() && address.at(i).isLetter(); ++i)
            column = column * 26 + (address.at(i).unicode() - 'A' + 1);
        rows[address.mid(i).toInt()][column] = value;
    }
    QList<QStringList> list;
    for (const auto &row : rows)
        list << row.values();
    return list;
}

// An account report's groups and balances read back from its workbook: each group heading, and
// each totals line with its Balance Due ("Totals For: Al (0 wagers) = $160.00 To Manager *").
inline QStringList BalanceLines(const WorkbookReader &sheet)
{
    QStringList lines;
    for (const QStringList &row : SheetRows(sheet)) {
        const QString first = row.value(0);
        if (first.startsWith(QLatin1String("Player: "))) {
            lines << first.section(QStringLiteral(" (Current Balance"), 0, 0);
        } else if (first.startsWith(QLatin1String("Totals For")) || first.startsWith(QLatin1String("Grand Total"))) {
            QString balance;
            for (const QString &value : row)
                if (value.contains(QLatin1String(" To ")) || value.startsWith(QLatin1String("Paid In Full")))
                    balance = value;
            lines << first + QStringLiteral(" = ") + balance;
        }
    }
    return lines;
}

// A file's text; empty when it cannot be read (a run that failed leaves none).
inline QString FileText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// A file's CR LF lines, without the empty one after the last line end.
inline QStringList FileLines(const QString &path)
{
    QStringList lines = FileText(path).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The golden copy of an output, compared byte for byte; CORBALT_WRITE_GOLDEN=1 writes it anew.
inline void ExpectGolden(const QByteArray &actual, const QString &path)
{
    if (qEnvironmentVariableIsSet("CORBALT_WRITE_GOLDEN")) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly)) << path.toStdString();
        out.write(actual);
    }
    QFile golden(path);
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << path.toStdString();
    EXPECT_EQ(QString::fromUtf8(actual), QString::fromUtf8(golden.readAll())) << path.toStdString();
}

// Eastern game times converted by the zone database alone: no hand-set difference is read while
// it lives.
class ZoneDatabaseOnly
{
public:
    ZoneDatabaseOnly()
    {
        CCommon::SetTimeZoneINIFolder(m_folder.path());
        CCommon().ClearTimeZones();
    }
    ~ZoneDatabaseOnly()
    {
        CCommon().ClearTimeZones();
        CCommon::SetTimeZoneINIFolder(QString());
    }
    ZoneDatabaseOnly(const ZoneDatabaseOnly &) = delete;
    ZoneDatabaseOnly &operator=(const ZoneDatabaseOnly &) = delete;

private:
    QTemporaryDir m_folder;
};

// A report run on the test's book. The kind's connection is shared by its controls, so the
// fixture lets it go before the next test brings another book.
class ReportTest : public BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
    }
    void TearDown() override
    {
        if (!m_kind.isEmpty())
            ReportRegistry::Instance().Create(m_kind)->SetActiveConnection(Platform::Connection());
        BackendTest::TearDown();
    }

    // A control of the kind on the test's book, writing "report.xlsx", "report.html" or
    // "report.txt" in the test's folder.
    std::unique_ptr<ReportControl> newControl(const QString &identifier, const QString &reportName,
                                              const QString &format)
    {
        m_kind = identifier;
        auto report = ReportRegistry::Instance().Create(identifier);
        report->SetActiveConnection(db());
        report->SetReportName(reportName);
        report->SetOutputFormat(format);
        const QString suffix = format == QLatin1String("EXCEL") ? QStringLiteral("xlsx")
            : format == QLatin1String("HTML")                   ? QStringLiteral("html")
                                                                : QStringLiteral("txt");
        report->SetFileName(m_dir.filePath(QStringLiteral("report.") + suffix));
        report->SetPresenter(&m_presenter);
        return report;
    }

    // Runs the report (option 2), expecting no error, and gives its file.
    QString runText(ReportControl &report)
    {
        report.RunReport(2);
        EXPECT_EQ(report.ErrorListCount(), 0) << report.ErrorText(1).toStdString();
        return FileText(report.FileName());
    }
    QStringList runLines(ReportControl &report)
    {
        report.RunReport(2);
        EXPECT_EQ(report.ErrorListCount(), 0) << report.ErrorText(1).toStdString();
        return FileLines(report.FileName());
    }
    WorkbookReader runWorkbook(ReportControl &report)
    {
        report.RunReport(2);
        EXPECT_EQ(report.ErrorListCount(), 0) << report.ErrorText(1).toStdString();
        return WorkbookReader(report.FileName());
    }

    QTemporaryDir m_dir;
    RecordingPresenter m_presenter;

private:
    QString m_kind;
};

// A report of one control at a time, run on 12/14/2026 at 9:30: the account and summary reports.
class SummaryReportTest : public ReportTest
{
protected:
    void TearDown() override
    {
        m_control.reset();
        ReportTest::TearDown();
    }

    ReportControl &control(const QString &identifier, const QString &reportName, const QString &format)
    {
        m_control = newControl(identifier, reportName, format);
        return *m_control;
    }

    Platform::Recordset rows(const ReportQuery &query)
    {
        Platform::Recordset result;
        result.Open(query.sql, db(), query.parameters, query.kinds);
        return result;
    }

    // The run's file, or an empty text after a failure.
    QString runText(ReportControl &report)
    {
        FixedClock clock(QDateTime(QDate(2026, 12, 14), QTime(9, 30)));
        return ReportTest::runText(report);
    }
    WorkbookReader runWorkbook(ReportControl &report)
    {
        FixedClock clock(QDateTime(QDate(2026, 12, 14), QTime(9, 30)));
        return ReportTest::runWorkbook(report);
    }

    // Lines as compared: each between bars, so trailing blanks show.
    static QStringList linesOf(const QString &text)
    {
        QStringList lines;
        for (const QString &line : text.split(QStringLiteral("\r\n")))
            lines << QLatin1Char('|') + line + QLatin1Char('|');
        return lines;
    }

    std::unique_ptr<ReportControl> m_control;
};

} // namespace Corbalt::Reports::Testing
