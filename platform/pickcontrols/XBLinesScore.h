#pragma once

#include "platform/pickcontrols/EntryRow.h"

#include <QList>

class QCheckBox;

namespace Corbalt::Platform {

// One game of the scores screen: its date and time, the two teams, a score for each, and the
// postponed, not-a-regulation-game and Ignore marks. Text columns: GameDate, GameTime, AwayTeam,
// HomeTeam (shown), AwayScore, HomeScore (cells, digits only). A mark the clerk clicks raises its
// event with the row's new state; a property set from code raises nothing, so filling a row never
// writes back into the records.
class XBLinesScore final : public EntryRow
{
    Q_OBJECT

public:
    static constexpr int kRowHeight = 810; // twips
    static constexpr int kRowWidth = 7470;

    explicit XBLinesScore(int index, QWidget *parent = nullptr);

    qint32 AwayTeamID() const { return m_awayTeamID; }
    void SetAwayTeamID(qint32 id) { m_awayTeamID = id; }
    qint32 HomeTeamID() const { return m_homeTeamID; }
    void SetHomeTeamID(qint32 id) { m_homeTeamID = id; }
    QString AwayScore() const { return Text(QStringLiteral("AwayScore")); }
    void SetAwayScore(const QString &score) { SetText(QStringLiteral("AwayScore"), score); }
    QString HomeScore() const { return Text(QStringLiteral("HomeScore")); }
    void SetHomeScore(const QString &score) { SetText(QStringLiteral("HomeScore"), score); }
    qint16 Postponed() const { return m_postponed; }
    void SetPostponed(qint16 value);
    qint16 IgnoreWeb() const { return m_ignoreWeb; }
    void SetIgnoreWeb(qint16 value);
    qint16 NotRegGame() const { return m_notRegGame; }
    void SetNotRegGame(qint16 value);
    // False: the not-a-regulation-game mark is not offered.
    bool AllowNotRegGame() const { return m_allowNotRegGame; }
    void SetAllowNotRegGame(bool allow);
    qint32 AwayBackColor() const { return m_awayBackColor; }
    void SetAwayBackColor(qint32 bgr);
    qint32 HomeBackColor() const { return m_homeBackColor; }
    void SetHomeBackColor(qint32 bgr);

    // The row's entries in their Tab order: the two scores, then the marks.
    QList<QWidget *> TabStops() const;

    // Hands over a score still being typed through its score event.
    void CommitEntry() { ValidateEntry(); }

    QSize sizeHint() const override;

signals:
    void PostponedClick(int index, const QString &dataField);
    void IgnoreWebClick(int index, const QString &dataField);
    void NotRegGameClick(int index, const QString &dataField);
    // The third argument is the row's cancel flag; the scores screen leaves it alone.
    void AwayScoreValidate(int index, const QString &dataField, bool &cancel);
    void HomeScoreValidate(int index, const QString &dataField, bool &cancel);

protected:
    void arrange() override {}

private:
    QCheckBox *mark(const QString &name, int left, int width, qint16 &value, void (XBLinesScore::*event)(int, const QString &));

    QCheckBox *m_postponedBox;
    QCheckBox *m_ignoreWebBox;
    QCheckBox *m_notRegGameBox;
    qint32 m_awayTeamID = 0;
    qint32 m_homeTeamID = 0;
    qint16 m_postponed = 0;
    qint16 m_ignoreWeb = 0;
    qint16 m_notRegGame = 0;
    bool m_allowNotRegGame = false;
    qint32 m_awayBackColor = 0xE0E0E0;
    qint32 m_homeBackColor = 0xE0E0E0;
};

// Sets a row's mark from code: the box shows the state, no click is raised.
void SetMarkQuietly(QCheckBox *box, qint16 &value, qint16 to);
// Paints a shown text of a row in a colour (BGR, as stored).
void PaintCell(QWidget *cell, qint32 bgr);

} // namespace Corbalt::Platform
