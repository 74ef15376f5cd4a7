#pragma once

#include "common/PromptService.h"

#include <QDialog>

class QLabel;
class QProgressBar;

namespace Corbalt::ScreenKit {

// The small "Please Wait..." window of long operations: a caption, a message, and a bar when
// the operation knows how far it has to go.
class QtProgressWindow final : public QDialog, public ProgressReporter
{
public:
    explicit QtProgressWindow(QWidget *parent = nullptr);

    void Start(const QString &caption, int maximum) override;
    void SetValue(int value) override;
    void SetCaption(const QString &caption) override;
    void Finish() override;

private:
    void repaintNow();

    QLabel *m_message;   // owned by the window
    QLabel *m_wait;      // owned by the window
    QProgressBar *m_bar; // owned by the window
};

} // namespace Corbalt::ScreenKit
