/*
 * Maps the wager screen's keys to commands and finds board rows through functions handed in by the
 * caller. Form_KeyDown serves the Ctrl shortcuts and Form_KeyPress serves Esc and Enter; both hide
 * the calendar first, even for a key they do not take. Their result tells the caller whether the
 * key was used up. State, view and commands are held by reference and must outlive the controller.
 */
#include "app/wagerboard/PicksController.h"

#include "common/CorbaltError.h"
#include "common/PromptService.h"

#include <QCoreApplication>

namespace Corbalt::WagerBoard {

namespace {
constexpr int kHelpPicksWagers = 140;
}

PicksController::PicksController(PicksState &state, IPicksView &view, IPicksCommands &commands)
    : m_state(state)
    , m_view(view)
    , m_commands(commands)
{
}

void PicksController::SetRows(LinesRows lines, OddsRows odds)
{
    m_lines = std::move(lines);
    m_odds = std::move(odds);
}

Platform::ILinesPickRow *PicksController::LinesRow(int index) const
{
    // Calling an empty std::function throws, so before SetRows each position simply has no row.
    return m_lines ? m_lines(index) : nullptr;
}

Platform::IOddsPickRow *PicksController::OddsRow(int index) const
{
    return m_odds ? m_odds(index) : nullptr;
}

bool PicksController::Form_KeyDown(int keyCode, Qt::KeyboardModifiers shift)
{
    m_view.HideCalendar();
    // The keypad flag is masked out because it only says where the key sits. Ctrl+Shift+S still
    // differs from Ctrl alone and is left to others.
    if ((shift & ~Qt::KeyboardModifiers(Qt::KeypadModifier)) != Qt::ControlModifier)
        return false;
    IPicksCommands &commands = m_commands.get();
    // A command whose toolbar button is disabled does nothing from the keyboard either.
    const auto enabled = [this](const char *key) { return m_view.ToolbarButtonEnabled(QLatin1String(key)); };
    switch (keyCode) {
    case Qt::Key_N:
    case Qt::Key_C: {
        const bool copy = keyCode == Qt::Key_C;
        if (!enabled(copy ? "Copy" : "New"))
            return false;
        // Must be set before NewWager, since oWager_RecordChanged asks about unsaved changes only
        // while this flag is on.
        m_state.bCheckEntries = true;
        commands.NewWager(copy, QString());
        return true;
    }
    case Qt::Key_S:
        // Validating comes first so that an entry still being typed is part of what gets saved.
        commands.ValidateHeaderControls();
        commands.SaveWagerCommand();
        return true;
    case Qt::Key_F:
        commands.ValidateHeaderControls();
        commands.LocateTeam(0, 0);
        return true;
    case Qt::Key_O: {
        // This shortcut depends on the button being shown, not on its being enabled as with the
        // others.
        if (!m_view.ToolbarButtonVisible(QStringLiteral("Order")))
            return false;
        bool ordered = false;
        commands.OrderPicks(ordered);
        return true;
    }
    case Qt::Key_D:
        if (!enabled("Delete"))
            return false;
        commands.DeleteWager();
        return true;
    case Qt::Key_Z:
        if (!enabled("Undo"))
            return false;
        commands.UndoWagerChanges();
        return true;
    case Qt::Key_P:
        if (!enabled("Print"))
            return false;
        commands.PrintMenu();
        return true;
    case Qt::Key_L:
        commands.OpenLinesOdds();
        return true;
    case Qt::Key_H:
        m_view.ShowHelp(kHelpPicksWagers);
        return true;
    case Qt::Key_Q:
        // The flag goes up before CloseScreen, so the close handling can already see it.
        m_state.bCloseRequested = true;
        m_view.CloseScreen();
        return true;
    case Qt::Key_X:
        m_state.sTestPlayer.clear();
        m_view.ShowTestMode(QString());
        Prompts().Show(QStringLiteral("Test mode is OFF"), MsgBox::OKOnly, QCoreApplication::applicationName());
        return true;
    default:
        return false;
    }
}

bool PicksController::Form_KeyPress(int keyAscii)
{
    m_view.HideCalendar();
    try {
        switch (keyAscii) {
        case 27:
            m_state.bCloseRequested = true;
            m_view.CloseScreen();
            return true;
        case 13:
            m_commands.get().ValidateHeaderControls();
            m_commands.get().SaveWagerCommand();
            return true;
        default:
            return false;
        }
    } catch (const CorbaltError &e) {
        // A CorbaltError from validating or saving ends here as a message, and the key still
        // counts as taken. Exceptions of other types pass through to the caller.
        Prompts().Show(e.Description(), MsgBox::Exclamation, e.Source());
        return true;
    }
}

} // namespace Corbalt::WagerBoard
