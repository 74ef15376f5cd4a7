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

private:
    bool m_downloadVigs = false;
    QString m_betStyle;
    bool m_autoInactive = false;
    double m_lineInactivateAmt = 0;
    DownloadedLine m_downloadedLine;
    std::function<void()> m_matchLine;
};

} // namespace Corbalt
