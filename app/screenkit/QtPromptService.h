#pragma once

#include "common/PromptService.h"

#include <memory>

class QMessageBox;
class QWidget;

namespace Corbalt::ScreenKit {

// The box Show opens for a prompt, its buttons and icon by the style (the gallery pictures it).
std::unique_ptr<QMessageBox> PromptBox(const QString &text, int style, const QString &title, QWidget *parent = nullptr);

// Prompts as message boxes of the running program.
class QtPromptService final : public PromptService
{
public:
    int Show(const QString &text, int style, const QString &title) override;
    QString InputBox(const QString &prompt, const QString &title, const QString &defaultText = QString()) override;
};

} // namespace Corbalt::ScreenKit
