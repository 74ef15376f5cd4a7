/*
 * Runs the web import of a season's schedule with one download object used twice over: first for
 * the dates on offer, then for the games of the picked date. SetupForm and cmdImport_Click between
 * them set its season, mode, date and week, and its DownloadComplete signal brings the answer to a
 * handler that tells the two phases apart by the mode. What is fetched goes by SeasonID, which has
 * to be set before SetupForm, and not by the season list. The outcome leaves through GamesAdded,
 * set by the handler, and through GameDate and GameWeek, filled as the dialog closes.
 */
#include "app/reference/frmImport.h"

#include "app/screenkit/MessageTexts.h"
#include "app/screenkit/RecordScreen.h"
#include "app/screenkit/ScopedGuards.h"
#include "app/screenkit/WindowSize.h"
#include "app/screenkit/frmMessage.h"
#include "business/datacore/CCorbalt.h"
#include "business/reference/CSeason.h"
#include "business/webscores/CWebSchedule.h"
#include "common/PromptService.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace Corbalt::Reference {

using ScreenKit::kCrLf;

namespace {

constexpr int kStyleInformation = 64;
constexpr int kStyleExclamation = 48;

// Title of an error message, made from the error's source and number: source CSeason and number 5
// give "CSeason (Error: 5)".
QString errorTitle(const CorbaltError &e)
{
    return e.Source() + QStringLiteral(" (Error: ") + QString::number(e.Number()) + QLatin1Char(')');
}

} // namespace

frmImport::frmImport(const Platform::Connection &connection, QWidget *parent)
    : QDialog(parent)
    , m_connection(connection)
    , m_web(std::make_unique<CWebSchedule>())
{
    setObjectName(QStringLiteral("frmImport"));
    setWindowTitle(QStringLiteral("Import Schedule From Web"));
    m_web->SetActiveConnection(connection);
    // Wired before a download can start, because the handler is what fills the date list.
    // SetupForm counts that list right after runDownload returns, so the signal has to be raised
    // before the download gives control back.
    connect(m_web.get(), &CWebSchedule::DownloadComplete, this, &frmImport::DownloadComplete);
    m_download = [](CWebSchedule &web) { web.GetSchedule(false); };
    m_showMessage = [this](const QString &caption, const QString &text, int style) {
        ScreenKit::frmMessage &window = ScreenKit::frmMessage::Shared();
        // The texts come from the web: shown as they are, never as markup.
        window.SetText(text);
        window.SetCaption(caption);
        window.SetMessageStyle(style);
        window.SetFormWidth(7800);
        // Takes one override cursor off before the window waits for the user, so that a busy
        // cursor set for the download does not lie over it.
        QApplication::restoreOverrideCursor();
        window.ShowMessage();
        (void)this;
    };

    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Season:"), this), 0, 0);
    m_cboSeason = new QComboBox(this);
    m_cboSeason->setObjectName(QStringLiteral("cboSeason"));
    grid->addWidget(m_cboSeason, 0, 1, 1, 2);
    auto *dateLabel = new QLabel(QStringLiteral("Game Date:"), this);
    dateLabel->setObjectName(QStringLiteral("lblGameDate"));
    grid->addWidget(dateLabel, 1, 0);
    m_cboGameDate = new QComboBox(this);
    m_cboGameDate->setObjectName(QStringLiteral("cboGameDate"));
    grid->addWidget(m_cboGameDate, 1, 1, 1, 2);
    m_lblWeek = new QLabel(QStringLiteral("Week:"), this);
    m_lblWeek->setObjectName(QStringLiteral("lblWeek"));
    grid->addWidget(m_lblWeek, 2, 0);
    m_cboWeek = new QComboBox(this);
    m_cboWeek->setObjectName(QStringLiteral("cboWeek"));
    grid->addWidget(m_cboWeek, 2, 1);
    m_lblWeekMsg = new QLabel(
        QStringLiteral("Note: The games imported for the specified date will apply to the week selected."), this);
    m_lblWeekMsg->setObjectName(QStringLiteral("lblWeekMsg"));
    m_lblWeekMsg->setWordWrap(true);
    grid->addWidget(m_lblWeekMsg, 3, 1, 1, 2);
    grid->setColumnStretch(2, 1);
    const int listWidth = fontMetrics().horizontalAdvance(QStringLiteral("September 30, 2026")) + 40;
    m_cboGameDate->setMinimumWidth(std::max(listWidth, fontMetrics().horizontalAdvance(QStringLiteral("2026 NCAA Basketball")) + 40));
    m_lblWeekMsg->setMinimumWidth(m_cboGameDate->minimumWidth());
    layout->addLayout(grid);
    auto *rule = new QFrame(this);
    rule->setObjectName(QStringLiteral("Line1"));
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    layout->addWidget(rule);
    auto *buttons = new QHBoxLayout;
    buttons->addSpacing(dateLabel->sizeHint().width() + grid->horizontalSpacing());
    m_cmdImport = new QPushButton(QStringLiteral("&Import"), this);
    m_cmdImport->setObjectName(QStringLiteral("cmdImport"));
    m_cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addWidget(m_cmdImport);
    buttons->addWidget(m_cmdCancel);
    buttons->addStretch();
    layout->addLayout(buttons);
    m_cmdImport->setDefault(true);
    connect(m_cmdImport, &QPushButton::clicked, this, &frmImport::cmdImport_Click);
    connect(m_cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Every season, active first, as "<Year> <Sport>" with its key.
    try {
        // A failed read is passed over: the dialog is still built, with whatever the list holds by
        // then, because the import goes by SeasonID.
        CSeason season;
        season.SetActiveConnection(connection);
        ScreenKit::ComboListBox box(*m_cboSeason);
        season.GetSeasons(0, &box);
    } catch (const CorbaltError &) {
    }
    m_cboSeason->setCurrentIndex(-1);
    m_cmdImport->setFocus();
}

// Defined here because the header knows CWebSchedule by name alone, and deleting m_web needs the
// whole class.
frmImport::~frmImport() = default;

// The text has to match an entry exactly, case included. An unknown text gives index -1: the list
// goes blank and is locked all the same.
void frmImport::SelectSeason(const QString &seasonText)
{
    m_cboSeason->setCurrentIndex(m_cboSeason->findText(seasonText));
    m_cboSeason->setEnabled(false);
}

// Blanks around the text are cut first, so " July 04, 2026 " gives 4 July 2026; an empty entry
// gives an invalid date.
QDate frmImport::OfferedDate(const QString &text)
{
    return QLocale::c().toDate(text.trimmed(), QStringLiteral("MMMM dd, yyyy"));
}

QString frmImport::Block(const QString &heading, const QStringList &items)
{
    return heading + kCrLf + QString(31, QChar(0x00AF)) + kCrLf + ScreenKit::CollectionToBulletList(items) + kCrLf;
}

void frmImport::runDownload()
{
    if (m_download)
        m_download(*m_web);
}

// Needs SeasonID. The download fills the date list through DownloadComplete; false, with no date
// on offer or after an error, tells the opener not to show the dialog.
bool frmImport::SetupForm()
{
    try {
        m_web->SetSeasonID(SeasonID);
        m_web->SetDownloadWhat(DownloadType::AvailableGameDates);
        m_web->SetArchive(false);
        runDownload();
        CSeason season;
        season.SetActiveConnection(m_connection);
        m_weekMode = season.Weeks(SeasonID);
        m_lblWeek->setVisible(m_weekMode);
        m_cboWeek->setVisible(m_weekMode);
        m_lblWeekMsg->setVisible(m_weekMode);
        m_cboWeek->clear();
        if (m_weekMode) {
            CCorbalt corbalt;
            corbalt.SetActiveConnection(m_connection);
            ScreenKit::ComboListBox box(*m_cboWeek);
            corbalt.GetData(GetDataType::Week, &box, QVariant(), false);
            m_cboWeek->setCurrentIndex(-1);
        }
        // Sized after the week row has been shown or hidden, since that row and its note take the
        // extra height: 3000 instead of 1980.
        ScreenKit::SizeFromLayout(*this, m_weekMode ? QSize(4200, 3000) : QSize(4200, 1980));
        if (m_cboGameDate->count() == 0)
            return false;
        // Today is looked up in the form the entries have, 5 January 2027 as "January 05, 2027";
        // if it is not on offer the first entry is chosen.
        const int today =
            m_cboGameDate->findText(QLocale::c().toString(QDate::currentDate(), QStringLiteral("MMMM dd, yyyy")));
        m_cboGameDate->setCurrentIndex(today >= 0 ? today : 0);
        return true;
    } catch (const CorbaltError &) {
        return false;
    }
}

void frmImport::cmdImport_Click()
{
    try {
        if (m_weekMode) {
            if (m_cboWeek->currentText().isEmpty()) {
                Prompts().Show(QStringLiteral("A Week is required."), MsgBox::Exclamation, QStringLiteral("Week Required"));
                return;
            }
            m_web->SetWeek(m_cboWeek->currentText());
        } else {
            m_web->SetWeek(QString());
        }
        m_web->SetGameDate(OfferedDate(m_cboGameDate->currentText()));
        QApplication::processEvents();
        // The mode has to change before the download runs: under AvailableGameDates, left from
        // SetupForm, the handler would take the answer for a list of dates and clear the combo.
        m_web->SetDownloadWhat(DownloadType::Schedule);
        // The entry's data is 1 where the date came marked "|C" and 0 otherwise; the archive is
        // asked for with the entries at 0.
        m_web->SetArchive(m_cboGameDate->currentData().toInt() == 0);
        runDownload();
        QApplication::processEvents();
        // Closes whatever the result was, since no other date is left or the opener wants a single
        // import; accept also leads to done, which records date and week.
        if (m_cboGameDate->count() == 1 || !MultipleDownloads) {
            accept();
            return;
        }
        // The dialog stays for the next date; the opener shows what was added.
        if (m_onImported)
            m_onImported();
    } catch (const CorbaltError &e) {
        QApplication::restoreOverrideCursor();
        Prompts().Show(e.Description(), MsgBox::Critical, errorTitle(e));
    }
}

void frmImport::DownloadComplete(WebScheduleResultType result)
{
    QApplication::processEvents();
    // Errors are shown here rather than let out, since Qt does not support exceptions thrown
    // through a signal.
    try {
        if (m_web->DownloadWhat() == DownloadType::AvailableGameDates) {
            m_cboGameDate->clear();
            if (result == WebScheduleResultType::NoGameDatesToDownload) {
                Prompts().Show(QStringLiteral("No games available for import."), MsgBox::Exclamation,
                               QStringLiteral("No Games Scheduled"));
                m_cmdImport->setEnabled(false);
                return;
            }
            if (result == WebScheduleResultType::GamesDatesFoundNoErrors ||
                result == WebScheduleResultType::GamesDatesFoundWithErrors) {
                for (const QString &entry : m_web->GameDates()) {
                    // "January 05, 2027|C" is listed as "January 05, 2027" with data 1; a "|A"
                    // entry loses its mark and gets 0. cmdImport_Click chooses the archive by that
                    // data.
                    if (entry.endsWith(QLatin1String("|C")))
                        m_cboGameDate->addItem(entry.left(entry.size() - 2), 1);
                    else
                        m_cboGameDate->addItem(QString(entry).remove(QStringLiteral("|A")), 0);
                }
            }
            // Dates found with errors can still be imported; a result of another kind leaves the
            // list empty and the button off.
            m_cmdImport->setEnabled(m_cboGameDate->count() > 0);
            return;
        }
        const QString date = m_cboGameDate->currentText();
        switch (result) {
        case WebScheduleResultType::ScheduleUpToDate:
            Prompts().Show(QStringLiteral("The ") + date + QStringLiteral(" schedule is up-to-date.") + kCrLf + kCrLf +
                               QStringLiteral("No games were added."),
                           MsgBox::Information, QStringLiteral("Schedule Up-To-Date"));
            break;
        case WebScheduleResultType::NoGamesToDownload:
            Prompts().Show(QStringLiteral("No games scheduled for ") + date, MsgBox::Information,
                           QStringLiteral("No Games Scheduled"));
            break;
        case WebScheduleResultType::GamesAddedNoErrors:
        case WebScheduleResultType::GamesAddedWithErrors:
        case WebScheduleResultType::NoGamesAddedWithErrors: {
            QString text;
            if (result != WebScheduleResultType::NoGamesAddedWithErrors) {
                text += Block(QStringLiteral("The following games have been added:"), m_web->GamesAdded());
                // Stays true once set, so the opener still learns of these games when a later date
                // adds none.
                GamesAdded = true;
            }
            if (result != WebScheduleResultType::GamesAddedNoErrors)
                text += Block(QStringLiteral("The following issues were encountered:"), m_web->Errors());
            const QString caption = result == WebScheduleResultType::GamesAddedNoErrors
                                        ? QStringLiteral("Games Successfully Added To Schedule")
                                    : result == WebScheduleResultType::GamesAddedWithErrors
                                        ? QStringLiteral("Games Added To Schedule, But Errors Were Encountered")
                                        : QStringLiteral("Problem Downloading Schedule");
            if (m_showMessage)
                m_showMessage(caption, text,
                              result == WebScheduleResultType::GamesAddedNoErrors ? kStyleInformation : kStyleExclamation);
            break;
        }
        default:
            break;
        }
    } catch (const CorbaltError &e) {
        Prompts().Show(QStringLiteral("The following error has occurred:") + kCrLf + kCrLf + e.Description(),
                       MsgBox::Critical, errorTitle(e));
    }
}

// accept and reject both end here, so date and week are kept on Cancel as well. An empty date list
// leaves GameDate as it was, and GameWeek is filled for a season by weeks alone.
void frmImport::done(int result)
{
    if (!m_cboGameDate->currentText().trimmed().isEmpty())
        GameDate = OfferedDate(m_cboGameDate->currentText());
    if (m_weekMode)
        GameWeek = m_cboWeek->currentText();
    QDialog::done(result);
}

} // namespace Corbalt::Reference
