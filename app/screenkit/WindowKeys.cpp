/*
 * Narrows raw Qt events down to the key presses of one window, and runs the list screen command
 * that such a key stands for.
 */
#include "app/screenkit/WindowKeys.h"

#include <QKeyEvent>
#include <QWidget>

namespace Corbalt::ScreenKit {

std::optional<WindowKey> KeyPressIn(const QWidget *window, QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return std::nullopt;
    auto *widget = qobject_cast<QWidget *>(watched);
    // isAncestorOf stops at window borders, so a key pressed in a dialog the window owns is not
    // taken.
    if (!widget || (widget != window && !window->isAncestorOf(widget)))
        return std::nullopt;
    const auto *key = static_cast<QKeyEvent *>(event);
    return WindowKey{key->key(), key->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier), widget};
}

bool ListScreenKey(QWidget &window, const WindowKey &key, const std::vector<ListKeyCommand> &commands,
                   const std::function<bool(const QString &button)> &enabled)
{
    if ((key.modifiers == Qt::NoModifier && key.key == Qt::Key_Escape) ||
        (key.modifiers == Qt::ControlModifier && key.key == Qt::Key_Q)) {
        window.close();
        return true;
    }
    // The match is exact: Ctrl+Shift with a command's key is left to others.
    if (key.modifiers != Qt::ControlModifier)
        return false;
    for (const ListKeyCommand &command : commands) {
        if (command.key != key.key)
            continue;
        // The first command with the key ends the search, enabled or not.
        if (command.button.isEmpty() || enabled(command.button))
            command.run();
        return true;
    }
    return false;
}

} // namespace Corbalt::ScreenKit
