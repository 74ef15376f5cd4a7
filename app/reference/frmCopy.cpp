/*
 * A dialog that copies a sport or a season under a new name or year. One of the two setup methods
 * comes first: it stores what to copy, its key and the read mark, and words the labels to suit.
 * The Copy button then runs the matching copy through CSport or CSeason, built anew for each
 * attempt with the connection and the mark. Success stores the new key in lCopiedID, shows a
 * message and accepts the dialog; a refusal or an error leaves it open with the typed text, ready
 * for another try.
 */
#include "app/reference/frmCopy.h"

#include "app/reference/MaintenanceHelpers.h"
#include "app/screenkit/WindowSize.h"
#include "business/reference/CSeason.h"
#include "business/reference/CSport.h"
#include "common/Conversion.h"
#include "common/PromptService.h"
#include "common/widgets/Twips.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace Corbalt::Reference {

frmCopy::frmCopy(const Platform::Connection &connection, QWidget *parent)
    : QDialog(parent)
    , m_connection(connection)
{
    setObjectName(QStringLiteral("frmCopy"));
    setWindowTitle(QStringLiteral("Copy"));
    auto *layout = new QVBoxLayout(this);
    m_fraSport = new QGroupBox(QStringLiteral("Copy Information:"), this);
    m_fraSport->setObjectName(QStringLiteral("fraSport"));
    auto *grid = new QGridLayout(m_fraSport);
    m_lblCopyFrom = new QLabel(QStringLiteral("Season To Copy:"), m_fraSport);
    m_lblCopyFrom->setObjectName(QStringLiteral("lblCopyFrom"));
    m_txtCopyFrom = new QLineEdit(m_fraSport);
    m_txtCopyFrom->setObjectName(QStringLiteral("txtCopyFrom"));
    // A display field: it shows what is copied and is never read.
    m_txtCopyFrom->setReadOnly(true);
    m_txtCopyFrom->setFocusPolicy(Qt::NoFocus);
    // The box takes the button colour as its background, so that it looks like a display and not
    // like an input.
    QPalette shown = m_txtCopyFrom->palette();
    shown.setColor(QPalette::Base, shown.color(QPalette::Button));
    m_txtCopyFrom->setPalette(shown);
    m_lblCopyTo = new QLabel(QStringLiteral("New Season Year:"), m_fraSport);
    m_lblCopyTo->setObjectName(QStringLiteral("lblCopyTo"));
    m_txtCopyTo = new QLineEdit(m_fraSport);
    m_txtCopyTo->setObjectName(QStringLiteral("txtCopyTo"));
    m_txtCopyTo->setMaxLength(30);
    grid->addWidget(m_lblCopyFrom, 0, 0);
    grid->addWidget(m_txtCopyFrom, 0, 1);
    grid->addWidget(m_lblCopyTo, 1, 0);
    grid->addWidget(m_txtCopyTo, 1, 1);
    grid->setColumnStretch(1, 1);
    layout->addWidget(m_fraSport);
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_cmdCopy = new QPushButton(QStringLiteral("&Copy"), this);
    m_cmdCopy->setObjectName(QStringLiteral("cmdButton_0"));
    // As the default button it also answers Enter pressed in the text box.
    m_cmdCopy->setDefault(true);
    m_cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    m_cmdCancel->setObjectName(QStringLiteral("cmdButton_1"));
    buttons->addWidget(m_cmdCopy);
    buttons->addWidget(m_cmdCancel);
    layout->addLayout(buttons);
    // The copy dialog's Esc is the Cancel button's (QDialog's own rejection).
    connect(m_cmdCopy, &QPushButton::clicked, this, &frmCopy::cmdCopy_Click);
    connect(m_cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The filter is installed for both kinds of copy, but eventFilter acts only when CopyWhat is
    // CopySeason.
    m_txtCopyTo->installEventFilter(this);
    m_txtCopyTo->setFocus();
    ScreenKit::SizeFromLayout(*this, QSize(5000, 2200));
}

frmCopy::~frmCopy() = default;

// Call before the dialog is shown. The new name keeps the limit of 30 characters set in the
// constructor.
void frmCopy::SetupSportCopy(qint32 sportID, const QString &sport, const WriteGuard::Mark &shownMark)
{
    m_readMark = shownMark;
    setWindowTitle(QStringLiteral("Copy ") + sport);
    m_lblCopyFrom->setText(QStringLiteral("Sport To Copy:"));
    m_lblCopyTo->setText(QStringLiteral("New Sport Name:"));
    m_txtCopyFrom->setText(sport);
    CopyWhat = CopySport;
    lCopyID = sportID;
}

// Call before the dialog is shown. A dialog serves one kind of copy: SetupSportCopy does not put
// back the length and width set here.
void frmCopy::SetupSeasonCopy(qint32 seasonID, qint32 sportID, const QString &year, const QString &sport,
                              const WriteGuard::Mark &shownMark)
{
    m_readMark = shownMark;
    // Set before the window title, which reads this text back. Year "98 " and sport "Hockey" give
    // "98 Hockey" here and "Copy 98 Hockey Season" as the title.
    m_txtCopyFrom->setText(year.trimmed() + QLatin1Char(' ') + sport.trimmed());
    m_txtCopyTo->setMaxLength(4);
    // Four digits at least, in the program's font.
    m_txtCopyTo->setFixedWidth(std::max(Widgets::TwipsToPixelsX(735, this),
                                        m_txtCopyTo->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12));
    // A box of fixed width would otherwise not keep to the left of its stretched column, next to
    // its label.
    m_fraSport->layout()->setAlignment(m_txtCopyTo, Qt::AlignLeft);
    setWindowTitle(QStringLiteral("Copy ") + m_txtCopyFrom->text() + QStringLiteral(" Season"));
    m_lblCopyFrom->setText(QStringLiteral("Season To Copy:"));
    m_lblCopyTo->setText(QStringLiteral("New Season Year:"));
    lCopyID = seasonID;
    lCurrentSportID = sportID;
    CopyWhat = CopySeason;
}

void frmCopy::cmdCopy_Click()
{
    bool copied = false;
    if (CopyWhat == CopySport)
        copied = RunSportCopy();
    else if (CopyWhat == CopySeason)
        copied = RunSeasonCopy();
    else
        return;
    // The dialog closes only after a copy that worked; otherwise the cursor goes back to the box
    // so that the entry can be changed.
    if (copied)
        accept();
    else
        m_txtCopyTo->setFocus();
}

bool frmCopy::RunSportCopy()
{
    CSport sport;
    sport.SetActiveConnection(m_connection);
    // Connection and mark have to be on the object before Copy is called.
    sport.SetReadMark(m_readMark);
    try {
        // A false result means no copy was made, and this method adds no message of its own. The
        // new key is read only after true, so a failed try leaves lCopiedID as it was.
        if (!sport.Copy(lCopyID, m_txtCopyTo->text().trimmed()))
            return false;
        lCopiedID = sport.CopiedID();
    } catch (const CorbaltError &e) {
        ShowCopyError(e);
        return false;
    }
    Prompts().Show(QStringLiteral("The sport has been copied successfully."), MsgBox::Information,
                   QStringLiteral("Sport Copied"));
    return true;
}

// Runs like RunSportCopy, but also passes the sport's key and turns the typed text into a number
// first. That conversion stands inside the try, so a CorbaltError from it is shown like one from
// the copy.
bool frmCopy::RunSeasonCopy()
{
    CSeason season;
    season.SetActiveConnection(m_connection);
    season.SetReadMark(m_readMark);
    try {
        // An empty box is year 0, which the copy refuses as too early.
        const QString text = m_txtCopyTo->text().trimmed();
        // The limit of four characters keeps a year typed in digits at 9999 or less, which fits
        // the 16-bit type.
        const qint16 year = text.isEmpty() ? 0 : Conv::CInt(QVariant(text));
        if (!season.Copy(lCopyID, lCurrentSportID, year))
            return false;
        lCopiedID = season.CopiedID();
    } catch (const CorbaltError &e) {
        ShowCopyError(e);
        return false;
    }
    Prompts().Show(QStringLiteral("The season has been copied successfully."), MsgBox::Information,
                   QStringLiteral("Season Copied"));
    return true;
}

void frmCopy::ShowCopyError(const CorbaltError &e)
{
    // A missing or already used sport name is something the user can correct, so it gets a plain
    // warning under the error's own source. All other errors get the critical box with their
    // number.
    if (e.Number() == CSport::kSportNameRequired || e.Number() == CSport::kSportExists)
        Prompts().Show(e.Description(), MsgBox::Exclamation, e.Source());
    else
        ShowCriticalError(e);
}

// Lets only digits be typed as a season year. Returning true swallows the key press before the
// text box sees it; everything else goes on to QDialog.
bool frmCopy::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_txtCopyTo && event->type() == QEvent::KeyPress && CopyWhat == CopySeason) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const QString typed = key->text();
        // Keys without text, such as the arrows, and control characters below 32, such as
        // Backspace, are passed on, so editing still works.
        if (typed.size() == 1 && typed.at(0).unicode() >= 32) {
            const ushort code = typed.at(0).unicode();
            // Codes above 255 are refused before ValChar is asked. "7" matches the pattern and
            // goes through; "a" does not and is dropped.
            if (code > 255 || m_common.ValChar(code, QStringLiteral("[0-9]"), true) == 0)
                return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace Corbalt::Reference
