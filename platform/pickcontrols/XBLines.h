#pragma once

#include "platform/pickcontrols/EntryRow.h"

namespace Corbalt::Platform {

// One game of the lines screen: date and time, rotation numbers and teams, the Ignore Web and
// Inactive boxes, the history button, the money lines (with the tie's when ties are allowed),
// the total and spread, and their vigs when the book applies vig. Text columns: GameDate,
// GameTime, AwayTeam, HomeTeam, InfoAway, InfoHome (shown), RotAway, RotHome, MoneyLineAway,
// MoneyLineHome, MoneyLineTie, OverUnder, Line, VigLineAway, VigLineHome, VigOver, VigUnder
// (cells).
class XBLines final : public EntryRow
{
    Q_OBJECT

public:
    static constexpr int kRowHeight = 810; // twips
    static constexpr int kRowWidth = 12685;

    explicit XBLines(int index, QWidget *parent = nullptr);

    qint32 AwayTeamID() const { return m_awayTeamID; }
    void SetAwayTeamID(qint32 id) { m_awayTeamID = id; }
    qint32 HomeTeamID() const { return m_homeTeamID; }
    void SetHomeTeamID(qint32 id) { m_homeTeamID = id; }
    bool AllowTies() const { return m_allowTies; }
    void SetAllowTies(bool on);
    qint16 IgnoreWeb() const { return m_ignoreWeb; }
    void SetIgnoreWeb(qint16 value) { setCheck(m_ignoreWebBox, m_ignoreWeb, value); }
    qint32 AwayBackColor() const { return m_awayBackColor; }
    void SetAwayBackColor(qint32 bgr)
    {
        m_awayBackColor = bgr;
        setLabelColour(QStringLiteral("AwayTeam"), bgr);
    }
    qint32 HomeBackColor() const { return m_homeBackColor; }
    void SetHomeBackColor(qint32 bgr)
    {
        m_homeBackColor = bgr;
        setLabelColour(QStringLiteral("HomeTeam"), bgr);
    }

    QSize sizeHint() const override;

signals:
    void IgnoreWebClick(int index, const QString &dataField);

protected:
    void arrange() override;

private:
    QCheckBox *m_ignoreWebBox;
    qint32 m_awayTeamID = 0;
    qint32 m_homeTeamID = 0;
    bool m_allowTies = false;
    qint16 m_ignoreWeb = 0;
    qint32 m_awayBackColor = 0xE0E0E0;
    qint32 m_homeBackColor = 0xE0E0E0;
};

} // namespace Corbalt::Platform
