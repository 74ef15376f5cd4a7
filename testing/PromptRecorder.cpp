/*
 * Stands in for the user in tests: each recorder makes itself the program's prompt service or
 * progress reporter when built and clears that place when destroyed, so the lives of two of one
 * kind must not overlap.
 */
#include "testing/PromptRecorder.h"

namespace Corbalt::Testing {

PromptRecorder::PromptRecorder() { SetPromptService(this); }
PromptRecorder::~PromptRecorder() { SetPromptService(nullptr); }

int PromptRecorder::Show(const QString &text, int style, const QString &title)
{
    m_prompts.append({text, style, title});
    if (m_script.empty())
        return MsgBox::DefaultAnswer(style);
    // Taken off the script before it runs, so an answer that itself raises a prompt meets the next
    // one.
    const std::function<int()> answer = std::move(m_script.front());
    m_script.pop_front();
    return answer();
}

QString PromptRecorder::InputBox(const QString &prompt, const QString &title, const QString &defaultText)
{
    m_prompts.append({prompt, kInputBox, title});
    if (m_texts.empty())
        return defaultText;
    QString answer = m_texts.front();
    m_texts.pop_front();
    return answer;
}

ProgressRecorder::ProgressRecorder() { SetProgressReporter(this); }
ProgressRecorder::~ProgressRecorder() { SetProgressReporter(nullptr); }

void ProgressRecorder::Start(const QString &caption, int max)
{
    captions << caption;
    maximum = max;
    finished = false;
}

} // namespace Corbalt::Testing
