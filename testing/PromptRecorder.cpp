#include "testing/PromptRecorder.h"

namespace Corbalt::Testing {

PromptRecorder::PromptRecorder() { SetPromptService(this); }
PromptRecorder::~PromptRecorder() { SetPromptService(nullptr); }

int PromptRecorder::Show(const QString &text, int style, const QString &title)
{
    m_prompts.append({text, style, title});
    if (m_script.empty())
        return MsgBox::DefaultAnswer(style);
    const int answer = m_script.front();
    m_script.pop_front();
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
