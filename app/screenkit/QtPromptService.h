#pragma once

#include "common/PromptService.h"

#include <QMessageBox>

#include <memory>

namespace Corbalt::ScreenKit {

// The message box of a prompt as the program shows it (its icon, buttons and default), not yet
// shown; the gallery pictures questions through it.
std::unique_ptr<QMessageBox> MakePromptBox(const QString &text, int style, const QString &title, QWidget *parent);

// Prompts as message boxes of the running program.
class QtPromptService final : public PromptService
{
public:
    int Show(const QString &text, int style, const QString &title) override;
    QString InputBox(const QString &prompt, const QString &title, const QString &defaultText = QString()) override;
};

} // namespace Corbalt::ScreenKit
