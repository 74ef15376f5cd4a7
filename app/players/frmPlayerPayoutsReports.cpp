// The payouts screen's reports (the wager tickets and the balance summary, hosted on the screen)
// and the mail of a player's wagers: a text file of their tickets and a message with his balance.

#include "app/players/frmPlayerPayouts.h"
#include "app/screenkit/MessageTexts.h"
#include "app/screenkit/ScopedGuards.h"
#include "app/screenkit/frmMessage.h"
#include "business/datacore/WriteGuard.h"
#include "common/Conversion.h"
#include "common/PromptService.h"
#include "common/Variant.h"
#include "controls/hyperlink/LinkOpener.h"
#include "platform/grid/DataGrid.h"
#include "reports/host/OutputFile.h"
#include "reports/host/ReportHost.h"
#include "reports/presenter/DesktopReportPresenter.h"

#include <QComboBox>
#include <QEvent>
#include <QLayout>
#include <QCoreApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSaveFile>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTableView>

#include <functional>
#include <optional>

namespace Corbalt::Players {

using ScreenKit::kCrLf;

namespace {

// These option texts are both what the box shows and what cmdRunReport_Click compares the choice
// with, so a wording change belongs here and nowhere else.
const QString kAllWagers = QStringLiteral("All wagers in grid");
const QString kHighlightedWagers = QStringLiteral("Highlighted wagers in grid");
const QString kAllPlayers = QStringLiteral("All Players");
const QString kSelectedPlayer = QStringLiteral("Selected Player");
const QString kBalanceSummary = QStringLiteral("Balance Summary");
// mailHeader puts this note into the message and cmdEmail_Click cuts it out again for the text
// file. The cut looks for the note followed by two line breaks, so the spacing in both places must
// stay the same.
const QString kAttachedNote = QStringLiteral("The attached file contains your wager information.");
const QString kRule = QString(50, QLatin1Char('='));

// Our catalogue names the ticket report in the plural.
bool isTicketReport(const QString &name)
{
    // Both spellings are accepted and the comparison is case-sensitive. Every ticket-only step
    // (the option list, the help tip, the wager check and the report parameters) hangs on this
    // test.
    return name == QLatin1String("Wager Ticket") || name == QLatin1String("Wager Tickets");
}

// A list box that tells before it opens its list.
class DropDownBox final : public QComboBox
{
public:
    DropDownBox(QWidget *parent, std::function<void()> onDropDown)
        : QComboBox(parent)
        , m_onDropDown(std::move(onDropDown))
    {
    }
    // The callback runs first, so whatever it puts on the screen is there before the list covers
    // it. It is called without a test, so the box must be built with a real function.
    void showPopup() override
    {
        m_onDropDown();
        QComboBox::showPopup();
    }

private:
    std::function<void()> m_onDropDown;
};

// Keeps the help tip just above the print options: whenever that frame moves or grows, and when
// the tip is shown or its text changes (whoever sets it).
class HelpPlacement final : public QObject
{
public:
    HelpPlacement(QObject *parent, QObject *reports, QObject *tip, std::function<void()> place)
        : QObject(parent)
        , m_reports(reports)
        , m_tip(tip)
        , m_place(std::move(place))
    {
    }
    // Returning false lets the watched widget handle its event as usual; the filter only listens.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        // The tip's own Move and Resize are left out on purpose: placing it raises them, and
        // answering them would call the placement from within itself. A changed text shows up as a
        // LayoutRequest, because the label then asks its layout for a new size.
        if ((watched == m_reports && (type == QEvent::Move || type == QEvent::Resize)) ||
            (watched == m_tip && (type == QEvent::Show || type == QEvent::LayoutRequest)))
            m_place();
        return false;
    }

private:
    // Both pointers are only compared with the sender of an event and not followed.
    QObject *m_reports; // not owned
    QObject *m_tip;     // not owned
    std::function<void()> m_place;
};

// The message that opens the mail: the player greeted, his balance between two rules.
QString mailHeader(const QString &alias, const QString &balanceCaption, const QString &balanceAmount)
{
    // With alias "Bob ", caption "Owed:" and amount "12.50" the text starts "Bob," and has "Owed:
    // $12.50" between the rules. An empty amount gives "Owed: N/A" without the dollar sign, so the
    // caller trims the amount first: a lone blank would otherwise print as "$ ".
    return alias.trimmed() + QLatin1Char(',') + kCrLf + kCrLf + kAttachedNote + kCrLf + kCrLf + kRule + kCrLf +
           QStringLiteral("Your Current Balance is") + kCrLf + balanceCaption + QLatin1Char(' ') +
           (balanceAmount.isEmpty() ? QStringLiteral("N/A") : QLatin1Char('$') + balanceAmount) + kCrLf + kRule +
           kCrLf + kCrLf;
}

void writeMailFile(const QString &file, const QString &text)
{
    // The file takes its name only once every byte is written: a failed write leaves what was there.
    QSaveFile out(file);
    // The size is checked in bytes, not characters: an accented letter takes two bytes in UTF-8,
    // so comparing with the length of the text would report a false failure.
    const QByteArray bytes = text.toUtf8();
    // The order matters, and the first step that fails ends the chain. Without commit() the
    // QSaveFile drops its temporary file when it goes out of scope. The exception reaches
    // cmdEmail_Click, which then shows the error and opens no mail.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        throw CorbaltError(75, QStringLiteral("Email"),
                           QStringLiteral("The file %1 could not be written: %2").arg(file, out.errorString()));
}

} // namespace

// The parent owns the box. The callback holds this form, so the box must not be opened once the
// form is gone.
QComboBox *frmPlayerPayouts::newReportOptionsBox(QWidget *parent)
{
    auto *box = new DropDownBox(parent, [this] { cboReportOptions_DropDown(); });
    // Wide enough for its longest option, though it is empty while the window is sized.
    QStyleOptionComboBox option;
    option.initFrom(box);
    const QSize text(box->fontMetrics().horizontalAdvance(kHighlightedWagers), box->fontMetrics().height());
    // The style adds its own frame and arrow to the bare text size, so the width suits whichever
    // style is in use. A longer option added to the constants above would have to be measured here
    // instead.
    box->setMinimumWidth(box->style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, box).width());
    return box;
}

// Call this once, after both the frame and the tip have been created; a second call would add a
// second filter and place the tip twice for each event.
void frmPlayerPayouts::watchHelpPlacement()
{
    // Owned by the tip, which goes before the frame it watches.
    auto *placement = new HelpPlacement(m_shpHelp, m_fraReports, m_shpHelp, [this] { placeHelp(); });
    m_fraReports->installEventFilter(placement);
    m_shpHelp->installEventFilter(placement);
}

// Works out the tip's height from the width of the print options and sets it above them. The
// frame's geometry is used unchanged for the tip, so both must share one parent, or at least its
// coordinates.
void frmPlayerPayouts::placeHelp()
{
    // isHidden() is asked rather than isVisible(): a tip that was shown before its window appeared
    // counts as not hidden and still gets its place.
    if (m_shpHelp->isHidden())
        return;
    const QRect reports = m_fraReports->geometry();
    const QMargins margins = m_shpHelp->layout()->contentsMargins();
    const int frame = 2 * m_shpHelp->frameWidth();
    // The text wraps at what the margins and border leave free. With a frame 400 wide, margins of
    // 6 and a border of 1, the label gets 400 - 12 - 2 = 386; if it needs 60 in height, the tip
    // becomes 60 + 12 + 2 = 74 high.
    const int height = m_lblHelp->heightForWidth(reports.width() - margins.left() - margins.right() - frame) +
                       margins.top() + margins.bottom() + frame;
    const QLayout *around = m_shpHelp->parentWidget()->layout();
    const int gap = around ? std::max(0, around->spacing()) : 0;
    // With the frame's top at 300, a gap of 6 and a height of 74 the tip starts at 220. With the
    // top at 50 the sum is -30 and is held at 0, so the tip then overlaps the frame; raise() keeps
    // its text in front.
    m_shpHelp->setGeometry(reports.left(), std::max(0, reports.top() - gap - height), reports.width(), height);
    m_shpHelp->raise();
}

void frmPlayerPayouts::showHelp(const QString &text)
{
    m_lblHelp->setText(text);
    m_lblHelp->show();
    m_shpHelp->show();
    // A tip that is already up gets no new Show event, and a LayoutRequest arrives only later
    // through the event queue. The direct call gives the new text its right height at once.
    placeHelp();
}

// The options depend on the report, so the list is rebuilt at every choice. A report that is
// neither of the two kinds gets an empty list, and cmdRunReport_Click then stops at its option
// check.
void frmPlayerPayouts::cboReport_Click()
{
    m_cboReportOptions->clear();
    const QString report = m_cboReport->currentText();
    if (isTicketReport(report))
        m_cboReportOptions->addItems({kAllWagers, kHighlightedWagers});
    else if (report == kBalanceSummary)
        m_cboReportOptions->addItems({kAllPlayers, kSelectedPlayer});
    // Filling an empty combo box selects its first entry. Going back to -1 makes the user choose,
    // which is what the option check in cmdRunReport_Click relies on.
    m_cboReportOptions->setCurrentIndex(-1);
}

void frmPlayerPayouts::cboReportOptions_DropDown()
{
    if (!isTicketReport(m_cboReport->currentText()))
        return;
    showHelp(
        QStringLiteral("Select 'All wagers in grid' to include all the wagers listed in the wager grid. ") + kCrLf +
        kCrLf +
        QStringLiteral("Select 'Highlighted wagers in grid' to inlcude specific wagers in the report for this player. ") +
        QStringLiteral("To select multiple wagers from the grid, hold down the [Ctrl] key and click to the left of each "
                       "Wager ID to include (i.e. the mouse pointer needs to be over the grey box)."));
}

bool frmPlayerPayouts::IsControlLoaded(const QString &sName) const
{
    return Reports::ControlExists(*this, sName);
}

// Both callers take an empty name as a sign to stop without writing anything.
QString frmPlayerPayouts::GetExportFileName(const QString &sFileName, const QString &sExt)
{
    Reports::OutputFileOptions options;
    options.dialog = m_context.reportDialog;
    return Reports::ChooseOutputFile(this, sFileName, sExt, options);
}

// Gives the IDs in the order of the recordset, not in the order the rows were clicked. No rows or
// no "Wager ID" field gives an empty list.
QStringList frmPlayerPayouts::WagerIDList(bool highlightedOnly) const
{
    QStringList ids;
    if (!HasWagerRows())
        return ids;
    // The rows are read where the grid shows them: its current row stays where it is.
    const Platform::Recordset &rst = m_oWager->rstData();
    int column = -1;
    for (int i = 0; i < rst.FieldCount() && column < 0; ++i) {
        if (rst.Field(i).Name().compare(QLatin1String("Wager ID"), Qt::CaseInsensitive) == 0)
            column = i;
    }
    if (column < 0)
        return ids;
    const QList<int> selected = m_grdSearch->SelectedRows();
    const int current = m_grdSearch->CurrentRow();
    for (int row = 0; row < rst.RecordCount(); ++row) {
        // The current row counts as highlighted even when it is not selected. With rows 2 and 5
        // selected and 5 current the result is rows 2 and 5; with nothing selected and 3 current
        // it is row 3.
        if (highlightedOnly && row != current && !selected.contains(row))
            continue;
        // Grid rows count from 0 and recordset positions from 1, so row 0 is read at position 1.
        ids << Variant::TrimmedText(rst.ValueAt(row + 1, column));
    }
    return ids;
}

// Checks the right, the report, the data, the option and the format in that order, and asks for a
// file last, so the user is not sent through a file dialog for a report that cannot run.
void frmPlayerPayouts::cmdRunReport_Click()
{
    if (!allowed(WriteGuard::kReportingRight)) {
        accessDenied();
        return;
    }
    if (m_cboReport->currentIndex() == -1) {
        Prompts().Show(QStringLiteral("Please select a report."), MsgBox::Exclamation, QStringLiteral("No Report Selected"));
        return;
    }
    const QString report = m_cboReport->currentText();
    const QString option = m_cboReportOptions->currentText();
    if (isTicketReport(report) && (SelectedPlayerID() == 0 || !HasWagerRows())) {
        Prompts().Show(QStringLiteral("There are no wagers to print."), MsgBox::Exclamation,
                       QStringLiteral("Nothing To Print"));
        HideHelp();
        return;
    }
    // "All Players" needs at least one player in the list; "Selected Player" needs one chosen as
    // well. With no option picked and a filled list this test passes, and the next one asks for
    // the option.
    if (report == kBalanceSummary &&
        (m_lstPlayers->count() == 0 || (option == kSelectedPlayer && SelectedPlayerID() == 0))) {
        Prompts().Show(QStringLiteral("Please select a player."), MsgBox::Exclamation, QStringLiteral("Nothing To Print"));
        HideHelp();
        return;
    }
    if (m_cboReportOptions->currentIndex() == -1) {
        Prompts().Show(QStringLiteral("Please select a report option."), MsgBox::Exclamation,
                       QStringLiteral("No Report Option"));
        return;
    }
    if (m_cboReportOutput->currentIndex() == -1) {
        Prompts().Show(QStringLiteral("Please select a report output format."), MsgBox::Exclamation,
                       QStringLiteral("No Report Output Format"));
        return;
    }
    const bool workbook = m_cboReportOutput->currentText() == QLatin1String("Excel");
    const QString file = GetExportFileName(Reports::SafeFileName(report) + (workbook ? QStringLiteral(".xlsx")
                                                                                      : QStringLiteral(".txt")),
                                           workbook ? QStringLiteral("xls") : QStringLiteral("txt"));
    if (file.isEmpty())
        return;

    // Held in an optional so that the busy cursor can be taken away early, before a message box
    // that waits for the user.
    std::optional<ScreenKit::BusyCursor> busy(std::in_place);
    showHelp(QStringLiteral("Generating Report. Please Wait..."));
    // The report runs on this thread, so without this call the waiting text might not be painted
    // until the run is over.
    QCoreApplication::processEvents();
    try {
        // The combo box counts from 0 and the collection from 1: the first report, index 0, is
        // Item(1). The two must therefore be filled in the same order.
        const QString identifier = m_colReportObjects.Item(qsizetype(m_cboReport->currentIndex() + 1));
        // The registry makes the control; an earlier run's control of that name goes first.
        Reports::ReportControl &control = Reports::AddReportControl(*this, identifier).Control();
        if (m_context.reportPresenter)
            control.SetPresenter(m_context.reportPresenter);
        const qint32 playerID = SelectedPlayerID();
        if (isTicketReport(report)) {
            control.SetParameter(0, QStringLiteral("Player"));
            control.SetParameter(1, playerID);
            control.SetParameter(3, QStringLiteral(","));
            control.SetParameter(4, QStringLiteral(","));
            m_grdSearch->view()->setFocus();
            // The IDs travel as one text, such as "101,102,105". The option decides between the
            // whole grid and the highlighted rows.
            control.SetParameter(7, WagerIDList(option == kHighlightedWagers).join(QLatin1Char(',')));
        } else if (report == kBalanceSummary) {
            control.SetParameter(0, QStringLiteral("Player"));
            control.SetParameter(2, QString());
            control.SetParameter(3, QString());
            control.SetParameter(1, option == kSelectedPlayer ? QVariant(playerID) : QVariant(QString()));
        }
        control.SetOutputFormat(workbook ? QStringLiteral("EXCEL") : QStringLiteral("TEXT"));
        control.SetReportName(report);
        control.SetFileName(file);
        control.SetActiveConnection(m_context.connection);
        // Parameters, format, names and connection all have to be set before this call.
        control.RunReport(2);
        // A run can fail in two ways: it returns with entries in its error list, handled here, or
        // it throws, handled below. Both take down the cursor and the tip before they show their
        // message.
        const QString errors = control.ErrorListCount() > 0 ? Reports::ErrorListMessage(control) : QString();
        if (!errors.trimmed().isEmpty()) {
            busy.reset();
            HideHelp();
            Prompts().Show(errors, MsgBox::Exclamation, QStringLiteral("Error Processing Report"));
        }
    } catch (const CorbaltError &e) {
        busy.reset();
        HideHelp();
        Prompts().Show(e.Description(), MsgBox::Critical,
                       QStringLiteral("Error Processing Report - ") + QString::number(static_cast<qint32>(e.Number())));
        return;
    }
    HideHelp();
}

// Reads the player, asks for a file, collects the highlighted tickets, writes them and then opens
// the mail program. A failed write throws and skips the mail, so no message speaks of a file that
// was not written.
void frmPlayerPayouts::cmdEmail_Click()
{
    const qint32 playerID = SelectedPlayerID();
    if (playerID == 0 || !HasWagerRows()) {
        Prompts().Show(QStringLiteral("There are no wagers to email."), MsgBox::Exclamation,
                       QStringLiteral("Nothing To Email"));
        HideHelp();
        return;
    }
    try {
        m_oPlayer->GetPlayers(playerID);
        const Platform::Recordset &player = m_oPlayer->rstData();
        const bool found = player.IsOpen() && !player.IsEOF();
        // When the player's record is not found, the alias comes from the list on the screen and
        // the address stays empty, so the mail opens without a recipient.
        const QString alias = found ? Variant::Text(player.Value(QStringLiteral("Alias"))) : SelectedAlias();
        const QString address = found ? Variant::TrimmedText(player.Value(QStringLiteral("Email"))) : QString();

        const QString file = GetExportFileName(Reports::SafeFileName(alias + QStringLiteral(" Wagers")) +
                                                   QStringLiteral(".txt"),
                                               QStringLiteral("txt"));
        if (file.isEmpty())
            return;

        m_grdSearch->view()->setFocus();
        QString wagerText;
        {
            // The block ends the busy cursor before the mail program opens or a message box
            // appears.
            ScreenKit::BusyCursor busy;
            CWagers wagers;
            wagers.SetActiveConnection(m_context.connection);
            for (const QString &id : WagerIDList(true)) {
                QString ticket;
                wagers.ResultInfo(static_cast<qint32>(Conv::Val(id)), &ticket);
                // The ticket's rules are drawn with macrons, which a mail program shows as noise.
                ticket.remove(QChar(0x00AF));
                wagerText += ticket + kRule + kCrLf;
            }
        }
        // The mail gets this header alone; the tickets go into the file, which starts with the
        // same header less the note about an attachment.
        const QString header = mailHeader(alias, m_lblAmtOwed->text(), m_txtAmtOwed->text().trimmed());
        QString content = header;
        content.remove(kAttachedNote + kCrLf + kCrLf);
        writeMailFile(file, content + wagerText + kCrLf);

        // The link is encoded whole: an alias or address with "&", "#", "%" or "+" stays text.
        const QString link = ScreenKit::MailtoLink(address, QStringLiteral("Wager Information"), QString(), header);
        if (!Controls::OpenLink(link))
            Prompts().Show(QStringLiteral("Unable to run your email program"), MsgBox::OKCancel | MsgBox::Exclamation,
                           QStringLiteral("Email"));
    } catch (const CorbaltError &e) {
        showError(e);
        return;
    }
    m_cmdExit->setFocus();
}

} // namespace Corbalt::Players
