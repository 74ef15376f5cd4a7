#pragma once

#include "business/weblines/CWebFrame.h"
#include "common/CorbaltError.h"
#include "platform/web/XmlDocument.h"

#include <QList>
#include <QSet>

#include <memory>

namespace Corbalt {

class CSchedules;
class CTeamTranslate;
class TextWalk;

// One game as a score reader has read it; the only thing a reader hands to the matcher.
struct ParsedScore
{
    QString StatusText;     // the game's state as the source gives it
    QString NotRegularText; // "1" when the source marks the game as not a regulation game
    QString AwayTeamText;   // the first-listed (visiting) team as the source spells it
    QString HomeTeamText;
    QString AwayScoreText;  // the points for the requested period; kept only for a final game
    QString HomeScoreText;

    void Clear() { *this = ParsedScore(); }
};

// One game of the caller's collection while a download runs (entry n is game n). A side's state
// is "" while it is not matched, "1" when matched final or postponed, "2" when matched not final.
struct ScoreEntry
{
    QString HomeTeam;
    QString HomeScore;
    QString HomeState;
    QString AwayTeam;
    QString AwayScore;
    QString AwayState;
    QString Postponed;  // "1" once a side was matched as postponed
    QString NotRegular; // the not-a-regulation-game mark of the score that matched the home side
    QString IgnoreWeb;  // "1": the game is left out of web downloads

    bool HomeMatched() const;
    bool AwayMatched() const;
    bool Found() const { return HomeMatched() && AwayMatched(); }
    bool Ignored() const;
};

// The scores download: fetches final (or half) scores for the games of one date or week from the
// sport's score sites in their order, matches each game a page or feed gives against the caller's
// games, and writes what it found into them after every site. It stops as soon as every game not
// left out of web downloads is found. The caller saves the collection.
class CWebScores : public CWebFrame
{
    Q_OBJECT
public:
    // An unexpected failure of GetScores (object error 2002, source "Get Scores").
    static constexpr std::uint32_t kGetScoresFailed = ObjectError(2002);

    explicit CWebScores(QObject *parent = nullptr);
    ~CWebScores() override;

    void SetActiveConnection(const Platform::Connection &connection) override;

    // Besides the frame's placeholders, with a week set and neither "{{ww}}" nor "{{w}}" in the
    // address: "{{w+n}}" is the week number plus the digit n, failing that "{{w-n}}" minus it.
    void SetURL(const QString &address) override;

    // oSchedules holds the games of one date or week of one season (with their period scores
    // when Period is not 0). True only when the walk ended normally with no message and every
    // game not left out was found. Unexpected failures raise kGetScoresFailed.
    virtual bool GetScores(CSchedules &oSchedules, bool bSkipQZV);

    // Whether a status shows the first half over: "FINAL", a halftime, or a second-half state
    // (third or fourth quarter; for sports played in halves the second half). A status naming
    // the first quarter or half ("1ST QTR", "1ST HALF", "END OF 1ST") never does.
    static bool FirstHalfOver(const QString &status, bool playedInHalves);

Q_SIGNALS:
    void BeforeScoresDownload(short &Cancel); // never raised
    void ScoresDownloadComplete();

protected:
    QString DownloadName(DownloadType kind) const override;

    ParsedScore &Parsed() { return m_parsed; }
    // The parsed score of the next game of a page, cleared; the status window ticks once per game.
    ParsedScore &NextGame();
    // The games of the running download and what was matched of them.
    const QList<ScoreEntry> &ScoreTable() const { return m_scoreTable; }
    // Matches the current parsed score against the score table. Readers call it once per game.
    virtual void MatchScore();
    // Starts the matching state of a download over: the table from the games, the teams seen.
    void PrepareScoreTable(CSchedules &oSchedules);
    // Writes the table into the games; true when every game not left out is found.
    bool ApplyScores(CSchedules &oSchedules);
    void ReportMissingScores();
    // Forgets the teams met so far: double headers are counted per site.
    void ClearTeamsSeen() { m_teamsSeen.clear(); }

    // The readers. Each takes the page text (or the feed), fills the parsed score per game and
    // calls MatchScore; a page it cannot read to its end ends it quietly, and what it handed on
    // before stays handed on.
    void ReadMakerXMLScores(const Platform::XmlDocument &ScoresDocument);
    void ReadEspnBasketballScores(QString sText);
    void ReadEspnCollegeBasketballScores(QString sText);
    void ReadEspnHockeyScores(QString sText);
    void ReadEspnBaseballScores(QString sText);
    void ReadEspnBaseballFirstFiveScores(QString sText);
    void ReadEspnFootballScores(QString sText);
    void ReadBodogScores(QString sText);
    void ReadDonbestScores(QString sText);
    void ReadAolSportsScores(QString sText);
    void ReadFoxSportsScores(QString sText);
    void ReadCbsFootballScores(QString sText);
    void ReadCbsBasketballScores(QString sText);
    void ReadCbsCollegeBasketballScores(QString sText);
    void ReadCbsBaseballScores(QString sText);
    void ReadCbsHockeyScores(QString sText);

    // Hands one site's text (or feed) to the reader that its name, the sport and the period
    // choose; a site without a reader reads nothing.
    void ReadSite(const QString &siteName, const QString &pageText, const Platform::XmlDocument *document);

private:
    enum class CbsKind { Football, Basketball, CollegeBasketball };
    void readCbsTables(QString sText, CbsKind kind);
    void readEspnBasketballKind(QString sText, bool college);
    QString espnFootballTeamScore(bool away, TextWalk &walk, bool overtime);
    QString foxTeamName(TextWalk &walk, const QString &teamMarker);
    QString foxTeamScore(TextWalk &walk);
    void swapTeams(QString &away, QString &home);
    bool walkSites(CSchedules &oSchedules, bool bSkipQZV, bool &allFound);

    std::unique_ptr<CTeamTranslate> m_translator;
    ParsedScore m_parsed;
    QList<ScoreEntry> m_scoreTable;
    QSet<QString> m_teamsSeen;
    std::shared_ptr<Platform::XmlDocument> m_document;
};

} // namespace Corbalt
