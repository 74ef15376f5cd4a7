#pragma once

#include "platform/pickcontrols/EntryRow.h"

class QCheckBox;

namespace Corbalt::Platform {

// One proposition of the scores screen: its event date, the entity and the winner mark. The
// postponed state is the row's property only: the screen's "Event Postponed" box shows it for the
// whole date. Text columns: GameDate, Entity (shown).
class XBOddsScore final : public EntryRow
{
    Q_OBJECT

public:
    static constexpr int kRowHeight = 570; // twips: the board's row pitch
    static constexpr int kRowWidth = 4480;

    explicit XBOddsScore(int index, QWidget *parent = nullptr);

    qint32 EntityID() const { return m_entityID; }
    void SetEntityID(qint32 id) { m_entityID = id; }
    qint16 PropWinner() const { return m_propWinner; }
    void SetPropWinner(qint16 value);
    qint16 Postponed() const { return m_postponed; }
    void SetPostponed(qint16 value) { m_postponed = value != 0 ? 1 : 0; }
    qint32 EntityBackColor() const { return m_entityBackColor; }
    void SetEntityBackColor(qint32 bgr);

    QSize sizeHint() const override;

signals:
    void PropWinnerClick(int index, const QString &dataField);

protected:
    void arrange() override {}

private:
    QCheckBox *m_winnerBox;
    qint32 m_entityID = 0;
    qint16 m_propWinner = 0;
    qint16 m_postponed = 0;
    qint32 m_entityBackColor = 0xE0E0E0;
};

} // namespace Corbalt::Platform
