// The scores screen's commands that write: saving with the grading that follows, undo, the
// offer to save unsaved entries, the web download and the first half pushed to the full game.

#include "app/players/PayoutsLinks.h"
#include "app/scores/ScoresLayout.h"
#include "app/scores/frmScores.h"
#include "app/screenkit/BoardPaging.h"
#include "app/screenkit/MessageTexts.h"
#include "app/screenkit/frmMessage.h"
#include "business/datacore/CField.h"
#include "business/datacore/WriteGuard.h"
#include "business/wagerbook/CWagers.h"
#include "business/webscores/CWebScores.h"
#include "common/Conversion.h"
#include "common/CorbaltError.h"
#include "common/PromptService.h"
#include "common/Variant.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>

namespace Corbalt::Scores {

namespace {

const QString &kUpdateScores = WriteGuard::kUpdateScoresRight;
const QString kFutureStyle = QStringLiteral("Future");

// A game's title in the list of problems: "Away @ Home", or the proposition's entity.
QString problemTitle(CSchedule &game, bool proposition)
{
    if (proposition)
        return game.Text(QStringLiteral("Entity")).trimmed();
    return (game.Text(QStringLiteral("Away Team")) + QStringLiteral(" @ ") + game.Text(QStringLiteral("Home Team")))
        .trimmed();
}

// The game's date as the copy of first-half scores takes it, "MM/dd/yyyy".
QString pushDateOf(CSchedule &game)
{
    const CField *field = game.Fields().Item(QStringLiteral("GameDate"));
    if (!field)
        return QString();
    const QVariant value = field->Value();
    const QDate date = Conv::IsDate(value) ? Conv::CDate(value).date() : GameDateOf(Variant::Text(value));
    return date.isValid() ? date.toString(QStringLiteral("MM/dd/yyyy")) : QString();
}

// The screen takes no input while a download runs, and takes it again however the download ends.
class InputOff
{
public:
    explicit InputOff(QWidget &window) : m_window(window) { m_window.setEnabled(false); }
    ~InputOff()
    {
        m_window.setEnabled(true);
        m_window.activateWindow();
    }
    InputOff(const InputOff &) = delete;
    InputOff &operator=(const InputOff &) = delete;

private:
    QWidget &m_window;
};

// Every loaded payouts screen, however it was opened: the one this screen opened and one the
// menu opened alike. None is created here.
QList<Players::PayoutsRefresh *> loadedPayoutsScreens(Players::PayoutsRefresh *own)
{
    QList<Players::PayoutsRefresh *> screens;
    if (own)
        screens.append(own);
    for (QWidget *window : QApplication::topLevelWidgets()) {
        auto *payouts = dynamic_cast<Players::PayoutsRefresh *>(window);
        if (payouts && !screens.contains(payouts))
            screens.append(payouts);
    }
    return screens;
}

// What the run graded but the manager must look at (moved payments, reverses it cannot settle,
// wagers deleted meanwhile), as a paragraph after the message.
QString gradingProblems(const QStringList &problems)
{
    if (problems.isEmpty())
        return QString();
    return ScreenKit::kCrLf + ScreenKit::kCrLf + QStringLiteral("Please look at these wagers:") + ScreenKit::kCrLf
        + ScreenKit::kCrLf + ScreenKit::CollectionToBulletList(problems);
}

} // namespace

bool frmScores::hasScoresRight() const
{
    return !m_context.permissions || m_context.permissions(kUpdateScores);
}

void frmScores::showList(const QString &caption, const QString &text, int widthTwips)
{
    if (m_context.showMessage) {
        m_context.showMessage(caption, text, widthTwips);
        return;
    }
    ScreenKit::frmMessage &message = ScreenKit::frmMessage::Shared();
    message.SetText(text);
    message.SetCaption(caption);
    message.SetMessageStyle(MsgBox::Exclamation);
    if (widthTwips > 0)
        message.SetFormWidth(widthTwips);
    message.ShowMessage();
}

void frmScores::refreshBoard()
{
    if (sBetStyle == kFutureStyle)
        RefreshOddsScores();
    else
        RefreshLinesScores();
}

void frmScores::showScoresMoved(const CorbaltError &e)
{
    // The entries stay on the board; the list says which scores moved and what is stored now.
    showList(QStringLiteral("Scores Changed on Another Computer"), e.Description(), 0);
}

Players::PayoutsRefresh *frmScores::PayoutsScreen() const
{
    return dynamic_cast<Players::PayoutsRefresh *>(m_payouts.data());
}

// ---- Saving ------------------------------------------------------------------------------------

// The games' save of the chosen period; a failed write is shown here and answers false.
bool frmScores::saveSchedules()
{
    bool saved = false;
    m_warningDeclined = false;
    try {
        saved = m_oSchedules->Save(true, iPeriod);
    } catch (const CorbaltError &e) {
        m_saving.reset();
        UpdateStatusBar(QString());
        if (e.Number() == CSchedules::kScoreMoved)
            showScoresMoved(e);
        else
            showFailure(e);
    }
    m_saving.reset();
    // A save the clerk stopped at its warning wrote nothing, though the games' save answers true.
    return saved && !m_warningDeclined;
}

bool frmScores::SaveScores()
{
    if (!hasScoresRight()) {
        if (m_context.showAccessDenied)
            m_context.showAccessDenied(QString());
        return false;
    }
    return saveSchedules();
}

void frmScores::oSchedules_BeforeRecordSave(short &Cancel)
{
    Q_UNUSED(Cancel) // a save of scores is never cancelled here
    m_saving.emplace();
    UpdateStatusBar(QStringLiteral("Saving scores. Please wait..."));
}

void frmScores::oSchedules_Warning(short &Cancel)
{
    QString list;
    for (auto &game : *m_oSchedules) {
        if (!game->Warnings().isEmpty())
            list += ScreenKit::TitledBulletList(problemTitle(*game, false), game->Warnings());
    }
    m_saving.reset();
    const int answer = Prompts().Show(QStringLiteral("These scores are above the game's final score:") + ScreenKit::kCrLf
                                          + ScreenKit::kCrLf + list
                                          + QStringLiteral("Do you want to save them anyway?"),
                                      MsgBox::YesNo | MsgBox::Question | MsgBox::DefaultButton2,
                                      QStringLiteral("Score Above Final"));
    if (answer == MsgBox::Yes) {
        m_saving.emplace();
        return;
    }
    Cancel = 1;
    m_warningDeclined = true;
    UpdateStatusBar(QString());
}

void frmScores::oSchedules_RecordInvalid()
{
    QString list;
    if (!m_oSchedules->Errors().isEmpty())
        list += ScreenKit::CollectionToBulletList(m_oSchedules->Errors());
    const bool propositions = sBetStyle == kFutureStyle;
    for (auto &game : *m_oSchedules) {
        if (!game->Errors().isEmpty())
            list += ScreenKit::TitledBulletList(problemTitle(*game, propositions), game->Errors());
        if (iPeriod <= 0)
            continue;
        for (auto &score : game->PeriodScores()) {
            if (!score->Errors().isEmpty())
                list += ScreenKit::TitledBulletList(problemTitle(*game, false), score->Errors());
        }
    }
    UpdateStatusBar(QString());
    m_saving.reset();
    showList(QStringLiteral("Problem Saving Scores"),
             QStringLiteral("The following issues need to be corrected:") + ScreenKit::kCrLf + ScreenKit::kCrLf + list, 0);
}

void frmScores::gradeWagers(qint16 period)
{
    CWagers oWagers;
    oWagers.SetActiveConnection(m_oSchedules->ActiveConnection());
    bool problemsShown = false;
    try {
        oWagers.UpdateResults(lSeasonID, sDateOrWeek, period, m_oSchedules->ReadMark());
    } catch (const CorbaltError &) {
        if (oWagers.GradingErrors().isEmpty())
            throw;
        // The scores are saved and the other wagers graded: the clerk learns which wagers
        // were left as they were; saving again grades them again.
        m_saving.reset();
        showList(QStringLiteral("Problem Grading Wagers"),
                 QStringLiteral("The scores were saved, but these wagers could not be graded:") + ScreenKit::kCrLf
                     + ScreenKit::kCrLf + ScreenKit::CollectionToBulletList(oWagers.GradingErrors())
                     + ScreenKit::kCrLf + QStringLiteral("Save the scores again to grade them.")
                     + gradingProblems(oWagers.GradingProblems()),
                 0);
        m_saving.emplace();
        problemsShown = true;
    }
    if (!problemsShown && !oWagers.GradingProblems().isEmpty()) {
        m_saving.reset();
        showList(QStringLiteral("Problem Grading Wagers"),
                 QStringLiteral("The scores were saved and the wagers graded.")
                     + gradingProblems(oWagers.GradingProblems()),
                 0);
        m_saving.emplace();
    }
    // Only a payouts screen that shows wagers is refreshed.
    for (Players::PayoutsRefresh *payouts : loadedPayoutsScreens(PayoutsScreen())) {
        if (payouts->HasWagerRows())
            payouts->RefreshAfterGrading();
    }
}

void frmScores::oSchedules_RecordSaveComplete()
{
    try {
        gradeWagers(iPeriod);
        bTrackChanges = false;
        bBoardLoaded = false;
        refreshBoard();
        UpdateStatusBar(QString());
    } catch (const CorbaltError &e) {
        m_saving.reset();
        UpdateStatusBar(QString());
        showFailure(e);
    }
    m_saving.reset();
}

ScreenKit::ChangesOutcome frmScores::askToSaveScores(const std::function<bool()> &changed)
{
    if (!hasScoresRight())
        return ScreenKit::ChangesOutcome::Unchanged;
    const ScreenKit::ChangesOutcome outcome = ScreenKit::AskAboutChanges(
        changed,
        {QStringLiteral("Information has changed.") + ScreenKit::kCrLf + ScreenKit::kCrLf
             + QStringLiteral("Do you want to save your changes?"),
         QStringLiteral("Information Changed")},
        [this] { return saveSchedules(); });
    if (outcome == ScreenKit::ChangesOutcome::Discarded) {
        bSelectionRestored = false;
        bTrackChanges = false;
    }
    return outcome;
}

void frmScores::oSchedules_RecordChanged()
{
    if (!bTrackChanges)
        return;
    // The callers choose a season, date or period: a failed write stops what asked, as a refused
    // save does.
    if (askToSaveScores([] { return true; }) == ScreenKit::ChangesOutcome::Kept)
        RestoreSelection();
}

void frmScores::UndoChanges()
{
    ScreenKit::BusyCursor busy;
    ScreenKit::FlagGuard quiet(bTrackChanges, false); // no prompt from the test below
    try {
        if (m_oSchedules->DataChanged()) {
            bBoardLoaded = false;
            refreshBoard();
        }
    } catch (const CorbaltError &e) {
        busy.release();
        showFailure(e);
    }
}

// ---- Web download ------------------------------------------------------------------------------

void frmScores::DownloadScores()
{
    if (!hasScoresRight()) {
        if (m_context.showAccessDenied)
            m_context.showAccessDenied(QString());
        return;
    }
    std::unique_ptr<CWebScores> web;
    try {
        web = m_context.makeWebScores ? m_context.makeWebScores() : std::make_unique<CWebScores>();
        web->SetActiveConnection(m_context.connection);
        connect(web.get(), &CWebScores::ScoresDownloadComplete, this, &frmScores::oWeb_ScoresDownloadComplete);
        connect(web.get(), &CWebScores::DownloadErrors, this, &frmScores::oWeb_DownloadErrors);
        m_oWeb = web.get();
        InputOff off(*this);
        web->SetPeriod(iPeriod);
        web->GetScores(*m_oSchedules, false);
    } catch (const CorbaltError &e) {
        m_oWeb = nullptr;
        web.reset();
        Prompts().Show(e.Description(), MsgBox::Critical, ErrorTitle(e));
        return;
    }
    m_oWeb = nullptr;
}

void frmScores::oWeb_ScoresDownloadComplete()
{
    try {
        // The board is loaded: the rows take what the download wrote, nothing is read again.
        RefreshLinesScores();
    } catch (const CorbaltError &e) {
        showFailure(e);
    }
}

void frmScores::oWeb_DownloadErrors()
{
    const QStringList errors = m_oWeb ? m_oWeb->Errors() : QStringList();
    const QString list = errors.isEmpty() ? QString() : ScreenKit::CollectionToBulletList(errors);
    const int width = m_cboData[0]->currentText().contains(QLatin1String("NCAA")) ? 8000 : 6800;
    UpdateStatusBar(QString());
    showList(QStringLiteral("Problem Downloading Scores"),
             QStringLiteral("The following issues were encountered:") + ScreenKit::kCrLf + ScreenKit::kCrLf + list, width);
}

// ---- First half to the full game ---------------------------------------------------------------

void frmScores::cmdPushToFull_Click()
{
    if (m_oSchedules->Count() == 0)
        return;
    try {
        // The first halves as this board shows them: the copy stands on them, not on the board
        // the save reads again, so that a first half another computer stored meanwhile is refused.
        const CSchedules::HalvesShown shown = m_oSchedules->FirstHalvesShown();
        if (!SaveScores())
            return;
        QStringList dates;
        if (bWeeks) {
            for (auto &game : *m_oSchedules) {
                const QString date = pushDateOf(*game);
                if (!date.isEmpty() && !dates.contains(date))
                    dates.append(date);
            }
        } else {
            const QDate date = GameDateOf(ScreenKit::DateOrWeekOf(*m_cboData[1], m_cboData[1]->currentIndex()));
            if (date.isValid())
                dates.append(date.toString(QStringLiteral("MM/dd/yyyy")));
        }
        m_oSchedules->Copy1HScoresToFull(lSeasonID, dates, shown);
        // The first halves it wrote grade their wagers, as a save of them does.
        m_saving.emplace();
        gradeWagers(1);
        m_saving.reset();
        // Choosing the full game loads it with the copied scores.
        m_cboPeriod->setCurrentIndex(m_cboPeriod->findText(QStringLiteral("Full Game")));
        if (SaveScores())
            m_cboPeriod->setCurrentIndex(m_cboPeriod->findText(QStringLiteral("1st Half")));
    } catch (const CorbaltError &e) {
        if (e.Number() == CSchedules::kScoreMoved)
            showScoresMoved(e);
        else
            Prompts().Show(e.Description(), MsgBox::Critical, QStringLiteral("Error: ") + QString::number(qint32(e.Number())));
    }
}

} // namespace Corbalt::Scores
