/*
 * Shows the standard boxes of a record screen through the prompt service, each only when its kind
 * is among the bits of the chosen style. The yes/no questions run through ask, which reports a No
 * by way of Cancel; the other boxes only inform. A question whose kind is not chosen is not asked
 * and leaves Cancel alone, so the caller's action goes on as if nobody objected.
 */
#include "common/CMessages.h"

#include "common/Conversion.h"
#include "common/LineBreak.h"
#include "common/PromptService.h"

namespace Corbalt {

namespace {

const QString &LineEnd = kCrLf;
// Whether to save the clerk's edits asks under the question icon, Yes first (No throws the edits
// away); undoing them or a delete under the warning icon, which makes No the default button.
constexpr int SaveQuestion = MsgBox::YesNo | MsgBox::Question;
constexpr int Question = MsgBox::YesNo | MsgBox::Exclamation;

void ask(qint16 &Cancel, const QString &text, const QString &title, int style = Question)
{
    if (Prompts().Show(text, style, title) == MsgBox::No)
        Cancel = 1;
}

} // namespace

bool CMessages::wants(StyleType kind) const
{
    // With a style of 3 (Informational and Warning), Warning gives 3 & 2 = 2 and is wanted, while
    // Critical gives 3 & 4 = 0 and is not.
    return (static_cast<int>(m_style) & static_cast<int>(kind)) != 0;
}

QString CMessages::properDescription() const
{
    return Conv::StrConvProper(m_description);
}

void CMessages::RecordChanged(qint16 &Cancel, FormActionType FormAction)
{
    // Asked only on leaving the screen; a change reported under Normal passes without a question.
    if (wants(StyleType::Warning) && FormAction == FormActionType::Exiting)
        ask(Cancel, QStringLiteral("Do you want to save your changes?"), QStringLiteral("Save Changes"), SaveQuestion);
}

void CMessages::BeforeRecordCancel(qint16 &Cancel)
{
    if (wants(StyleType::Warning))
        ask(Cancel, QStringLiteral("Are you sure you want to undo your changes?"), QStringLiteral("Undo Changes"));
}

void CMessages::BeforeRecordDelete(qint16 &Cancel)
{
    if (wants(StyleType::Warning))
        ask(Cancel, QStringLiteral("Are you sure you want to delete this ") + m_description + QLatin1Char('.'),
            QStringLiteral("Delete ") + properDescription());
}

void CMessages::RecordDeleteComplete()
{
    if (wants(StyleType::Informational))
        Prompts().Show(properDescription() + QStringLiteral(" has been successfully deleted."), MsgBox::Information,
                       properDescription() + QStringLiteral(" Deleted"));
}

void CMessages::RecordSaveComplete()
{
    if (wants(StyleType::Informational))
        Prompts().Show(properDescription() + QStringLiteral(" has been successfully saved."), MsgBox::Information,
                       properDescription() + QStringLiteral(" Saved"));
}

void CMessages::RecordDidNotChange(FormActionType FormAction)
{
    // The reverse of RecordChanged: leaving an unchanged record stays quiet, and only a call under
    // Normal is answered with this box.
    if (wants(StyleType::Informational) && FormAction != FormActionType::Exiting)
        Prompts().Show(QStringLiteral("No changes have been made."), MsgBox::Exclamation,
                       QStringLiteral("Nothing Has Changed"));
}

void CMessages::RecordInvalid(const QStringList &colErrors)
{
    if (!wants(StyleType::InvalidData))
        return;
    // Each error becomes a line of its own starting with "* ". An empty colErrors still shows the
    // box, with the heading alone.
    QString list;
    for (const QString &error : colErrors)
        list += QStringLiteral("* ") + error + LineEnd;
    Prompts().Show(QStringLiteral("Invalid ") + m_description + QStringLiteral(" information:") + LineEnd + LineEnd + list,
                   MsgBox::Exclamation, QStringLiteral("Invalid ") + m_description);
}

void CMessages::CriticalError(const QString &sError)
{
    if (wants(StyleType::Critical))
        Prompts().Show(QStringLiteral("The following error has occurred: ") + LineEnd + LineEnd + sError + LineEnd +
                           LineEnd + QStringLiteral("Please contact your System Administrator."),
                       MsgBox::Critical, QStringLiteral("Critical Error"));
}

void CMessages::GenericMessage(const QString &sMessage, int vbMsgStyle, const QString &sTitle)
{
    // Exclamation is compared with its full value because it shares a bit with Critical; a plain &
    // would let a critical box pass as a warning. The sharing also means that an exclamation box
    // appears when only Critical is chosen. A style without an icon matches nothing and is not
    // shown.
    const bool show = ((vbMsgStyle & MsgBox::Information) && wants(StyleType::Informational)) ||
                      ((vbMsgStyle & MsgBox::Exclamation) == MsgBox::Exclamation && wants(StyleType::Warning)) ||
                      ((vbMsgStyle & MsgBox::Critical) && wants(StyleType::Critical));
    if (show)
        Prompts().Show(sMessage, vbMsgStyle, sTitle);
}

} // namespace Corbalt
