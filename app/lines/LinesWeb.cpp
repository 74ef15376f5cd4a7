// The lines screen's Import and Web commands: the schedule import dialog with its download offer,
// and the lines download into the loaded records.

#include "app/lines/frmLinesOdds.h"
#include "app/reference/frmImport.h"
#include "app/screenkit/BoardPaging.h"
#include "app/screenkit/MessageTexts.h"
#include "app/screenkit/ScopedGuards.h"
#include "app/screenkit/frmMessage.h"
#include "business/datacore/CCorbalt.h"
#include "business/weblines/CWebLines.h"
#include "common/Clock.h"
#include "common/CorbaltError.h"
#include "common/PromptService.h"

#include <QComboBox>
#include <QToolButton>

namespace Corbalt::Lines {

// Runs the schedule import dialog and, when it added games, brings the screen to them: the date
// list is refilled, the imported date or week is chosen and its page loaded, and the lines
// download is offered. Without rights, with GiveUpChanges returning false or with no games added,
// the date list is not touched.
void frmLinesOdds::ImportSchedule()
{
    if (!mayModify()) {
        accessDenied();
        return;
    }
    bCheckChanges = true;
    if (!GiveUpChanges())
        return;
    try {
        Reference::frmImport dialog(m_context.connection, this);
        dialog.MultipleDownloads = false;
        dialog.SeasonID = lSeasonID;
        dialog.SelectSeason(m_cboData[0]->currentText());
        if (m_context.importSetUp)
            m_context.importSetUp(dialog);
        if (dialog.SetupForm())
            runDialog(dialog);
        if (!dialog.GamesAdded)
            return;
        {
            // The list changes under the loading flag here and again at the choice below; the page
            // is then loaded by the explicit cboData_Click(1).
            ScreenKit::FlagGuard loading(Loading());
            CCorbalt data;
            data.SetActiveConnection(m_context.connection);
            Platform::Recordset dates = data.GetData(GetDataType::GameDates, nullptr, QVariant(lSeasonID));
            ScreenKit::FillDateList(*m_cboData[1], dates);
        }
        const QString imported = bWeeks ? dialog.GameWeek : dialog.GameDate.toString(QStringLiteral("MM/dd/yyyy"));
        const int entry = ScreenKit::FindDateOrWeek(*m_cboData[1], imported);
        // A negative entry means the imported date or week is not in the list: the page is not
        // switched, yet the download can still be offered.
        if (entry >= 0) {
            {
                ScreenKit::FlagGuard loading(Loading());
                m_cboData[1]->setCurrentIndex(entry);
            }
            cboData_Click(1);
        }
        // The question appears just when the Web button is enabled; Yes downloads the lines
        // without vigs.
        if (m_tools.value(QStringLiteral("Web"))->isEnabled()
            && Prompts().Show(QStringLiteral("Do you want to download the lines for the games imported?"),
                              MsgBox::YesNo | MsgBox::Question, QStringLiteral("Download Lines"))
                == MsgBox::Yes)
            DownloadWebLines();
    } catch (const CorbaltError &e) {
        ShowError(e);
    }
}

void frmLinesOdds::DownloadWebLines() { downloadLines(false); }

void frmLinesOdds::DownloadWebLinesAndVig() { downloadLines(true); }

// Downloads into the loaded records for the current period, with or without vigs. m_oWeb is set
// for the length of this call and is a member so that oWeb_DownloadErrors can read its errors
// while GetLines runs.
void frmLinesOdds::downloadLines(bool vigs)
{
    if (!mayModify()) {
        accessDenied();
        return;
    }
    // The download's events arrive while GetLines runs; the disabled screen takes no input
    // meanwhile, and is enabled again on every way out.
    struct Reenable
    {
        frmLinesOdds &form;
        // The download object goes first, while the screen still refuses input. Enabling comes
        // before the focus, which a disabled widget cannot take.
        ~Reenable()
        {
            form.m_oWeb.reset();
            form.setEnabled(true);
            form.activateWindow();
            form.setFocus();
        }
    };
    try {
        // Stands inside the try, so the screen is enabled again before the catch shows its
        // message.
        Reenable reenable{*this};
        m_oWeb = std::make_unique<CWebLines>();
        connect(m_oWeb.get(), &CWebLines::LinesDownloadComplete, this, &frmLinesOdds::oWeb_LinesDownloadComplete);
        connect(m_oWeb.get(), &CWebLines::DownloadErrors, this, &frmLinesOdds::oWeb_DownloadErrors);
        m_oWeb->SetActiveConnection(m_context.connection);
        m_oWeb->SetDownloadVigs(vigs);
        setEnabled(false);
        // Games of a later day never start before the download: they are never made inactive. A
        // week follows the setting, whatever its name.
        const QDate chosen = QDate::fromString(ScreenKit::DateOrWeekOf(*m_cboData[1], m_cboData[1]->currentIndex()),
                                               QStringLiteral("MM/dd/yyyy"));
        // With today the 13th, a choice of the 14th is later and overrides the setting; the 13th
        // itself, or a text that is no date, leaves it to bInactivateGames.
        const bool later = !bWeeks && chosen.isValid() && chosen > Clock::Now().date();
        const bool autoInactive = later ? false : bInactivateGames;
        // The outcome reaches the screen through the two events.
        if (m_context.getLines)
            m_context.getLines(*m_oWeb, *m_oLinesOdds, iPeriod, autoInactive, false);
        else
            m_oWeb->GetLines(*m_oLinesOdds, iPeriod, autoInactive, false);
    } catch (const CorbaltError &e) {
        Prompts().Show(e.Description(), MsgBox::Critical, ErrorTitle(e));
    }
}

// Fills the page from the downloaded records. Errors are caught here because an exception must not
// leave a slot through Qt's signal code.
void frmLinesOdds::oWeb_LinesDownloadComplete()
{
    try {
        FillLinesPage();
    } catch (const CorbaltError &e) {
        Prompts().Show(QStringLiteral("The following error has occurred:") + ScreenKit::kCrLf + ScreenKit::kCrLf
                           + e.Description(),
                       MsgBox::Critical, ErrorTitle(e));
    }
}

void frmLinesOdds::oWeb_DownloadErrors()
{
    // Without a download object the message goes out with an empty list.
    const QStringList errors = m_oWeb ? m_oWeb->Errors() : QStringList();
    const QString list = errors.isEmpty() ? QString() : ScreenKit::CollectionToBulletList(errors) + QStringLiteral("\r\n");
    const int width = m_cboData[0]->currentText().contains(QLatin1String("NCAA"), Qt::CaseInsensitive) ? 8000 : 6800;
    // The prompt and the busy state are ended before the message appears, so they do not linger
    // behind it.
    ShowStatusPrompt(QString());
    endBusy();
    showProblems(QStringLiteral("Problem Downloading Lines"),
                 QStringLiteral("The following issues were encountered:") + ScreenKit::kCrLf + ScreenKit::kCrLf + list, width);
}

} // namespace Corbalt::Lines
