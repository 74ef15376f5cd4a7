#pragma once

class QLineEdit;
class QWidget;

// The look shared by the controls that are a text box with a small button at its right edge
// (the lookup box, the date picker).
namespace Corbalt::Widgets {

// The text box fills owner; the button sits inside its right edge and the text stops before it.
void LayOutDropButton(QWidget *owner, QLineEdit *text, QWidget *button);

// The owner's tool tip and "what's this" text, shown over both of its parts.
void ShareTips(const QWidget *owner, QLineEdit *text, QWidget *button);

} // namespace Corbalt::Widgets
