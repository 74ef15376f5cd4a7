#pragma once

#include <QString>

// Message boxes and progress go through these interfaces so that headless code can ask and
// tests can answer without a modal window. The values are the message box style numbers callers pass.
namespace Corbalt {

class CorbaltError;

namespace MsgBox {
enum Style : int {
    OKOnly = 0,
    OKCancel = 1,
    AbortRetryIgnore = 2,
    YesNoCancel = 3,
    YesNo = 4,
    RetryCancel = 5,
    Critical = 16,
    Question = 32,
    Exclamation = 48,
    Information = 64,
    DefaultButton2 = 256,
    DefaultButton3 = 512,
};
enum Answer : int { OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

inline constexpr int ButtonsMask = 0x7;
inline constexpr int IconMask = 0x70;

// A Yes/No question under the warning icon asks before a delete or a move of money: every box
// passes here, and such a question gets No as its default button whatever its caller wrote, so
// that an Enter pressed by habit changes nothing. Other styles come back as they are.
int WithSafeDefault(int style);

// The answer a box gives when its default button is taken.
int DefaultAnswer(int style);
} // namespace MsgBox

class PromptService
{
public:
    virtual ~PromptService() = default;
    // Shows text under title with the buttons and icon of style; returns the answer.
    virtual int Show(const QString &text, int style, const QString &title) = 0;
    // Asks for one line of text under title (the input box): the text as typed, or an empty text
    // when the user cancels. Without a screen layer the default text comes back at once.
    virtual QString InputBox(const QString &prompt, const QString &title, const QString &defaultText = QString());
};

class ProgressReporter
{
public:
    virtual ~ProgressReporter() = default;
    virtual void Start(const QString &caption, int maximum) = 0;
    virtual void SetValue(int value) = 0;
    virtual void SetCaption(const QString &caption) = 0;
    virtual void Finish() = 0;
    virtual bool Cancelled() const { return false; }
};

// The program's prompt service and progress reporter. Until a screen layer installs its own,
// prompts are written to standard error and answered with their default button, and progress
// is ignored; nothing headless ever blocks.
PromptService &Prompts();
void SetPromptService(PromptService *service); // not owned; nullptr restores the default
// The service SetPromptService installed (nullptr: the default), to put back after a stand-in.
PromptService *InstalledPromptService();
ProgressReporter &Progress();
void SetProgressReporter(ProgressReporter *reporter); // not owned; nullptr restores the default

// The title of an unexpected error's box: "<source> (Error: <number>)".
QString ErrorTitle(const CorbaltError &e);
// An unexpected error's box: the lead-in, a blank line and the error's description, under
// ErrorTitle, with the critical icon.
void ShowError(const CorbaltError &e, const QString &leadIn = QStringLiteral("The following error has occurred:"));

} // namespace Corbalt
