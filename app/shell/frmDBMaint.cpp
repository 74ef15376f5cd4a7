/*
 * Lets the user back up the database, restore it from a restore point or delete one, all in a
 * single dialog. The radio buttons choose the action, optAction_Click shows the matching fields,
 * and the run button carries out whatever is chosen at that moment. The file work itself lies in
 * the service; the dialog collects input, asks the questions and reports the outcome. The list
 * widget and m_points are kept row for row in step, since a selected row is looked up by its
 * number. A restore also fills the backup fields, because it describes its automatic restore point
 * through them.
 */
#include "app/shell/frmDBMaint.h"

#include "app/screenkit/MessageTexts.h"
#include "app/screenkit/ScopedGuards.h"
#include "app/screenkit/WindowSize.h"
#include "app/shell/Application.h"
#include "app/shell/DbMaintenanceApplication.h"
#include "common/Clock.h"
#include "common/PromptService.h"

#include <QApplication>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace Corbalt::Shell {

using Backup::kNoDatabaseFiles;
using Backup::kRestorePointNotFound;
using Backup::RestorePoint;
using ScreenKit::BusyCursor;
using ScreenKit::kCrLf;
namespace RestorePointNames = Backup::RestorePointNames;

namespace {

const QString kTitle = QStringLiteral("Corbalt");
const QString kNotSelected = QStringLiteral("A restore point hasn't been selected.");
const QString kMoneyPattern = QStringLiteral("$###,###0.00");
// Shown by both restore and delete when the service no longer finds the chosen point.
const QString kFolderGone = QStringLiteral("Could not find folder for this restore point. It may have already been "
                                           "deleted.");

// Read-only instead of disabled, so the text can still be selected and copied; the button colour
// as background marks the field as not editable.
QLineEdit *displayField(const QString &name, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setReadOnly(true);
    QPalette palette = field->palette();
    palette.setColor(QPalette::Text, Qt::blue);
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    field->setPalette(palette);
    return field;
}

} // namespace

// The service is held by reference and must outlive the dialog. Create arranges that; a caller
// using this constructor directly has to see to it.
frmDBMaint::frmDBMaint(Backup::DbMaintenanceService &service, bool clientServer, QWidget *parent)
    : QDialog(parent)
    , m_service(service)
    , m_clientServer(clientServer)
{
    setObjectName(QStringLiteral("frmDBMaint"));
    setWindowTitle(QStringLiteral("Database Maintenance"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint & ~Qt::WindowMinMaxButtonsHint);

    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("Welcome To The Corbalt Database Maintenance Wizard"), this);
    title->setObjectName(QStringLiteral("Label7"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    auto *intro = new QLabel(QStringLiteral("Here you can back up your Corbalt information, restore information you "
                                            "previously backed up, or delete a restore point. You should back up your "
                                            "data as often as possible."),
                             this);
    intro->setObjectName(QStringLiteral("Label8"));
    intro->setWordWrap(true);
    layout->addWidget(title);
    layout->addWidget(intro);

    auto *frame1 = new QGroupBox(QStringLiteral("Database Action"), this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    auto *actions = new QHBoxLayout(frame1);
    const QString captions[] = {QStringLiteral("Backup Data"), QStringLiteral("Restore Data"),
                                QStringLiteral("Delete Restore Point")};
    // The loop index is also the action number, so the captions must stay in the order of
    // BackupAction, RestoreAction and DeleteAction. The clicked signal comes from the user only;
    // setChecked in code does not raise it, which lets optAction_Click check the button without
    // calling itself.
    for (int i = 0; i < 3; ++i) {
        m_optAction[i] = new QRadioButton(captions[i], frame1);
        m_optAction[i]->setObjectName(QStringLiteral("optAction_%1").arg(i));
        actions->addWidget(m_optAction[i]);
        connect(m_optAction[i], &QRadioButton::clicked, this, [this, i] { optAction_Click(i); });
    }
    layout->addWidget(frame1);

    m_fraBackup = new QGroupBox(QStringLiteral("Backup Information"), this);
    m_fraBackup->setObjectName(QStringLiteral("fraBackup"));
    auto *backup = new QGridLayout(m_fraBackup);
    m_txtBackupFolder = displayField(QStringLiteral("txtBackupFolder"), m_fraBackup);
    m_txtBackupDate = displayField(QStringLiteral("txtBackupDate"), m_fraBackup);
    m_txtBackupComment = new QPlainTextEdit(m_fraBackup);
    m_txtBackupComment->setObjectName(QStringLiteral("txtBackupComment"));
    m_txtBackupComment->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_txtBackupComment->setTabChangesFocus(true);
    // The comment box holds at most kMaxComment characters, however they come in.
    connect(m_txtBackupComment, &QPlainTextEdit::textChanged, this, [this] {
        // Trimming sets the text again and so raises textChanged a second time; that nested call
        // finds the text within the limit and returns. A character typed in the middle of a full
        // comment pushes out the last one.
        const QString text = m_txtBackupComment->toPlainText();
        if (text.size() <= kMaxComment)
            return;
        QTextCursor cursor = m_txtBackupComment->textCursor();
        // Setting the text moves the cursor to the start, so its place is remembered first, cut to
        // the limit in case it stood in the part that is dropped.
        const int position = std::min(cursor.position(), kMaxComment);
        m_txtBackupComment->setPlainText(text.left(kMaxComment));
        cursor = m_txtBackupComment->textCursor();
        cursor.setPosition(position);
        m_txtBackupComment->setTextCursor(cursor);
    });
    backup->addWidget(new QLabel(QStringLiteral("Folder:"), m_fraBackup), 0, 0);
    backup->addWidget(m_txtBackupFolder, 0, 1);
    backup->addWidget(new QLabel(QStringLiteral("Date/Time:"), m_fraBackup), 1, 0);
    backup->addWidget(m_txtBackupDate, 1, 1);
    backup->addWidget(new QLabel(QStringLiteral("Comments:"), m_fraBackup), 2, 0, Qt::AlignTop);
    backup->addWidget(m_txtBackupComment, 2, 1);
    layout->addWidget(m_fraBackup);

    m_fraRestore = new QGroupBox(QStringLiteral("Restore Information"), this);
    m_fraRestore->setObjectName(QStringLiteral("fraRestore"));
    auto *restore = new QGridLayout(m_fraRestore);
    m_lstRestore = new QListWidget(m_fraRestore);
    m_lstRestore->setObjectName(QStringLiteral("lstRestore"));
    // Sorting must stay off: selectedPoint uses the row number as the index into m_points, and a
    // sorted list would show one point and act on another.
    m_lstRestore->setSortingEnabled(false);
    // Both signals are needed: the row change covers the arrow keys and selection from code, the
    // click covers a row that is already current. A click on a new row may read the comment twice,
    // which changes nothing.
    connect(m_lstRestore, &QListWidget::itemClicked, this, [this] { lstRestore_Click(); });
    connect(m_lstRestore, &QListWidget::currentRowChanged, this, [this] { lstRestore_Click(); });
    m_txtRestoreComment = new QPlainTextEdit(m_fraRestore);
    m_txtRestoreComment->setObjectName(QStringLiteral("txtRestoreComment"));
    m_txtRestoreComment->setReadOnly(true);
    m_txtRestoreComment->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette palette = m_txtRestoreComment->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    m_txtRestoreComment->setPalette(palette);
    m_cmdButton[SearchButton] = new QPushButton(QStringLiteral("..."), m_fraRestore);
    m_cmdButton[SearchButton]->setToolTip(QStringLiteral("Search for restore file"));
    restore->addWidget(new QLabel(QStringLiteral("Restore Points:"), m_fraRestore), 0, 0, Qt::AlignTop);
    restore->addWidget(m_lstRestore, 0, 1);
    restore->addWidget(m_cmdButton[SearchButton], 0, 2, Qt::AlignTop);
    restore->addWidget(new QLabel(QStringLiteral("Comments:"), m_fraRestore), 1, 0, Qt::AlignTop);
    restore->addWidget(m_txtRestoreComment, 1, 1, 1, 2);
    layout->addWidget(m_fraRestore);

    auto *buttons = new QHBoxLayout;
    m_cmdButton[HelpButton] = new QPushButton(QStringLiteral("?"), this);
    m_cmdButton[HelpButton]->setToolTip(QStringLiteral("Help"));
    m_cmdButton[RunButton] = new QPushButton(QStringLiteral("&Backup"), this);
    m_cmdButton[ExitButton] = new QPushButton(QStringLiteral("E&xit"), this);
    buttons->addWidget(m_cmdButton[HelpButton]);
    buttons->addStretch();
    buttons->addWidget(m_cmdButton[RunButton]);
    buttons->addWidget(m_cmdButton[ExitButton]);
    layout->addLayout(buttons);
    for (int i = 0; i < 4; ++i) {
        m_cmdButton[i]->setObjectName(QStringLiteral("cmdButton_%1").arg(i));
        // Push buttons in a dialog are otherwise default candidates, and Enter could then start a
        // backup, a restore or a deletion.
        m_cmdButton[i]->setAutoDefault(false);
        connect(m_cmdButton[i], &QPushButton::clicked, this, [this, i] { cmdButton_Click(i); });
    }
    m_cmdButton[SearchButton]->setEnabled(false);

    // Tab walks the chosen action's fields, the restore points before the commands that use
    // them, then the commands.
    QWidget *const tabOrder[] = {m_optAction[BackupAction], m_optAction[RestoreAction], m_optAction[DeleteAction],
                                 m_txtBackupFolder, m_txtBackupDate, m_txtBackupComment, m_lstRestore,
                                 m_cmdButton[SearchButton], m_txtRestoreComment, m_cmdButton[RunButton],
                                 m_cmdButton[ExitButton], m_cmdButton[HelpButton]};
    // setTabOrder links two widgets at a time, so the chain is built from neighbouring pairs and
    // the array order is the tab order.
    for (std::size_t i = 1; i < std::size(tabOrder); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    connect(this, &QDialog::finished, this, [this] {
        // The callback is moved out and the member cleared before the call, so it runs at most
        // once, even if it leads back to this dialog.
        if (m_onClosed) {
            auto onClosed = std::move(m_onClosed);
            m_onClosed = nullptr;
            onClosed();
        }
    });

    // Checking the button in code raises no clicked signal, so the handler is called directly to
    // fill the fields and hide the restore group. This comes before the sizing, which then sees
    // the dialog as it first appears.
    m_optAction[BackupAction]->setChecked(true);
    optAction_Click(BackupAction);
    ScreenKit::SizeFromLayout(*this, QSize(7200, 6000));
}

frmDBMaint::~frmDBMaint() = default;

frmDBMaint *frmDBMaint::Create(Application &application, QWidget *parent, std::function<void()> onClosed)
{
    // The dialog only refers to the service inside this object, so the window adopts the object;
    // with the local pointer alone it would be gone on return.
    auto services = std::make_shared<ApplicationDbMaintenance>(application);
    auto *window = new frmDBMaint(*services->service, application.bClientServer, parent);
    window->Adopt(services);
    window->SetOnClosed(std::move(onClosed));
    // The window deletes itself when closed, so the caller must not keep using the returned
    // pointer after that. It is returned non-modal and not yet shown.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setModal(false);
    return window;
}

// Gives the action number, or -1 when no button is checked; cmdButton_Click does nothing for -1.
int frmDBMaint::selectedAction() const
{
    for (int i = 0; i < 3; ++i) {
        if (m_optAction[i]->isChecked())
            return i;
    }
    return -1;
}

// Null when no row is current, when the row lies outside m_points or when the item's text is
// blank. The pointer leads into m_points and dies when LoadRestorePoints refills it, so callers
// that go on to reload take a copy first.
const RestorePoint *frmDBMaint::selectedPoint() const
{
    const int row = m_lstRestore->currentRow();
    if (row < 0 || row >= m_points.size() || m_lstRestore->currentItem()->text().trimmed().isEmpty())
        return nullptr;
    return &m_points.at(row);
}

void frmDBMaint::setBackupFields(const QDateTime &stamp, const QString &comment)
{
    // The stamp is kept as a date, and the field only displays it; the backup uses the kept value
    // and never reads the text back.
    m_backupStamp = stamp;
    m_txtBackupDate->setText(RestorePointNames::DateText(stamp));
    m_txtBackupFolder->setText(m_service.BackupFolder());
    ScreenKit::WidenForTexts(*m_txtBackupFolder, {m_txtBackupFolder->text()});
    m_txtBackupComment->setPlainText(comment);
}

void frmDBMaint::optAction_Click(int index)
{
    // Guards the array access below against numbers outside the three actions.
    if (index < 0 || index > 2)
        return;
    m_optAction[index]->setChecked(true);
    const bool backup = index == BackupAction;
    m_fraBackup->setVisible(backup);
    m_fraRestore->setVisible(!backup);
    m_cmdButton[SearchButton]->setEnabled(false);
    if (backup) {
        // The time is taken when the action is chosen, so the date on screen is the one the
        // restore point receives.
        setBackupFields(Clock::Now(), QString());
        m_txtBackupComment->setFocus();
        m_cmdButton[RunButton]->setText(QStringLiteral("Backup"));
        return;
    }
    // Restore and delete share the same group and list; only the caption of the run button tells
    // them apart. The points are read anew at each choice.
    m_cmdButton[RunButton]->setText(index == RestoreAction ? QStringLiteral("Restore") : QStringLiteral("Delete"));
    LoadRestorePoints();
}

void frmDBMaint::cmdButton_Click(int index)
{
    switch (index) {
    case RunButton:
        // The action is read from the radio buttons at the click and not stored, so the button
        // always does what is shown as chosen.
        switch (selectedAction()) {
        case BackupAction:
            BackupData();
            break;
        case RestoreAction:
            RestoreData();
            break;
        case DeleteAction:
            DeleteRestorePoint();
            break;
        default:
            break;
        }
        break;
    case ExitButton:
        reject();
        break;
    case HelpButton:
        if (m_onHelp)
            m_onHelp(kHelpContext);
        break;
    default:
        break;
    }
}

void frmDBMaint::lstRestore_Click()
{
    const RestorePoint *point = selectedPoint();
    if (!point)
        return;
    // Cleared before the read, so that a failure leaves the box empty and not with the previous
    // point's comment.
    m_txtRestoreComment->clear();
    try {
        m_txtRestoreComment->setPlainText(m_service.Comment(*point));
    } catch (const CorbaltError &) {
        // The comment is only shown: a point without one shows none.
    }
}

void frmDBMaint::LoadRestorePoints()
{
    m_txtRestoreComment->clear();
    // Signals are blocked while list and m_points are emptied and refilled; a row change in
    // between would look up a point in a list that does not match.
    m_lstRestore->blockSignals(true);
    m_lstRestore->clear();
    m_points.clear();
    try {
        m_points = m_service.RestorePoints();
    } catch (const CorbaltError &e) {
        // On failure both lists are already empty, so they still agree, and the signals are turned
        // on again before the early return.
        m_lstRestore->blockSignals(false);
        ShowError(e);
        return;
    }
    for (const RestorePoint &point : std::as_const(m_points)) {
        // Giving the list as parent appends the item, so row 0 is m_points[0], row 1 is
        // m_points[1] and so on.
        auto *item = new QListWidgetItem(point.text, m_lstRestore);
        item->setData(Qt::UserRole, point.name);
    }
    // Released before the first row is chosen: selecting it raises currentRowChanged, and that
    // loads its comment.
    m_lstRestore->blockSignals(false);
    if (!m_points.isEmpty())
        m_lstRestore->setCurrentRow(0);
}

void frmDBMaint::BackupData()
{
    BusyCursor busy;
    try {
        // The comment is read from the box, which has already held it to the limit.
        m_service.Backup({m_backupStamp, m_txtBackupComment->toPlainText()});
    } catch (const CorbaltError &e) {
        // The busy cursor is released before a message is shown, so the user does not answer it
        // under a waiting cursor; the other actions do the same.
        busy.release();
        if (e.Number() == kNoDatabaseFiles)
            Prompts().Show(e.Description(), MsgBox::Exclamation, QStringLiteral("No Files Found"));
        else
            ShowError(e);
        return;
    }
    busy.release();
    Prompts().Show(QStringLiteral("Database successfully backed up to:") + kCrLf + kCrLf + m_txtBackupFolder->text(),
                   MsgBox::Information, QStringLiteral("Successfull Backup"));
}

// Builds the question from the outlook alone and touches no widget. Connected computers and
// changes since the restore point appear only when there are some; the compatibility advice and
// the closing question are always included.
QString frmDBMaint::RestoreWarning(const Backup::RestoreOutlook &outlook)
{
    // What the restore ends comes first: the other computers' work and what the book gained since.
    QString text;
    if (!outlook.computers.isEmpty()) {
        text += QStringLiteral("The restore ends the work of these other computers connected to the book; what "
                               "their screens hold is not saved, and their clerks must open those screens again:") +
                kCrLf;
        for (const QString &computer : outlook.computers)
            text += QStringLiteral("   * ") + computer + kCrLf;
        text += kCrLf;
    }
    // Chooses the wording by number: 1 gives "   * 1 wager saved", 3 gives "   * 3 wagers saved".
    const auto counted = [](int count, const QString &one, const QString &many) {
        return count == 1 ? QStringLiteral("   * 1 ") + one : QStringLiteral("   * %1 ").arg(count) + many;
    };
    QStringList since;
    // Each count has three meanings: above zero it is listed, zero is left out, and below zero it
    // could not be made and is named further down. With 3 wagers, 0 players and -1 scores the text
    // lists "3 wagers saved" and says that the scores could not be counted.
    if (outlook.wagersSince > 0)
        since << counted(outlook.wagersSince, QStringLiteral("wager saved"), QStringLiteral("wagers saved"));
    // The two amounts belong to the payments line and therefore appear only when there is at least
    // one payment.
    if (outlook.paymentsSince > 0)
        since << counted(outlook.paymentsSince, QStringLiteral("cash payment"), QStringLiteral("cash payments")) +
                     QStringLiteral(" (%1 to players, %2 to the manager)")
                         .arg(outlook.cashToPlayer.Format(kMoneyPattern), outlook.cashToManager.Format(kMoneyPattern));
    if (outlook.playersSince > 0)
        since << counted(outlook.playersSince, QStringLiteral("player added"), QStringLiteral("players added"));
    if (outlook.scoresSince > 0)
        since << counted(outlook.scoresSince, QStringLiteral("score entered or changed"),
                         QStringLiteral("scores entered or changed"));
    if (outlook.linesSince > 0)
        since << counted(outlook.linesSince, QStringLiteral("line added, changed or removed"),
                         QStringLiteral("lines added, changed or removed"));
    // A count that could not be made is named, so that nothing reads as "nothing since".
    const std::pair<int, const char *> uncounted[] = {
        {outlook.wagersSince, "wagers saved"},         {outlook.paymentsSince, "cash payments"},
        {outlook.playersSince, "players added"},       {outlook.scoresSince, "scores entered or changed"},
        {outlook.linesSince, "lines added, changed or removed"}};
    for (const auto &[count, what] : uncounted)
        if (count < 0)
            since << QStringLiteral("   * the %1 could not be counted").arg(QLatin1String(what));
    // An uncounted item alone is enough to bring up this paragraph.
    if (!since.isEmpty())
        text += QStringLiteral("The restored book will not hold what was done since this restore point was taken "
                               "(the automatic restore point will):") +
                kCrLf + since.join(kCrLf) + kCrLf + kCrLf;
    return text + QStringLiteral("If you have installed ") + kTitle +
        QStringLiteral(" updates since this restore point was created, it's possible the application won't work "
                       "properly.") +
        kCrLf + kCrLf + QStringLiteral("Therefore, ") + kTitle +
        QStringLiteral(" will backup your database before restoring the data. If a compatibility problem should "
                       "occur, you can recover the existing data by returning to this Wizard and restoring the "
                       "database to the latest restore point.") +
        kCrLf + kCrLf + QStringLiteral("Do you wish to continue?");
}

void frmDBMaint::RestoreData()
{
    const RestorePoint *selected = selectedPoint();
    if (!selected) {
        Prompts().Show(kNotSelected, MsgBox::Exclamation, QStringLiteral("Select Restore Point"));
        return;
    }
    // Copied because LoadRestorePoints below refills m_points, which would leave the pointer
    // dangling while the point is still in use.
    const RestorePoint point = *selected;
    Backup::RestoreOutlook outlook;
    {
        // The inner block ends the busy cursor before the question is asked. If the outlook cannot
        // be read, the restore stops here, since the user could not be told what it would cost.
        BusyCursor busy;
        try {
            outlook = m_service.Outlook(point);
        } catch (const CorbaltError &e) {
            busy.release();
            ShowError(e);
            return;
        }
    }
    const QString warning = RestoreWarning(outlook);
    // Any answer other than Yes leaves the database and the backup fields untouched.
    if (Prompts().Show(warning, kRestoreQuestionStyle, QStringLiteral("Warning")) != MsgBox::Yes)
        return;

    BusyCursor busy;
    // Describes the automatic restore point made before the restore. The text goes through the
    // hidden comment box, so it is held to the same length limit as a typed comment, and the stamp
    // is taken after the user's answer.
    setBackupFields(Clock::Now(), QStringLiteral("This restore point was automatically created by the Wizard when the "
                                                 "database was restored using data as of ") +
                                      point.text);
    // The error is kept instead of being shown in the catch block, so that the list is reloaded on
    // success and failure alike before the outcome is reported.
    std::optional<CorbaltError> failure;
    try {
        // Only what the question named: the book changed since is refused, nothing restored.
        m_service.Restore(point, {m_backupStamp, m_txtBackupComment->toPlainText()}, &outlook);
    } catch (const CorbaltError &e) {
        failure = e;
    }
    // The automatic restore point may exist even when the restore did not run.
    LoadRestorePoints();
    busy.release();
    if (failure) {
        if (failure->Number() == kRestorePointNotFound)
            Prompts().Show(kFolderGone, MsgBox::Information, QStringLiteral("Restore Point Not Found"));
        else
            ShowError(*failure);
        return;
    }
    Prompts().Show(QStringLiteral("Database successfully restored. Please restart ") + kTitle +
                       QStringLiteral(" for the changes to take affect."),
                   MsgBox::Information, QStringLiteral("Successfull Restore"));
}

void frmDBMaint::DeleteRestorePoint()
{
    const RestorePoint *selected = selectedPoint();
    if (!selected) {
        Prompts().Show(kNotSelected, MsgBox::Exclamation, QStringLiteral("Select Restore Point"));
        return;
    }
    const RestorePoint point = *selected;
    // Asked before the confirmation, so the user is not made to confirm the deletion of something
    // already gone.
    if (!m_service.Exists(point)) {
        Prompts().Show(kFolderGone, MsgBox::Information, QStringLiteral("Resote Point Not Found"));
        return;
    }
    if (Prompts().Show(QStringLiteral("Are you sure you want to delete this restore point?"),
                       MsgBox::YesNo | MsgBox::Exclamation, QStringLiteral("Warning")) != MsgBox::Yes)
        return;
    BusyCursor busy;
    try {
        m_service.Delete(point);
    } catch (const CorbaltError &e) {
        busy.release();
        // The point can still vanish while the question is open, so the same message is needed
        // here in spite of the earlier test.
        if (e.Number() == kRestorePointNotFound)
            Prompts().Show(kFolderGone, MsgBox::Information, QStringLiteral("Resote Point Not Found"));
        else
            ShowError(e);
        return;
    }
    // With other points in the list it is read again and its first row selected. If the deleted
    // point was the only one, list, m_points and comment are simply emptied, without asking the
    // service.
    if (m_lstRestore->count() > 1) {
        LoadRestorePoints();
    } else {
        m_lstRestore->clear();
        m_points.clear();
        m_txtRestoreComment->clear();
    }
    busy.release();
    Prompts().Show(m_clientServer ? QStringLiteral("Restore point successfully deleted.")
                                  : QStringLiteral("Restore point successfully deleted"),
                   MsgBox::Information, QStringLiteral("Resote Point Deleted"));
}

} // namespace Corbalt::Shell
