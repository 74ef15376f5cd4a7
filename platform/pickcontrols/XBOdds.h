#pragma once

#include "platform/pickcontrols/EntryRow.h"

namespace Corbalt::Platform {

// One proposition of the lines screen's odds page: its date, rotation number, the entity, the
// Inactive box, the history button and the odds. Text columns: GameDate, Entity (shown), RotAway
// and Line, the odds (cells).
class XBOdds final : public EntryRow
{
    Q_OBJECT

public:
    static constexpr int kRowHeight = 570; // twips
    static constexpr int kRowWidth = 5835;

    explicit XBOdds(int index, QWidget *parent = nullptr);

    qint32 EntityID() const { return m_entityID; }
    void SetEntityID(qint32 id) { m_entityID = id; }
    qint32 EntityBackColor() const { return m_entityBackColor; }
    void SetEntityBackColor(qint32 bgr)
    {
        m_entityBackColor = bgr;
        setLabelColour(QStringLiteral("Entity"), bgr);
    }

    QSize sizeHint() const override;

protected:
    void arrange() override {}

private:
    qint32 m_entityID = 0;
    qint32 m_entityBackColor = 0xE0E0E0;
};

} // namespace Corbalt::Platform
