#pragma once

#include "common/PromptService.h"

#include <memory>

class QMessageBox;
class QWidget;

namespace Corbalt::ScreenKit {

// The message box a prompt is shown in: the style's buttons, its default button and icon, the
// program's own icon picture.
std::unique_ptr<QMessageBox> MessageBoxFor(const QString &text, int style, const QString &title, QWidget *parent);

// Prompts as message boxes of the running program.
class QtPromptService final : public PromptService
{
public:
    int Show(const QString &text, int style, const QString &title) override;
    QString InputBox(const QString &prompt, const QString &title, const QString &defaultText = QString()) override;
};

} // namespace Corbalt::ScreenKit
