#pragma once

#include "platform/recordset/Connection.h"

#include <QDate>

// Fills a product database with a book to measure and to grade: one season of daily games with
// full-game lines, players with limits, the custom bets of every kind and pending wagers with their
// picks in the mix of a busy book (parlays of up to four teams, straights, teasers, round robins,
// if-wagers and reverses: about three picks a wager). Everything is written set-based in one
// transaction, in the form the recordset layer stores (money in its back-end's representation,
// flags 0/1, Period NULL for a full game), so a million wagers take seconds. The same size gives
// the same book.
namespace Corbalt::Testing {

struct BookSize
{
    int players = 100;
    int days = 30;
    int gamesPerDay = 10; // at least 4: a wager's picks are on different games of one day
    qint64 wagers = 1000; // 0: games, lines and players only, a board to bet on
    QDate firstDay = QDate(2026, 1, 1);
    int year = 2026;     // the season's year; the book must not have an NBA season of that year
    bool scored = true;  // every game gets its final score, so the wagers can be graded
};

struct GeneratedBook
{
    int seasonId = 0;
    int firstScheduleId = 0; // the games are firstScheduleId .. + days x gamesPerDay - 1, day by day
    int firstPlayerId = 0;
    qint64 firstWagerId = 0;
    qint64 wagers = 0;
    qint64 picks = 0;
    // The custom bets made, by kind.
    int straight = 0, parlay2 = 0, parlay3 = 0, parlay4 = 0, teaser = 0, roundRobin = 0, ifWin = 0, ifAction = 0, reverse = 0;
};

// Raises the database's error (and writes nothing) when a row cannot be written, for instance
// when the season's year is taken.
GeneratedBook GenerateBook(const Platform::Connection &connection, const BookSize &size);

} // namespace Corbalt::Testing
