#pragma once

#include "business/datacore/WriteGuard.h"
#include "business/weblines/CWebFrame.h"
#include "common/CorbaltError.h"
#include "platform/web/XmlDocument.h"

#include <QDate>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace Corbalt {

class TextWalk;

class CLinesOdds;
class CSchedule;
class CSchedules;
class CTeam;
class CTeamTranslate;

// Brings a season's schedule in from the web. With DownloadWhat Schedule it reads the games of
// one date (or week) from the sport's schedule sites and adds each game the book does not have
// to table Schedule, marked as loaded from the web; with AvailableGameDates it lists the dates
// for which a schedule can be downloaded. The outcome comes through DownloadComplete, GamesAdded
// and Errors.
class CWebSchedule : public CWebFrame
{
    Q_OBJECT
public:
    // An unexpected failure of GetSchedule (object error 2002, source "Get Schedule").
    static constexpr std::uint32_t kGetScheduleFailed = ObjectError(2002);

    explicit CWebSchedule(QObject *parent = nullptr);
    ~CWebSchedule() override;

    // Also hands the connection to the objects the download works through.
    void SetActiveConnection(const Platform::Connection &connection) override;

    // Runs one download as the properties set it up; with bSkipQZV the sites whose name begins
    // with "QZV" are passed over. True when the walk reached its end with no message in Errors.
    // Raises kGetScheduleFailed for a failure it does not expect (a failed fetch or query).
    bool GetSchedule(bool bSkipQZV);

    // One line per game the last download added: "Away @ Home - date time".
    const QStringList &GamesAdded() const { return m_gamesAdded; }
    void SetGamesAdded(const QStringList &games) { m_gamesAdded = games; }
    // The dates the last game-dates download found, "January 05, 2027", those of the current
    // schedule ending "|C" and those of the archive "|A" (the maker's feed adds neither).
    const QStringList &GameDates() const { return m_gameDates; }
    void SetGameDates(const QStringList &dates) { m_gameDates = dates; }

    // The sport's name with every blank as "-"; set with the sport.
    const QString &SportName() const { return m_sportName; }
    void SetSportName(const QString &name) { m_sportName = name; }
    DownloadType DownloadWhat() const { return m_downloadWhat; }
    void SetDownloadWhat(DownloadType what) { m_downloadWhat = what; }
    // The archived schedule's sites instead of the current schedule's.
    bool Archive() const { return m_archive; }
    void SetArchive(bool archive) { m_archive = archive; }

    // The game date as a date; the text form the frame keeps is "M/d/yyyy".
    using CWebFrame::SetGameDate;
    void SetGameDate(const QDate &date);
    QDate GameDay() const;
    // Keeps the week's name and looks up its key (0 when the book has no such week).
    void SetWeek(const QString &week);
    qint32 WeekID() const { return m_weekID; }
    void SetWeekID(const QString &id);
    // The address with this class's placeholders expanded, trimmed.
    void SetURL(const QString &address) override;

    // With a week: "{{ww}}" (two digits), else "{{w}}", else "{{w+N}}" / "{{w-N}}" (the week
    // moved by one digit N), then "{{yyyy}}" the season's year; without one the first
    // "{{format}}" as the game date in that format. The result is trimmed.
    static QString ExpandScheduleAddress(const QString &address, const QString &week, const QString &seasonYear,
                                         const QString &gameDate);

    // The result the last DownloadComplete carried; none when it was not raised.
    std::optional<WebScheduleResultType> LastResult() const { return m_lastResult; }

Q_SIGNALS:
    void BeforeScheduleDownload(short &Cancel); // never raised
    void DownloadComplete(Corbalt::WebScheduleResultType WebResult);
    void NoGamesAdded(); // never raised

protected:
    QString DownloadName(DownloadType kind) const override;
    void ReadSport(const Platform::Recordset &sport) override;

    // The game a reader has found, handed to AddScheduleGame.
    struct FoundGame
    {
        QString dateText; // only for the GamesAdded line
        QString timeText; // "TBA"/"TBD" for unknown
        QString awayTeam;
        QString homeTeam;
        void Clear() { *this = FoundGame(); }
    };
    FoundGame &Game() { return m_game; }
    bool NoGamesFound() const { return m_noGamesFound; }

    // The readers. Each ends quietly at a failure; what it handed on before stays.
    void ReadMakerXMLGameDates(const Platform::XmlDocument &document);
    void ReadMakerXMLSchedule(const Platform::XmlDocument &document);
    void ReadDonbestSchedule(const Platform::XmlDocument &document);
    void ReadDonbestGameDates(const Platform::XmlDocument &document);
    void AddArchiveGameDates();
    void ReadStandardGameDates();
    void ReadEspnFootballSchedule(const QString &sSource);
    void ReadEspnBasketballSchedule(const QString &sSource);
    void ReadEspnBaseballSchedule(const QString &sSource);
    void ReadEspnHockeySchedule(const QString &sSource);
    // The pages of "game-header-table" blocks: readTeams reads one game's teams from its block.
    void ReadGameHeaderTables(const QString &sSource, const std::function<void(TextWalk &)> &readTeams);
    // Pages of game blocks, each a status then the away and home teams' links.
    struct TwoTeamBlock
    {
        QString block;     // starts a game
        QString statusEnd; // ends its status
        QString team;      // stands before each team's link text
        QString timeText;  // the pages give no time: the games get this one
    };
    void ReadTwoTeamBlocks(const QString &sSource, const TwoTeamBlock &markers,
                           const std::function<QString(const QString &)> &teamName);
    void ReadCbsSportslineSchedule(const QString &sSource);

    // Adds the found game to the schedule unless it is there already; a refusal leaves one
    // message in Errors and the schedule as it was.
    virtual void AddScheduleGame();
    // Adds a date entry once, before the entry keyed sBeforeKey when there is one, else at the end.
    void AddGameDate(const QString &sDate, const QString &sBeforeKey);
    void AddGameAdded(const QString &sText);
    // The time of a GamesAdded line: an Eastern time ("19:05 ET") in the computer's zone as
    // "7:05 PM", no time as "Time: TBD", any other text as it is.
    QString GetGameTimeText(const QString &sTime);

    // "January 05, 2027".
    static QString DateEntry(const QDate &date);
    // The game date as the book writes it in texts ("1/5/2027").
    QString GameDateText() const;

private:
    struct Conflict
    {
        bool refused = false;
        QString message;
        qint32 removeID = 0; // the team's other game, to go when the new game is added
    };
    Platform::Recordset GetScheduleSites(DownloadType kind);
    void ReportAndFinish(const QString &message);
    void Finish();
    void WalkSites(Platform::Recordset &sites, bool bSkipQZV);
    void ReadSite(const std::shared_ptr<Platform::XmlDocument> &document);
    void RunAddScheduleGame();
    // Whether the team's game that is in the way may go: exactly one other game of the team on
    // the day (or in the week), without lines and without wagers.
    Conflict OtherGame(qint32 lTeamID, const QString &team);
    qint32 DoubleHeaderTeam(qint32 teamID, QString &actualName);
    bool SeasonDates(QDate &start, QDate &end);
    QString WhatText() const;

    std::unique_ptr<CTeamTranslate> m_translator;
    std::unique_ptr<CSchedules> m_schedules;
    std::unique_ptr<CSchedule> m_schedule;
    std::unique_ptr<CLinesOdds> m_lines;
    std::unique_ptr<CTeam> m_team;

    QStringList m_gamesAdded;
    QStringList m_gameDates;
    QStringList m_teamsSeen; // actual team names met in this download, for double headers
    QString m_sportName;
    DownloadType m_downloadWhat = DownloadType::Schedule;
    bool m_archive = false;
    qint32 m_weekID = 0;
    FoundGame m_game;
    bool m_noGamesFound = false;
    bool m_finished = false;
    std::optional<WebScheduleResultType> m_lastResult;
    // The book's restore mark as the download began reading: the games it adds stand on it.
    WriteGuard::Mark m_readMark;
    // The write guard's refusal of a game: no later game is tried, and the download raises it.
    std::optional<CorbaltError> m_refused;
};

} // namespace Corbalt
