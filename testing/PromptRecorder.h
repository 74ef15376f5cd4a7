#pragma once

#include "common/PromptService.h"

#include <QList>
#include <QString>

#include <deque>
#include <functional>

namespace Corbalt::Testing {

// Records every prompt and answers from a script; unscripted prompts take their default button.
// Installs itself as the program's prompt service for its lifetime.
class PromptRecorder final : public PromptService
{
public:
    struct Prompt
    {
        QString text;
        int style = 0;
        QString title;
    };

    PromptRecorder();
    ~PromptRecorder() override;
    PromptRecorder(const PromptRecorder &) = delete;
    PromptRecorder &operator=(const PromptRecorder &) = delete;

    void Answer(int answer)
    {
        m_script.push_back([answer] { return answer; });
    }
    // An answer that first does what another user does while the question is open.
    void AnswerAfter(std::function<void()> meanwhile, int answer)
    {
        m_script.push_back([meanwhile = std::move(meanwhile), answer] {
            meanwhile();
            return answer;
        });
    }
    int Show(const QString &text, int style, const QString &title) override;
    // Input boxes: recorded with prompts() (style -1) and answered from their own script;
    // unscripted ones take their default text. An empty answer is a Cancel.
    void AnswerText(const QString &answer) { m_texts.push_back(answer); }
    QString InputBox(const QString &prompt, const QString &title, const QString &defaultText = QString()) override;
    static constexpr int kInputBox = -1;

    const QList<Prompt> &prompts() const { return m_prompts; }
    bool empty() const { return m_prompts.isEmpty(); }
    const Prompt &last() const { return m_prompts.last(); }
    void clear() { m_prompts.clear(); }

private:
    std::deque<std::function<int()>> m_script;
    std::deque<QString> m_texts;
    QList<Prompt> m_prompts;
};

// A progress reporter that remembers what it was told.
class ProgressRecorder final : public ProgressReporter
{
public:
    ProgressRecorder();
    ~ProgressRecorder() override;

    void Start(const QString &caption, int maximum) override;
    void SetValue(int value) override { values << value; }
    void SetCaption(const QString &caption) override { captions << caption; }
    void Finish() override { finished = true; }

    QStringList captions;
    QList<int> values;
    int maximum = 0;
    bool finished = false;
};

} // namespace Corbalt::Testing
