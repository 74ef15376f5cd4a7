#include "common/PromptService.h"

#include <cstdio>

namespace Corbalt {

int MsgBox::DefaultAnswer(int style)
{
    static const int answers[6][3] = {
        {OK, OK, OK},
        {OK, Cancel, Cancel},
        {Abort, Retry, Ignore},
        {Yes, No, Cancel},
        {Yes, No, No},
        {Retry, Cancel, Cancel},
    };
    const int buttons = style & ButtonsMask;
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

} // namespace

PromptService &Prompts() { return g_prompts ? *g_prompts : g_headlessPrompts; }
void SetPromptService(PromptService *service) { g_prompts = service; }
ProgressReporter &Progress() { return g_progress ? *g_progress : g_silentProgress; }
void SetProgressReporter(ProgressReporter *reporter) { g_progress = reporter; }

} // namespace Corbalt
