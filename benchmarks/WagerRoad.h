#pragma once

#include "benchmarks/Cases.h"
#include "testing/BookGenerator.h"

#include <QSqlQuery>

namespace Corbalt::Bench {

// Saving wagers, grading a generated book, the board of a day and wager searches, each beside its
// bare-SQL yardstick.
QList<Case> WagerRoadCases();
// The program's start-up to its first window beside an empty window's.
QList<Case> StartUpCases();
// The reports on the generated book, each beside a one-pass query or a plain loop of its rows.
QList<Case> ReportCases();
// The wager entry screen's save, headless, on the generated book.
QList<Case> ClerkSaveCases();
// Choosing a player on the payouts screen, headless, beside the query of his rows.
QList<Case> PayoutsCases();
// A game delete that takes 5,002 graded wagers with money owed on them, beside set-based SQL.
QList<Case> DeleteCases();
// The question before a restore, beside the backup of the same book.
QList<Case> RestoreCases();
// Lets go of the restore cases' books and points, before the databases are dropped.
void DropRestoreBooks();
// A season's 100,000 staged games through the reference load's schedule step, beside their insert.
QList<Case> SeasonLoadCases();
void DropSeasonBooks();
// The book's first player, given the first 5,000 wagers of the graded book (about 15,000 pick
// rows); the wager tickets and the payouts screen read his.
qint32 TicketPlayer(Platform::Backend backend);

// The generated book of --wagers wagers, graded; its database is Database(Purpose::Book, ...).
const Testing::GeneratedBook &GradedBook(Platform::Backend backend);
// Statistics for the planner after a change of many rows, as a book in use has them.
void Analyse(const Platform::Connection &db);
// A statement through QtSql alone, values bound as hand-written code binds them; the query is
// positioned before its first row.
QSqlQuery BareQuery(const Platform::Connection &db, const QString &sql, const QVariantList &values = {});

} // namespace Corbalt::Bench
