// The questions and messages a command asks through the prompt service, pictured as the program
// shows them.

#include "testing/gallery/Gallery.h"

#include "app/screenkit/QtPromptService.h"
#include "common/PromptService.h"

#include <QMessageBox>

#include <stdexcept>

namespace Corbalt::Gallery {

namespace {

// Records each prompt and answers it from the script, then with its default button.
class Recorder final : public PromptService
{
public:
    explicit Recorder(QList<int> answers) : m_answers(std::move(answers)) {}
    int Show(const QString &text, int style, const QString &title) override
    {
        shown.append({text, style, title});
        return m_answers.isEmpty() ? MsgBox::DefaultAnswer(style) : m_answers.takeFirst();
    }

    struct Shown
    {
        QString text;
        int style = 0;
        QString title;
    };
    QList<Shown> shown;

private:
    QList<int> m_answers;
};

} // namespace

std::unique_ptr<QWidget> AskedBox(const std::function<void()> &command, int which, QList<int> answers)
{
    PromptService *previous = InstalledPromptService();
    Recorder recorder(std::move(answers));
    SetPromptService(&recorder);
    try {
        command();
    } catch (...) {
        SetPromptService(previous);
        throw;
    }
    SetPromptService(previous);
    if (which >= recorder.shown.size())
        throw std::runtime_error("the command asked nothing there");
    const Recorder::Shown &asked = recorder.shown.at(which);
    std::unique_ptr<QMessageBox> box = ScreenKit::PromptBox(asked.text, asked.style, asked.title, nullptr);
    box->setObjectName(QStringLiteral("PromptBox"));
    return box;
}

} // namespace Corbalt::Gallery
