#pragma once

#include "business/weblines/CWebFrame.h"
#include "business/weblines/DownloadedLine.h"
#include "business/reference/CTeamTranslate.h"
#include "common/CorbaltError.h"
#include "platform/web/XmlDocument.h"

#include <QSet>

#include <functional>
#include <memory>
#include <vector>

namespace Corbalt {

class CLinesOdds;

// The lines and odds download: the frame's properties and events, plus the lines' own settings.
class CWebLines : public CWebFrame
{
    Q_OBJECT
public:
    explicit CWebLines(QObject *parent = nullptr);

    bool DownloadVigs() const { return m_downloadVigs; }
    void SetDownloadVigs(bool download) { m_downloadVigs = download; }
    const QString &BetStyle() const { return m_betStyle; }
    void SetBetStyle(const QString &style) { m_betStyle = style.trimmed(); }
    bool AutoInactive() const { return m_autoInactive; }
    void SetAutoInactive(bool inactive) { m_autoInactive = inactive; }
    double LineInactivateAmt() const { return m_lineInactivateAmt; }
    void SetLineInactivateAmt(double amount) { m_lineInactivateAmt = amount; }

    // The lines download: the download's failure (object error 2002, source "Get Lines").
    static constexpr std::uint32_t kGetLinesFailed = ObjectError(2002);

    // Fills the lines of the collection's date or week from the sport's lines sites of the
    // period, in their order, until every game has its line. bAutoInactive makes started games
    // (and games no site gave) inactive; bSkipQZV passes over the maker's own sites. True only
    // when every line was found and nothing went wrong; the messages are in Errors. Changes the
    // collection in memory only. Raises kGetLinesFailed ("Get Lines") when a fetch or a read
    // fails; what earlier sites wrote stays.
    bool GetLines(CLinesOdds &oLinesOdds, qint16 iPeriod, bool bAutoInactive, bool bSkipQZV);

    // The book settings the matcher works with, as GetLines read them.
    const QString &CorbaltCodeValue() const { return m_corbaltCode; }
    const QString &RoundingOptionValue() const { return m_roundingOption; }

Q_SIGNALS:
    void BeforeLinesDownload(short &Cancel);
    void LinesDownloadComplete();

protected:
    // One game of the collection during a download: its teams, whether the web may change it,
    // and every value a site must give, "NF" until one does. Row i belongs to item i.
    struct ExistingLine
    {
        QString HomeTeam;
        QString RotHome;
        QString MoneyLineHome;
        QString AwayTeam;
        QString RotAway;
        QString MoneyLineAway;
        QString Line;
        QString OverUnder;
        QString Web;
        QString IgnoreWeb;
        QString VigLineAway;
        QString VigLineHome;
        QString VigOver;
        QString VigUnder;
        QString Inactive;
        QString GameDate;
        QString GameTime;
        QString InfoAway;
        QString InfoHome;
    };
    static const QString kNotFound; // "NF"

    // The snapshot of the collection a download works on; started games are marked ignored (and
    // made inactive in the collection with AutoInactive).
    void PrepareExistingLines(CLinesOdds &oLinesOdds);
    // Cleans, rounds and translates the current line and fills the cells of every game it
    // belongs to that no site has given yet. Every reader calls it once per game line.
    void MatchDownloadedLine();
    // Writes the snapshot back into the collection; true when no game examined lacks its line.
    bool ApplyDownloadedLines(CLinesOdds &oLinesOdds);
    // The rotation numbers of the game's full-game line into the current line ("" when none).
    void GetFullGameRotations(qint32 lScheduleID);
    // Runs the reader of a site by its upper-cased name and the sport; false for a name that
    // has no reader.
    bool ReadSite(const QString &siteNameUpper);

    std::vector<ExistingLine> &ExistingLines() { return m_existingLines; }
    // What the site just fetched: the XML document (empty when none), the page text without
    // bold tags, the page readers' position, and the collection being filled.
    const Platform::XmlDocument &LinesDocument() const;
    const QString &PageSource() const { return m_pageSource; }
    qint64 &ParsePosition() { return m_parsePosition; }
    CLinesOdds *LinesBeingFilled() const { return m_linesBeingFilled; }
    // The book settings the matcher rounds and names with (GetLines reads them from AppConfig).
    void SetBookSettings(const QString &corbaltCode, const QString &roundingOption)
    {
        m_corbaltCode = corbaltCode.toUpper();
        m_roundingOption = roundingOption.toUpper();
    }
    // Starts a site: a clear line and no team seen yet for double headers.
    void StartSite();

private:
    void LoadBookSettings();
    void LoadRoundingOption();
    void ReportLinesNotFound();
    void SwapDownloadedSides(QString &awayTeam, QString &homeTeam);
    QString SeenTwice(const QString &team);
    void UnknownSite(const QString &siteNameUpper);
    bool WalkSites(Platform::Recordset &sites, CLinesOdds &oLinesOdds, qint16 iPeriod, bool bSkipQZV,
                   bool &cancelled);
    bool RefusedBeforeWalk(CLinesOdds &oLinesOdds, Platform::Recordset &sites);

    std::vector<ExistingLine> m_existingLines;
    std::shared_ptr<Platform::XmlDocument> m_linesDocument;
    QString m_pageSource;
    qint64 m_parsePosition = 0;
    CLinesOdds *m_linesBeingFilled = nullptr;
    QString m_corbaltCode;
    QString m_corbaltName;
    QString m_roundingOption;
    QSet<QString> m_doubleHeaderTeams;
    CTeamTranslate m_teamTranslator;
    bool m_seasonByWeeks = false;

protected:
    QString DownloadName(DownloadType kind) const override;
    void ReadSport(const Platform::Recordset &sport) override;

    // The game line a reader has just read; the matcher reads it (and may rewrite it).
    DownloadedLine &CurrentLine() { return m_downloadedLine; }
    // Where every reader hands each game line it has filled, once per line. A failure it
    // raises ends the reader that called it.
    void SetLineMatcher(std::function<void()> matcher) { m_matchLine = std::move(matcher); }

    // The maker's own lines feed ("QZV SYSTEMS XML"): the games of the download's date (or,
    // for NFL and CFB, its week). Any failure ends the reading quietly; the games handed on
    // before it stay handed on.
    void ReadMakerXMLLines(const Platform::XmlDocument &LinesDocument);

    // The outside sites' readers, one per site kind, each from the fetched page text or document
    // to the game lines it hands to the matcher (the record cleared before each game). True when
    // the page or feed was read to its end; a malformed or truncated one stops its reader, keeps
    // the games handed on before, adds one message naming the site to Errors and gives False, so
    // that the download goes on with its next site.
    bool ReadYahooLines(const QString &sPage);
    bool ReadFoxSportsLines(const QString &sPage);
    bool ReadLinesMakerFootball(const QString &sPage);
    bool ReadLinesMakerBasketball(const QString &sPage);
    bool ReadLinesMakerBaseball(const QString &sPage);
    // oLinesOdds: for NFL and CFB, a line dated on the server's day makes that day's section read.
    bool ReadBodogLines(const QString &sPage, class CLinesOdds &oLinesOdds);
    bool ReadLinesMakerXML(const Platform::XmlDocument &oDoc);
    bool ReadBodogXML(const Platform::XmlDocument &oDoc);
    bool ReadPinnacleXML(const Platform::XmlDocument &oDoc);
    bool ReadBettingExpressXML(const Platform::XmlDocument &oDoc);
    bool ReadSportBetXML(const Platform::XmlDocument &oDoc);
    bool ReadDonBestXML(const Platform::XmlDocument &oDoc);
    bool ReadBetJamaicaXML(const Platform::XmlDocument &oDoc);
    bool ReadBetJamaicaWS(const Platform::XmlDocument &oDoc);
    // The day whose section of the BODOG page is read: the download's date, or for NFL and CFB
    // the server's day when one of the lines' dates is that day.
    QDate BodogSectionDay(const QStringList &lineDates) const;
    // The system's name of a team of a double header ("" when the translations know none).
    virtual QString DoubleHeaderTeam(const QString &sName);
    // Runs one reader: a failure ends it with the site's message in Errors and False.
    bool ReadSiteGuarded(const QString &sSiteLabel, const std::function<void()> &read);
    // Hands the current record to the matcher.
    void HandOnLine();

private:
    bool m_downloadVigs = false;
    QString m_betStyle;
    bool m_autoInactive = false;
    double m_lineInactivateAmt = 0;
    DownloadedLine m_downloadedLine;
    std::function<void()> m_matchLine;
};

} // namespace Corbalt
