#pragma once

#include "app/wagerboard/IPicksCommands.h"
#include "app/wagerboard/IPicksView.h"
#include "app/wagerboard/PicksState.h"
#include "platform/pickcontrols/PickRows.h"

#include <Qt>

#include <functional>

namespace Corbalt::WagerBoard {

// The wager entry screen's handlers apart from its widgets: they work on the state record, reach
// the board's rows through the row interfaces, the window through IPicksView and the command
// half through IPicksCommands, so they run headless on fake rows.
class PicksController
{
public:
    PicksController(PicksState &state, IPicksView &view, IPicksCommands &commands);

    PicksState &State() { return m_state; }
    IPicksCommands &Commands() { return m_commands; }
    void SetCommands(IPicksCommands &commands) { m_commands = std::ref(commands); }

    // The board's rows by their position on the page (from 1); null where there is none.
    using LinesRows = std::function<Platform::ILinesPickRow *(int index)>;
    using OddsRows = std::function<Platform::IOddsPickRow *(int index)>;
    void SetRows(LinesRows lines, OddsRows odds);
    Platform::ILinesPickRow *LinesRow(int index) const;
    Platform::IOddsPickRow *OddsRow(int index) const;

    // A key going down: the command keys act with Ctrl alone held. True when the key was taken.
    bool Form_KeyDown(int keyCode, Qt::KeyboardModifiers shift);
    // A character: Esc closes, Enter saves. True when the key was taken.
    bool Form_KeyPress(int keyAscii);

private:
    PicksState &m_state;
    IPicksView &m_view;
    std::reference_wrapper<IPicksCommands> m_commands;
    LinesRows m_lines;
    OddsRows m_odds;
};

} // namespace Corbalt::WagerBoard
