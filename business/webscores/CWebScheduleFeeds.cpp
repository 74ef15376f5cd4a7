/*
 * Reads schedule feeds and works out lists of game dates. The XML readers pick the part of a
 * parsed document that fits the current sport, season, week or day and pass it on: games go
 * through the shared m_game to AddScheduleGame, dates through AddGameDate into m_gameDates. Two
 * date walks take no document and count days from SeasonDates; AddArchiveGameDates has to run
 * after the current dates are in, because it counts up to the first of them. The readers catch
 * standard exceptions themselves, so a feed that breaks off leaves a shorter result and raises
 * nothing from here.
 */
#include "business/webscores/CWebSchedule.h"

#include "business/weblines/CollegeNames.h"
#include "business/weblines/frmStatus.h"
#include "common/CCommon.h"
#include "common/Clock.h"
#include "common/Conversion.h"
#include "common/CorbaltError.h"
#include "platform/web/XmlDocument.h"

#include <exception>

namespace Corbalt {

using Platform::Xml::RequiredAttribute;

namespace {

// A feed without a part the reader must have ends that reader.
struct IncompleteFeed : std::exception
{
    // The readers catch this exception and drop its text; throwing it is a way out of a reader's
    // loop.
    const char *what() const noexcept override { return "the schedule feed is incomplete"; }
};


// The league of each sport in the DONBEST feed; 0 for the sports it has none for.
int donbestLeague(SportType sport)
{
    switch (sport) {
    case SportType::NFL:
        return 1;
    case SportType::CFB:
        return 2;
    case SportType::NBA:
        return 3;
    case SportType::CBB:
        return 4;
    case SportType::MLB:
        return 5;
    case SportType::WNBA:
        return 8;
    default:
        return 0;
    }
}

// A sport outside this list gets an empty game list even from a genuine feed, and noOdds stays
// false for it, so the readers do not set m_noGamesFound on that account.
bool donbestSport(SportType sport)
{
    switch (sport) {
    case SportType::NFL:
    case SportType::CFB:
    case SportType::NBA:
    case SportType::CBB:
    case SportType::MLB:
    case SportType::NHL:
    case SportType::WNBA:
        return true;
    default:
        return false;
    }
}

// The games of the sport's league, in document order; none (and noOdds set) for a document
// that is not the feed.
QList<QDomElement> donbestGames(const Platform::XmlDocument &document, SportType sport, bool &noOdds)
{
    QList<QDomElement> games;
    const QDomElement root = document.DocumentElement();
    noOdds = root.isNull() || root.tagName().toUpper() != QLatin1String("ODDS");
    if (noOdds || !donbestSport(sport))
        return games;
    const int league = donbestLeague(sport);
    for (QDomElement l = root.firstChildElement(); !l.isNull(); l = l.nextSiblingElement()) {
        if (l.tagName().toUpper() != QLatin1String("LEAGUE"))
            continue;
        // Compared as a number, so "1" and "01" both match league 1. The walk goes on after a
        // match, so a league split over several LEAGUE elements still ends up in one list.
        if (static_cast<int>(Conv::Val(l.attribute(QStringLiteral("number")))) != league)
            continue;
        for (QDomElement g = l.firstChildElement(); !g.isNull(); g = g.nextSiblingElement()) {
            if (g.tagName().toUpper() == QLatin1String("GAME"))
                games.append(g);
        }
    }
    return games;
}

// "20270105" as a date; invalid for anything else.
QDate feedDate(const QString &text)
{
    // Eight characters that form no day, such as "20270230", come back invalid as well, so the
    // caller has to test the result.
    return text.size() == 8 ? QDate::fromString(text, QStringLiteral("yyyyMMdd")) : QDate();
}

// An element name such as "January-05-2007" as a date.
QDate namedDate(const QString &name)
{
    const QString text = QString(name).replace(QLatin1Char('-'), QLatin1Char(' ')).simplified();
    for (const char *format : {"MMMM d yyyy", "MMM d yyyy", "M d yyyy"}) {
        // The C locale reads English month names whatever language the computer is set to.
        const QDate date = QLocale::c().toDate(text, QString::fromLatin1(format));
        if (date.isValid())
            return date;
    }
    return Conv::IsDate(text) ? Conv::DateValue(text) : QDate();
}

} // namespace

// ---- The maker's feeds --------------------------------------------------------------------------

void CWebSchedule::ReadMakerXMLGameDates(const Platform::XmlDocument &document)
{
    try {
        const QDomElement root = document.DocumentElement();
        if (root.isNull() || root.tagName() != QLatin1String("QZVSystemsInc"))
            return;
        // The names are compared here, never put into a query.
        QDomElement sport;
        const QDomElement schedule = root.firstChildElement(QStringLiteral("Schedule"));
        for (QDomElement season = schedule.firstChildElement(QStringLiteral("Season")); !season.isNull();
             season = season.nextSiblingElement(QStringLiteral("Season"))) {
            // A season of the right year that lacks the sport does not end the search; a later
            // Season element of the same year may hold it.
            if (season.attribute(QStringLiteral("year")) == SeasonYear()) {
                sport = season.firstChildElement(SportName());
                if (!sport.isNull())
                    break;
            }
        }
        if (sport.isNull())
            return;
        for (QDomElement day = sport.firstChildElement(); !day.isNull(); day = day.nextSiblingElement()) {
            frmStatus::Default().Timer_Timer();
            // A child element stands for a day through its name, and one whose name is no date is
            // passed over.
            const QDate date = namedDate(Platform::Xml::BaseName(day));
            if (date.isValid())
                AddGameDate(DateEntry(date), QString());
        }
    } catch (const std::exception &) {
        // The reader ends; the dates taken stay.
    }
}

// Finds the first Games element for the wanted week or day and hands its games on. m_game is
// filled anew for each game because AddScheduleGame changes it: it trims the names and clears an
// unknown time.
void CWebSchedule::ReadMakerXMLSchedule(const Platform::XmlDocument &document)
{
    try {
        const QString code = MakerFeedPrefix(Sport());
        const bool football = Sport() == SportType::NFL || Sport() == SportType::CFB;
        const QString selector = football ? QStringLiteral("week") : QStringLiteral("date");
        // The key must equal the attribute character for character: "Week 5" gives "5", which
        // would not match "05", and January 5, 2027 gives "01/05/2027".
        const QString key = football ? Week().toUpper().remove(QStringLiteral("WEEK")).trimmed()
                                     : GameDay().toString(QStringLiteral("MM/dd/yyyy"));
        m_game.dateText = GameDateText();
        const QDomElement root = document.DocumentElement();
        if (code.isEmpty() || root.isNull() || root.tagName() != code + QStringLiteral("_Schedule"))
            return;
        QDomElement games = root.firstChildElement(QStringLiteral("Games"));
        while (!games.isNull() && !(games.hasAttribute(selector) && games.attribute(selector) == key))
            games = games.nextSiblingElement(QStringLiteral("Games"));
        if (games.isNull())
            return;
        for (QDomElement game = games.firstChildElement(); !game.isNull(); game = game.nextSiblingElement()) {
            frmStatus::Default().Timer_Timer();
            // A game without a time attribute ends the reader. An empty team name is milder, since
            // RunAddScheduleGame just passes that game over.
            m_game.timeText = RequiredAttribute<IncompleteFeed>(game, QStringLiteral("time")).trimmed();
            m_game.awayTeam = Platform::Xml::Text(game.firstChildElement(QStringLiteral("Away")));
            m_game.homeTeam = Platform::Xml::Text(game.firstChildElement(QStringLiteral("Home")));
            m_game.dateText = GameDateText();
            AddScheduleGame();
        }
    } catch (const std::exception &) {
        // The reader ends; the games handed on stay.
    }
}

// ---- The DONBEST feed -----------------------------------------------------------------------------

void CWebSchedule::ReadDonbestSchedule(const Platform::XmlDocument &document)
{
    CCommon common;
    common.ClearTimeZones();
    try {
        bool noOdds = false;
        const QList<QDomElement> games = donbestGames(document, Sport(), noOdds);
        if (noOdds)
            m_noGamesFound = true;
        // Dates are compared as text in the feed's own form. The test comes before the required
        // time, so a game of another day that has no time cannot end the reader.
        const QString wanted = GameDay().toString(QStringLiteral("yyyyMMdd"));
        for (const QDomElement &game : games) {
            frmStatus::Default().Timer_Timer();
            const QString date = game.attribute(QStringLiteral("date"));
            if (date != wanted)
                continue;
            m_game.dateText = date.mid(4, 2) + QLatin1Char('/') + date.mid(6, 2) + QLatin1Char('/') + date.left(4);
            QString time = RequiredAttribute<IncompleteFeed>(game, QStringLiteral("time")).trimmed();
            // "1605" becomes "16:05", converts to 19:05 and is kept as "19:05 ET". A text under
            // four characters, or one whose conversion gives no valid time, becomes "TBA".
            if (time.size() >= 4) {
                if (time.size() == 4)
                    time = time.left(2) + QLatin1Char(':') + time.right(2);
                time.remove(QStringLiteral("ET"));
                // The feed gives Pacific times; the book keeps Eastern ones.
                const QString eastern = common.ConvertTimeZone(GameDateText(), time.trimmed(),
                                                               QStringLiteral("Pacific Standard Time"),
                                                               QStringLiteral("Eastern Standard Time"));
                const QTime at = Conv::IsDate(eastern) ? Conv::TimeValue(eastern) : QTime();
                m_game.timeText = at.isValid() ? at.toString(QStringLiteral("HH:mm")) + QStringLiteral(" ET")
                                               : QStringLiteral("TBA");
            } else {
                m_game.timeText = QStringLiteral("TBA");
            }
            m_game.awayTeam.clear();
            m_game.homeTeam.clear();
            QString rotation;
            const QString nameAttribute = Sport() == SportType::MLB ? QStringLiteral("abbr") : QStringLiteral("name");
            bool first = true;
            // Position alone tells the teams apart: the first child element is the away team and
            // supplies the rotation number, a later one is the home team, and the last wins if
            // there are more than two.
            for (QDomElement team = game.firstChildElement(); !team.isNull(); team = team.nextSiblingElement()) {
                const QString name =
                    NormalizeCollegeName(team.attribute(nameAttribute), CollegeNameRules::Schedule);
                if (first) {
                    m_game.awayTeam = name;
                    rotation = team.attribute(QStringLiteral("number"));
                    first = false;
                } else {
                    m_game.homeTeam = name;
                }
            }
            // Rotation numbers from 9000 on are no schedule games.
            if (!m_game.awayTeam.isEmpty() && !m_game.homeTeam.isEmpty() && Conv::Val(rotation) < 9000)
                AddScheduleGame();
        }
    } catch (const std::exception &) {
        // The reader ends; the games handed on stay.
    }
    // Runs after a failed read too, because the catch above has ended the exception.
    common.ClearTimeZones();
}

void CWebSchedule::ReadDonbestGameDates(const Platform::XmlDocument &document)
{
    try {
        bool noOdds = false;
        const QList<QDomElement> games = donbestGames(document, Sport(), noOdds);
        if (noOdds)
            m_noGamesFound = true;
        for (const QDomElement &game : games) {
            frmStatus::Default().Timer_Timer();
            const QDate date = feedDate(game.attribute(QStringLiteral("date")));
            // A missing or malformed date ends the reader here, whereas ReadDonbestSchedule skips
            // such a game as not being of the wanted day.
            if (!date.isValid())
                throw IncompleteFeed();
            AddGameDate(DateEntry(date) + QStringLiteral("|C"), QString());
        }
    } catch (const std::exception &) {
        // The reader ends; the dates taken stay.
    }
}

// Puts the days from the season's start up to the first listed date in front of that date. With
// "January 05, 2027|C" first and a season starting January 2, it adds January 2, 3 and 4, each
// ending "|A".
void CWebSchedule::AddArchiveGameDates()
{
    try {
        if (m_gameDates.isEmpty())
            return;
        QDate start;
        QDate end;
        if (!SeasonDates(start, end) || !start.isValid())
            return;
        const QString first = m_gameDates.first();
        // For an entry without "|" indexOf gives -1, and left(-1) returns the whole text, so it is
        // read too. The format has to stay in step with DateEntry.
        QDate stop = QLocale::c().toDate(first.left(first.indexOf(QLatin1Char('|'))).trimmed(),
                                         QStringLiteral("MMMM dd, yyyy"));
        if (!stop.isValid())
            return;
        const QDate today = Clock::Now().date();
        // A first listed date before the season's start cannot bound the walk. Tomorrow takes its
        // place, and as the stop day itself is left out, today is the last archive day.
        if (start > stop)
            stop = today.addDays(1);
        // A season that starts after the stop day has no archive days.
        const QString before = DateEntry(stop) + QStringLiteral("|C");
        // The days run forward and go in directly before the same entry, which leaves them oldest
        // first.
        for (QDate day = start; day < stop; day = day.addDays(1))
            AddGameDate(DateEntry(day) + QStringLiteral("|A"), before);
    } catch (const std::exception &) {
        // The walk ends; the dates taken stay.
    }
}

// ---- Computed dates -------------------------------------------------------------------------------

void CWebSchedule::ReadStandardGameDates()
{
    try {
        QDate start;
        QDate end;
        if (!SeasonDates(start, end) || !start.isValid() || !end.isValid())
            return;
        const QDate today = Clock::Now().date();
        const QDate last = today < end ? today : end;
        // A season that has not begun yet has no dates to offer.
        if (start > last)
            return;
        const auto entry = [](const QDate &day) { return DateEntry(day) + QStringLiteral("|A"); };
        AddGameDate(entry(last), QString());
        // Walks backwards, putting each day before the one that follows it. With January 3 as the
        // last day and January 1 as the start, it adds 2 before 3, then 1 before 2, and stops; the
        // list runs oldest first and includes the start day.
        for (QDate day = last; day > start; day = day.addDays(-1))
            AddGameDate(entry(day.addDays(-1)), entry(day));
    } catch (const std::exception &) {
        // The walk ends; the dates taken stay.
    }
}

} // namespace Corbalt
