// The lines screen's saving: the rights it checks, the save with its record events and list of
// problems, the save question before another choice loads or the screen closes, and undo.

#include "app/lines/frmLinesOdds.h"

#include "app/lines/LinesScreenParts.h"
#include "app/screenkit/CloseQuestion.h"
#include "app/screenkit/MessageTexts.h"
#include "app/screenkit/ScopedGuards.h"
#include "app/screenkit/frmMessage.h"
#include "common/CorbaltError.h"
#include "common/PromptService.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QToolButton>

namespace Corbalt::Lines {

// ---- Saving ------------------------------------------------------------------------------------

bool frmLinesOdds::mayModify() const
{
    return !m_context.permissions || m_context.permissions(kModifyLines);
}

void frmLinesOdds::accessDenied()
{
    if (m_context.showAccessDenied) {
        m_context.showAccessDenied(QString());
        return;
    }
    Prompts().Show(QStringLiteral("You do not have the necessary permissions to perform this function. "),
                   MsgBox::Critical, QStringLiteral("Access Denied"));
}

bool frmLinesOdds::sportWordIn(const QStringList &words) const
{
    const QString season = m_cboData[0]->currentText().toUpper();
    for (const QString &word : words) {
        if (season.contains(word))
            return true;
    }
    return false;
}

void frmLinesOdds::SaveLines()
{
    if (!mayModify()) {
        accessDenied();
        return;
    }
    // Game times are written back only where a web download could have brought them.
    const bool saveGameTime = sportWordIn({QStringLiteral("NBA"), QStringLiteral("WNBA"), QStringLiteral("NHL"),
                                           QStringLiteral("NFL"), QStringLiteral("MLB"), QStringLiteral("NCAA")})
        && m_tools.value(QStringLiteral("Web"))->isEnabled();
    try {
        m_oLinesOdds->Save(saveGameTime); // the record events show how it went
    } catch (const CorbaltError &e) {
        endBusy();
        ShowStatusPrompt(QString());
        saveFailed(e);
    }
}

void frmLinesOdds::saveFailed(const CorbaltError &e)
{
    // Refused because another computer changed these lines: the entries stay, and the list says
    // which lines moved and what is stored now.
    if (e.Number() == CLinesOdds::kLineMoved)
        showProblems(QStringLiteral("Lines Changed on Another Computer"), e.Description());
    else
        choiceFailed(e);
}

void frmLinesOdds::oLinesOdds_BeforeRecordSave(short &)
{
    if (!m_busy)
        m_busy = std::make_unique<ScreenKit::BusyCursor>();
    ShowStatusPrompt(QStringLiteral("Saving lines. Please wait..."));
}

void frmLinesOdds::oLinesOdds_RecordInvalid()
{
    QString list;
    for (auto &item : *m_oLinesOdds) {
        if (item->Errors().isEmpty())
            continue;
        const QString title = sBetStyle == kFuture
            ? item->Text(QStringLiteral("Entity")).trimmed()
            : item->Text(QStringLiteral("Away Team")).trimmed() + QStringLiteral(" @ ")
                + item->Text(QStringLiteral("Home Team")).trimmed();
        list += ScreenKit::TitledBulletList(title, item->Errors());
    }
    ShowStatusPrompt(QString());
    endBusy();
    showProblems(QStringLiteral("Problem Saving Lines/Odds Information"),
                 QStringLiteral("The following issues need to be corrected:") + ScreenKit::kCrLf + ScreenKit::kCrLf + list);
}

void frmLinesOdds::oLinesOdds_RecordSaveComplete()
{
    bCheckChanges = false;
    const bool future = sBetStyle == kFuture;
    try {
        if (bSortByRot) {
            // The save may have changed the rotation numbers the games are listed by.
            m_oSchedules->GetScheduleForDate(lSeasonID, sDateOrWeek, false, iPeriod, bSortByRot, iPeriod == 0);
            if (future)
                LoadOddsPage();
            else
                LoadLinesPage();
        }
    } catch (const CorbaltError &e) {
        endBusy();
        choiceFailed(e);
        return;
    }
    bRowsLoaded = false;
    refillPage(); // the rows show the records as read back
    const PicksScreenLink &picks = m_context.picks;
    if (bFromPicksForm && !m_cboData[0]->currentText().isEmpty() && picks.seasonText && picks.dateOrWeekText
        && picks.reloadPicks && picks.seasonText() == m_cboData[0]->currentText()
        && picks.dateOrWeekText() == m_cboData[1]->currentText()) {
        if (picks.periodListEmpty && picks.periodListEmpty())
            picks.reloadPicks();
        else if (m_cboPeriod->isVisibleTo(this) && picks.periodChosen && picks.periodChosen() == iPeriod)
            picks.reloadPicks();
    }
    ShowStatusPrompt(QString());
    endBusy();
}

ScreenKit::ChangesOutcome frmLinesOdds::askToSaveLines(const std::function<bool()> &changed)
{
    if (!mayModify())
        return ScreenKit::ChangesOutcome::Unchanged;
    // Not the toolbar save's list of sports (that one adds the NHL and MLB): kept apart on purpose.
    const bool saveGameTime = sportWordIn({QStringLiteral("NBA"), QStringLiteral("WNBA"), QStringLiteral("NFL"),
                                           QStringLiteral("NCAA")})
        && m_tools.value(QStringLiteral("Web"))->isEnabled();
    const ScreenKit::ChangesOutcome outcome = ScreenKit::AskAboutChanges(
        changed,
        {QStringLiteral("Information has changed.") + ScreenKit::kCrLf + ScreenKit::kCrLf +
             QStringLiteral("Do you want to save your changes?"),
         QStringLiteral("Information Changed")},
        [this, saveGameTime] {
            QCoreApplication::processEvents();
            try {
                return m_oLinesOdds->Save(saveGameTime);
            } catch (const CorbaltError &e) {
                endBusy();
                ShowStatusPrompt(QString());
                saveFailed(e);
                return false;
            }
        });
    if (outcome == ScreenKit::ChangesOutcome::Discarded) {
        bKeepChoice = false;
        bCheckChanges = false;
    }
    return outcome;
}

void frmLinesOdds::oLinesOdds_RecordChanged()
{
    if (!bCheckChanges)
        return;
    if (askToSaveLines([] { return true; }) == ScreenKit::ChangesOutcome::Kept)
        RestoreSelection();
}

void frmLinesOdds::UndoLines()
{
    ScreenKit::BusyCursor busy;
    try {
        // The change test below asks nothing.
        ScreenKit::FlagGuard quiet(bCheckChanges, false);
        // An entry still being typed is a change too, as for Save: it is taken back with the rest.
        ValidatePendingEntries();
        if (m_oLinesOdds->DataChanged()) {
            bRowsLoaded = false;
            refillPage();
        }
    } catch (const CorbaltError &e) {
        busy.release();
        choiceFailed(e);
    }
}

void frmLinesOdds::showProblems(const QString &caption, const QString &text, int widthTwips)
{
    if (m_context.showMessage) {
        m_context.showMessage(caption, text);
        return;
    }
    ScreenKit::frmMessage &window = ScreenKit::frmMessage::Shared();
    window.SetText(text);
    window.SetCaption(caption);
    if (widthTwips > 0)
        window.SetFormWidth(widthTwips);
    window.SetMessageStyle(MsgBox::Exclamation);
    window.ShowMessage();
}

int frmLinesOdds::runDialog(QDialog &dialog)
{
    return m_context.runDialog ? m_context.runDialog(dialog) : dialog.exec();
}

} // namespace Corbalt::Lines
