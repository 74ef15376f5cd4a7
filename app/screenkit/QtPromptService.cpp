/*
 * Shows prompts as Qt message boxes and turns the click back into a MsgBox answer. The style
 * number is split by masks: buttonsOf reads the button bits, iconOf the icon bits, and PromptBox
 * adds the default button and builds the box. QtPromptService::Show runs that box modally and
 * looks the clicked button up in the same buttonsOf list, so the buttons offered and the answers
 * returned come from one table. InputBox asks for a line of text in the same blocking way.
 */
#include "app/screenkit/QtPromptService.h"

#include "app/screenkit/Icons.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace Corbalt::ScreenKit {

namespace {

// Pairs the Qt button shown with the MsgBox answer that Show returns for it.
struct Button
{
    QMessageBox::StandardButton standard;
    int answer;
};

// The list order matters: PromptBox counts the default button by position in it.
QList<Button> buttonsOf(int style)
{
    using QMB = QMessageBox;
    switch (style & MsgBox::ButtonsMask) {
    case MsgBox::OKCancel:
        return {{QMB::Ok, MsgBox::OK}, {QMB::Cancel, MsgBox::Cancel}};
    case MsgBox::AbortRetryIgnore:
        return {{QMB::Abort, MsgBox::Abort}, {QMB::Retry, MsgBox::Retry}, {QMB::Ignore, MsgBox::Ignore}};
    case MsgBox::YesNoCancel:
        return {{QMB::Yes, MsgBox::Yes}, {QMB::No, MsgBox::No}, {QMB::Cancel, MsgBox::Cancel}};
    case MsgBox::YesNo:
        return {{QMB::Yes, MsgBox::Yes}, {QMB::No, MsgBox::No}};
    case MsgBox::RetryCancel:
        return {{QMB::Retry, MsgBox::Retry}, {QMB::Cancel, MsgBox::Cancel}};
    default:
        // Unlisted button bits give OK alone, so the list is not empty and size() - 1 in PromptBox
        // stays a valid index.
        return {{QMB::Ok, MsgBox::OK}};
    }
}

// The box's kind of icon and the program's own picture of it, shown whatever the desktop's theme.
struct StyleIcon
{
    QMessageBox::Icon kind;
    QString picture; // empty: none
};

StyleIcon iconOf(int style)
{
    switch (style & MsgBox::IconMask) {
    case MsgBox::Critical:
        return {QMessageBox::Critical, QStringLiteral("critical")};
    case MsgBox::Question:
        return {QMessageBox::Question, QStringLiteral("question")};
    case MsgBox::Exclamation:
        return {QMessageBox::Warning, QStringLiteral("warning")};
    case MsgBox::Information:
        return {QMessageBox::Information, QStringLiteral("information")};
    default:
        return {QMessageBox::NoIcon, QString()};
    }
}

} // namespace

std::unique_ptr<QMessageBox> PromptBox(const QString &text, int givenStyle, const QString &title, QWidget *parent)
{
    const int style = MsgBox::WithSafeDefault(givenStyle);
    const StyleIcon icon = iconOf(style);
    auto box = std::make_unique<QMessageBox>(icon.kind, title, text, QMessageBox::NoButton, parent);
    if (!icon.picture.isEmpty())
        box->setIconPixmap(Icon(icon.picture).pixmap(32, 32));
    const QList<Button> buttons = buttonsOf(style);
    for (const Button &b : buttons)
        box->addButton(b.standard);
    const int defaultIndex = (style & MsgBox::DefaultButton3) ? 2 : (style & MsgBox::DefaultButton2) ? 1 : 0;
    // Clamped to the last button: a third-button default on a Yes/No box gives min(2, 1) = 1,
    // which is No.
    box->setDefaultButton(buttons.value(std::min<int>(defaultIndex, buttons.size() - 1)).standard);
    return box;
}

int QtPromptService::Show(const QString &text, int style, const QString &title)
{
    // With no active window the parent is null and the box stands on its own.
    const std::unique_ptr<QMessageBox> shown = PromptBox(text, style, title, QApplication::activeWindow());
    QMessageBox &box = *shown;
    const QList<Button> buttons = buttonsOf(style);
    box.exec();
    // With no clicked button this is NoButton, which matches no entry below.
    const auto clicked = box.standardButton(box.clickedButton());
    for (const Button &b : buttons) {
        if (b.standard == clicked)
            return b.answer;
    }
    // Closed with Escape or the window's close button: the box's cancel, or its default answer.
    for (const Button &b : buttons) {
        if (b.answer == MsgBox::Cancel || b.answer == MsgBox::No)
            return b.answer;
    }
    // Reached by sets with neither Cancel nor No, such as OK alone.
    return MsgBox::DefaultAnswer(style);
}

// An accepted empty entry and a cancelled box both give an empty text, so a caller testing
// isEmpty() sees them as one.
QString QtPromptService::InputBox(const QString &prompt, const QString &title, const QString &defaultText)
{
    QInputDialog box(QApplication::activeWindow());
    box.setWindowTitle(title);
    box.setLabelText(prompt);
    box.setTextValue(defaultText);
    box.setInputMode(QInputDialog::TextInput);
    // Cancel, Esc and the close box give the empty text, as the input box did.
    return box.exec() == QDialog::Accepted ? box.textValue() : QString();
}

} // namespace Corbalt::ScreenKit
