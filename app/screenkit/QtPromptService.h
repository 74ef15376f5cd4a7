#pragma once

#include "common/PromptService.h"

namespace Corbalt::ScreenKit {

// Prompts as message boxes of the running program.
class QtPromptService final : public PromptService
{
public:
    int Show(const QString &text, int style, const QString &title) override;
    QString InputBox(const QString &prompt, const QString &title, const QString &defaultText = QString()) override;
};

} // namespace Corbalt::ScreenKit
