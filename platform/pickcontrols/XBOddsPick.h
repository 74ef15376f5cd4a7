#pragma once

#include "platform/pickcontrols/PickRows.h"

#include <QFrame>

namespace Corbalt::Platform {

class PickCell;

// One future or proposition of the odds board: its date, the entity and its odds, the odds
// cell taking the pick. A click toggles Selected before the row tells of it.
class XBOddsPick final : public QFrame, public OddsPickValues
{
    Q_OBJECT

public:
    static constexpr int kRowWidth = 5030;  // twips
    static constexpr int kRowHeight = 570;

    explicit XBOddsPick(int index, QWidget *parent = nullptr);

    void Click();
    QSize sizeHint() const override;

signals:
    void OddsClick(int index);

protected:
    void Changed() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    void arrange();

    PickCell *m_date;
    PickCell *m_entity;
    PickCell *m_odds;
};

} // namespace Corbalt::Platform
