#pragma once

#include "business/weblines/CWebFrame.h"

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

private:
    bool m_downloadVigs = false;
    QString m_betStyle;
    bool m_autoInactive = false;
    double m_lineInactivateAmt = 0;
};

} // namespace Corbalt
