/*
 * Routes message boxes, input boxes and progress to the installed service, or to built-in defaults
 * that answer at once. Prompts() hands out one fixed ActionPrompts, which adjusts the default
 * button, asks UserAction::Admit whether the box may be shown and then passes it on. UserAction
 * objects form a stack for each thread through t_action and m_outer, so they must be destroyed in
 * the reverse order of their creation. An installed service or reporter is held by a plain pointer
 * and must stay alive until it is replaced.
 */
#include "common/PromptService.h"
#include "common/CorbaltError.h"
#include "common/UserAction.h"

#include <QDebug>

#include <cstdio>

namespace Corbalt {

int MsgBox::WithSafeDefault(int style)
{
    const bool warning = (style & IconMask) == Exclamation;
    if (!warning || (style & ButtonsMask) != YesNo)
        return style;
    // Both default bits are cleared before button 2 is set, since DefaultAnswer would read 256 and
    // 512 together as button 3. A style of 4 + 48 + 512 = 564 becomes 308.
    return (style & ~(DefaultButton2 | DefaultButton3)) | DefaultButton2;
}

int MsgBox::DefaultAnswer(int style)
{
    // Rows follow the button codes 0 to 5, columns the default buttons 1 to 3; a column past the
    // box's last button repeats that button. Style 308 gives row 4, column 1: No.
    static const int answers[6][3] = {
        {OK, OK, OK},
        {OK, Cancel, Cancel},
        {Abort, Retry, Ignore},
        {Yes, No, Cancel},
        {Yes, No, No},
        {Retry, Cancel, Cancel},
    };
    const int buttons = style & ButtonsMask;
    // The mask lets 6 and 7 through, which have no row; they are answered as a box with OK alone.
    const int row = buttons <= 5 ? buttons : 0;
    const int index = (style & DefaultButton3) ? 2 : (style & DefaultButton2) ? 1 : 0;
    return answers[row][index];
}

QString PromptService::InputBox(const QString &prompt, const QString &title, const QString &defaultText)
{
    std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(prompt));
    return defaultText;
}

namespace {

class HeadlessPrompts final : public PromptService
{
public:
    int Show(const QString &text, int style, const QString &title) override
    {
        std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(text));
        return MsgBox::DefaultAnswer(style);
    }
};

class SilentProgress final : public ProgressReporter
{
public:
    void Start(const QString &, int) override {}
    void SetValue(int) override {}
    void SetCaption(const QString &) override {}
    void Finish() override {}
};

HeadlessPrompts g_headlessPrompts;
SilentProgress g_silentProgress;
PromptService *g_prompts = nullptr;      // not owned
ProgressReporter *g_progress = nullptr;  // not owned

thread_local UserAction *t_action = nullptr; // the innermost; not owned

// Every box goes through here to the installed service, past the action's one error box.
class ActionPrompts final : public PromptService
{
public:
    int Show(const QString &text, int style, const QString &title) override
    {
        // Adjusted before Admit, so that a box held back is answered with the same default button
        // it would have shown.
        style = MsgBox::WithSafeDefault(style);
        if (!UserAction::Admit(text, style, title))
            return MsgBox::DefaultAnswer(style);
        return (g_prompts ? *g_prompts : g_headlessPrompts).Show(text, style, title);
    }
    QString InputBox(const QString &prompt, const QString &title, const QString &defaultText) override
    {
        return (g_prompts ? *g_prompts : g_headlessPrompts).InputBox(prompt, title, defaultText);
    }
};

ActionPrompts g_actionPrompts;

} // namespace

UserAction::UserAction()
    : m_outer(t_action)
{
    t_action = this;
}

UserAction::~UserAction()
{
    t_action = m_outer;
    if (m_outer && m_failed)
        m_outer->m_failed = true;
}

bool UserAction::Failed()
{
    return t_action && t_action->m_failed;
}

bool UserAction::Admit(const QString &text, int style, const QString &title)
{
    // A failed lookup is known by the start of its text, whatever icon it carries, so that prefix
    // must stay as the lookups write it.
    const bool error = (style & MsgBox::IconMask) == MsgBox::Critical || text.startsWith(QLatin1String("Lookup Error\n"));
    if (!t_action || !error)
        return true;
    if (t_action->m_failed) {
        qWarning().noquote() << QStringLiteral("Not shown, after the action's first error: %1: %2").arg(title, text);
        return false;
    }
    t_action->m_failed = true;
    return true;
}

PromptService &Prompts() { return g_actionPrompts; }
void SetPromptService(PromptService *service)
{
    // Prompts() itself passes every box on to the installed service: installed, it would call itself.
    g_prompts = service == &g_actionPrompts ? nullptr : service;
}
PromptService *InstalledPromptService() { return g_prompts; }
ProgressReporter &Progress() { return g_progress ? *g_progress : g_silentProgress; }
void SetProgressReporter(ProgressReporter *reporter) { g_progress = reporter; }

QString ErrorTitle(const CorbaltError &e)
{
    // The number as a signed 32-bit value, so data-layer errors read as negative numbers.
    return e.Source() + QStringLiteral(" (Error: ") + QString::number(static_cast<qint32>(e.Number())) +
        QLatin1Char(')');
}

void ShowError(const CorbaltError &e, const QString &leadIn)
{
    Prompts().Show(leadIn + QStringLiteral("\r\n\r\n") + e.Description(), MsgBox::Critical, ErrorTitle(e));
}

} // namespace Corbalt
