// The lines screen's Schedule shortcut and the entries of its Off popup: lines taken off the board
// and games in progress made inactive, in the loaded records only until Save.

#include "app/lines/frmLinesOdds.h"
#include "app/reference/frmSchedule.h"
#include "app/screenkit/BoardPaging.h"
#include "app/screenkit/MessageTexts.h"
#include "business/datacore/CField.h"
#include "business/datacore/WriteGuard.h"
#include "business/games/CLineOdd.h"
#include "business/games/CSchedule.h"
#include "common/Clock.h"
#include "common/Conversion.h"
#include "common/CorbaltError.h"
#include "common/PromptService.h"
#include "common/Variant.h"
#include "platform/grid/DataGrid.h"

#include <QComboBox>
#include <QEventLoop>
#include <QTimeZone>

namespace Corbalt::Lines {

namespace {

// The text setLinesOff stores in a field it takes off, in place of the field's value.
const QString kOff = QStringLiteral("OFF");

// Minutes of the day, as the hours.minutes numbers of the rule compare.
int minuteOfDay(const QTime &time) { return time.hour() * 60 + time.minute(); }

} // namespace

// Decides whether a game has started by now, read as Eastern time. A game of an earlier date
// counts as in progress whatever its period; one of today does so for period 0 or 1, from the
// minute after its start. With a start of 13:05 (minute 785), 13:05 still gives false and 13:06
// (minute 786) gives true.
bool GameInProgress(const QString &gameDate, const QString &gameTime, qint16 period, const QDateTime &now)
{
    QString time = gameTime.trimmed().toUpper();
    // A time without the ET ending answers false before anything is parsed, so an empty time does
    // not reach the type mismatch error below.
    if (!time.endsWith(QLatin1String("ET")))
        return false;
    time.remove(QLatin1String("ET"));
    const QDate date = GameDateOf(gameDate.trimmed());
    const QTime start = GameTimeOf(time.trimmed());
    if (!date.isValid() || !start.isValid())
        throw CorbaltError(13, QStringLiteral("Game In Progress"),
                           QStringLiteral("Type mismatch: \"%1 %2\" is not a game's date and time.")
                               .arg(gameDate.trimmed(), gameTime.trimmed()));
    // Where the system has no data for this zone, now is compared as it stands, by its own clock.
    const QTimeZone eastern("America/New_York");
    const QDateTime nowEastern = eastern.isValid() ? now.toTimeZone(eastern) : now;
    if (date < nowEastern.date())
        return true;
    return date == nowEastern.date() && (period == 0 || period == 1)
        && minuteOfDay(nowEastern.time()) > minuteOfDay(start);
}

// Shows the schedule window, placed on the season and the date or week chosen here, and waits
// until it closes. The date list's click handler then runs, so that the page can take up what was
// changed there. Missing rights, a GiveUpChanges that returns false or an error while preparing
// the window end the method before anything is shown.
void frmLinesOdds::OpenSchedule()
{
    if (m_context.permissions && !m_context.permissions(WriteGuard::kMaintenanceRights)) {
        accessDenied();
        return;
    }
    bCheckChanges = true;
    if (!GiveUpChanges())
        return;
    // Declared outside the try because the window is shown after it; on the early return from the
    // catch the pointer frees it.
    std::unique_ptr<Reference::frmSchedule> schedule;
    try {
        // A window from makeSchedule is used as it comes; one built here gets its Form_Load call
        // first.
        schedule = m_context.makeSchedule ? m_context.makeSchedule() : nullptr;
        if (!schedule) {
            schedule = std::make_unique<Reference::frmSchedule>(m_context.connection);
            schedule->Form_Load();
        }
        schedule->bFromLinesOddsScreen = true;
        if (m_cboData[0]->currentIndex() >= 0 && lSeasonID != 0) {
            // Positioned by the season's key and the chosen date or week, never by names.
            schedule->bDisableGridUpdate = true;
            if (schedule->ShowSeason(lSeasonID)) {
                schedule->LoadSchedulesGrid(lSeasonID);
                const QString choice = ScreenKit::DateOrWeekOf(*m_cboData[1], m_cboData[1]->currentIndex());
                const QDate day = QDate::fromString(choice, QStringLiteral("MM/dd/yyyy"));
                Platform::Recordset &games = schedule->oSchedules().rstData();
                if (!choice.isEmpty() && games.IsOpen() && games.RecordCount() > 0) {
                    int position = 0;
                    int found = 0;
                    // Walks to the first game of the chosen date or week, counting from 1 because
                    // the position serves as the grid's bookmark: a match on the third record
                    // gives SetBookmark(3). Without a match found stays 0 and no bookmark is set.
                    for (games.MoveFirst(); !games.IsEOF() && found == 0; games.MoveNext()) {
                        ++position;
                        const bool match = bWeeks
                            ? Variant::TrimmedText(games.Field(QStringLiteral("Week")).Value()) == choice
                            : GameDateOf(Variant::TrimmedText(games.Field(QStringLiteral("Game Date")).Value())) == day;
                        if (match)
                            found = position;
                    }
                    if (found > 0)
                        schedule->grdSchedule()->SetBookmark(found);
                }
            }
        }
    } catch (const CorbaltError &e) {
        Prompts().Show(QStringLiteral("An error occurred displaying schedule.") + ScreenKit::kCrLf + ScreenKit::kCrLf
                           + e.Description(),
                       MsgBox::Critical, QStringLiteral("Error: ") + QString::number(static_cast<qint32>(e.Number())));
        return;
    }
    if (m_context.runWindow) {
        m_context.runWindow(*schedule);
    } else {
        // The local event loop holds the method here until the window emits Closed, so the window
        // is not destroyed while it is in use.
        QEventLoop closed;
        connect(schedule.get(), &Reference::frmSchedule::Closed, &closed, &QEventLoop::quit);
        schedule->setWindowModality(Qt::ApplicationModal);
        schedule->show();
        closed.exec();
    }
    schedule->bFromLinesOddsScreen = false;
    schedule->bDisableGridUpdate = false;
    schedule.reset();
    if (!m_cboData[1]->currentText().isEmpty())
        cboData_Click(1);
}

void frmLinesOdds::offFailed(const CorbaltError &e)
{
    Prompts().Show(e.Description(), MsgBox::Critical,
                   QStringLiteral("Error: ") + QString::number(static_cast<qint32>(e.Number())));
}

// Writes the off mark into the named fields of the loaded lines, or just of those whose game is in
// progress, then refills the page. Callers need m_oLinesOdds to be loaded.
void frmLinesOdds::setLinesOff(const QStringList &fields, bool inProgressOnly)
{
    try {
        // Read once, so that the whole walk measures its games against the same moment.
        const QDateTime now = Clock::Now();
        for (int i = 1; i <= m_oLinesOdds->Count(); ++i) {
            CLineOdd *line = m_oLinesOdds->Item(QVariant(i));
            if (!line)
                continue;
            CFields &columns = line->Fields();
            if (inProgressOnly) {
                const CField *date = columns.Item(QStringLiteral("GameDate"));
                // A record without a GameTime field passes an empty text, which is not an ET time,
                // so its line is left as it is.
                const CField *time = columns.Item(QStringLiteral("GameTime"));
                if (!GameInProgress(GameDateText(date), time ? Variant::Text(time->Value()) : QString(), iPeriod, now))
                    continue;
            }
            // A name the record has no field for is passed over. Inactive is a flag and takes 1;
            // the other names take the OFF text.
            for (const QString &name : fields) {
                if (CField *field = columns.Item(name))
                    field->SetValue(name == QLatin1String("Inactive") ? QVariant(1) : QVariant(kOff));
            }
        }
    } catch (const CorbaltError &e) {
        // The lines changed before the failure stay changed; the page is not redisplayed.
        offFailed(e);
        return;
    }
    refillPage();
}

// Takes the money lines off for the loaded games, started or not; the tie's goes with the other
// two when bAllowTies is set.
void frmLinesOdds::mnuMoneyLineOff_Click()
{
    QStringList fields{QStringLiteral("MoneyLineAway"), QStringLiteral("MoneyLineHome")};
    if (bAllowTies)
        fields << QStringLiteral("MoneyLineTie");
    setLinesOff(fields, false);
}

void frmLinesOdds::mnuLineOff_Click() { setLinesOff({QStringLiteral("Line")}, false); }

void frmLinesOdds::mnuOverUnderOff_Click() { setLinesOff({QStringLiteral("OverUnder")}, false); }

// Takes off the same fields as the single entries do, but for games in progress. The entries'
// visibility is the source, so it must match the current season when this runs. With none of the
// three visible the list is empty: no field changes, though the games are still tested.
void frmLinesOdds::mnuInProgressOff_Click()
{
    // The fields of the entries the Off popup offers for the season's bet style.
    QStringList fields;
    if (m_popupEntries.value(QStringLiteral("mnuMoneyLineOff"))->isVisible()) {
        fields << QStringLiteral("MoneyLineAway") << QStringLiteral("MoneyLineHome");
        if (bAllowTies)
            fields << QStringLiteral("MoneyLineTie");
    }
    if (m_popupEntries.value(QStringLiteral("mnuLineOff"))->isVisible())
        fields << QStringLiteral("Line");
    if (m_popupEntries.value(QStringLiteral("mnuOverUnderOff"))->isVisible())
        fields << QStringLiteral("OverUnder");
    setLinesOff(fields, true);
}

// Marks started games inactive through the same walk; their line values stay as they are.
void frmLinesOdds::mnuInactivateInProgress_Click() { setLinesOff({QStringLiteral("Inactive")}, true); }

} // namespace Corbalt::Lines
