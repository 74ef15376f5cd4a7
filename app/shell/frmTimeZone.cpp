/*
 * Makes the user state the difference to Eastern time before the dialog closes. The OK button, Esc
 * and the close box all lead to SaveTimeZone, which refuses a missing choice and otherwise hands
 * the stored form of the entry to m_writer. m_saved records that an answer was given, so a later
 * closing step passes straight through. A failed write is reported but still counts as an answer,
 * so it cannot hold the user in the dialog.
 */
#include "app/shell/frmTimeZone.h"

#include "app/screenkit/MessageTexts.h"
#include "app/screenkit/WindowSize.h"
#include "app/shell/TimeZoneChoice.h"
#include "common/CCommon.h"
#include "common/PromptService.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace Corbalt::Shell {

using ScreenKit::kCrLf;

// The writer is a callable member, set here to store the value in the INI file through CCommon.
// SaveTimeZone uses only its success flag.
frmTimeZone::frmTimeZone(const QString &productName, QWidget *parent)
    : QDialog(parent)
    , m_writer([](const QString &hourDiff) { return CCommon().SaveTimeZoneINI(hourDiff); })
{
    setObjectName(QStringLiteral("frmTimeZone"));
    setWindowTitle(QStringLiteral("Time Zone Information"));
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    auto *fraTimeZone = new QGroupBox(QStringLiteral("Time Zone Information"), this);
    fraTimeZone->setObjectName(QStringLiteral("fraTimeZone"));
    auto *frame = new QVBoxLayout(fraTimeZone);

    // One sentence: "My time zone is" <difference> "the Eastern Standard time zone".
    auto *sentence = new QHBoxLayout;
    auto *label20 = new QLabel(QStringLiteral("My time zone is"), fraTimeZone);
    label20->setObjectName(QStringLiteral("Label20"));
    m_cboTimeZoneDiff = new QComboBox(fraTimeZone);
    m_cboTimeZoneDiff->setObjectName(QStringLiteral("cboTimeZoneDiff"));
    m_cboTimeZoneDiff->setEditable(false);
    m_cboTimeZoneDiff->addItems(TimeZoneChoice::Entries());
    m_cboTimeZoneDiff->setMaxVisibleItems(18);
    // Adding entries to an empty list makes the first one current, so this has to follow addItems.
    // Otherwise the first entry would pass for the user's answer and SaveTimeZone could not see
    // that nothing was chosen.
    m_cboTimeZoneDiff->setCurrentIndex(-1);
    label20->setBuddy(m_cboTimeZoneDiff);
    auto *label19 = new QLabel(QStringLiteral("the Eastern Standard time zone"), fraTimeZone);
    label19->setObjectName(QStringLiteral("Label19"));
    sentence->addWidget(label20);
    sentence->addWidget(m_cboTimeZoneDiff);
    sentence->addWidget(label19);
    sentence->addStretch();
    frame->addLayout(sentence);

    // The help text speaks of the drop-down list above it, so this frame has to stay below the
    // sentence.
    auto *shpHelp = new QFrame(fraTimeZone);
    shpHelp->setObjectName(QStringLiteral("shpHelp"));
    shpHelp->setFrameShape(QFrame::Box);
    auto *help = new QVBoxLayout(shpHelp);
    m_lblMessage = new QLabel(HelpMessage(productName), shpHelp);
    m_lblMessage->setObjectName(QStringLiteral("lblMessage"));
    m_lblMessage->setWordWrap(true);
    help->addWidget(m_lblMessage);
    frame->addWidget(shpHelp);
    layout->addWidget(fraTimeZone);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    m_cmdOK->setObjectName(QStringLiteral("cmdButton"));
    m_cmdOK->setDefault(true);
    connect(m_cmdOK, &QPushButton::clicked, this, &frmTimeZone::cmdButton_Click);
    buttons->addWidget(m_cmdOK);
    layout->addLayout(buttons);

    m_cboTimeZoneDiff->setFocus();
    ScreenKit::SizeFromLayout(*this, QSize(8600, 4200));
}

QString frmTimeZone::HelpMessage(const QString &productName)
{
    return QStringLiteral("Please specify your time zone information. ") + productName +
           QStringLiteral(" will use this to display the game times based on your location. ") +
           QStringLiteral("In the above drop-down list, select the amount of hours you are ahead or behind the "
                          "Eastern Time zone.") +
           kCrLf + kCrLf + QStringLiteral("For example, ") + kCrLf +
           QStringLiteral("   * If you live in the Pacific Time zone, indicate that you are 3 hours behind the "
                          "Eastern Time zone.") +
           kCrLf +
           QStringLiteral("   * If you live in Italy, indicate that you are 6 hours ahead of the Eastern Time zone.") +
           kCrLf + QStringLiteral("   * If you live in New York, indicate that you are IN the Eastern time zone.");
}

// False means only that no entry was chosen, and it keeps the dialog open. An index of -1 becomes
// an empty entry, so one test covers no selection and a blank text.
bool frmTimeZone::SaveTimeZone()
{
    const QString entry = m_cboTimeZoneDiff->currentIndex() < 0 ? QString() : m_cboTimeZoneDiff->currentText();
    if (entry.isEmpty()) {
        Prompts().Show(QStringLiteral("Please provide your time zone information."), MsgBox::Exclamation,
                       QStringLiteral("Time Zone Info Required"));
        return false;
    }
    // A file that cannot be written is said, not passed over as saved; the dialog closes all the
    // same, as the next start asks again.
    if (!m_writer(TimeZoneChoice::StoredValue(entry))) {
        Prompts().Show(QStringLiteral("The time zone could not be saved in ") + CCommon::TimeZoneINIFile() +
                           QStringLiteral(". You will be asked again the next time the program starts."),
                       MsgBox::Exclamation, QStringLiteral("Time Zone Not Saved"));
    }
    // Set after a failed write too, so closing again neither repeats the message nor tries the
    // file a second time.
    m_saved = true;
    return true;
}

void frmTimeZone::cmdButton_Click()
{
    // The order of the test matters: once an answer is in, SaveTimeZone is not called again.
    if (m_saved || SaveTimeZone())
        accept();
}

// The close box (QDialog's close event rejects) and Esc come here: an answer first.
void frmTimeZone::reject()
{
    // Without an answer QDialog::reject is not called, so the dialog stays visible and QDialog
    // ignores the close event. With one, the result is still Rejected although a time zone was
    // given, so the result code does not tell a caller whether the user answered.
    if (m_saved || SaveTimeZone())
        QDialog::reject();
}

} // namespace Corbalt::Shell
