#pragma once

#include "business/weblines/CWebFrame.h"
#include "business/weblines/DownloadedLine.h"
#include "platform/web/XmlDocument.h"

#include <functional>

namespace Corbalt {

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

Q_SIGNALS:
    void BeforeLinesDownload(short &Cancel);
    void LinesDownloadComplete();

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
    // The root element's prefix of the maker's feed for a sport ("" for MLS and unknown).
    static QString MakerFeedPrefix(SportType sport);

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
