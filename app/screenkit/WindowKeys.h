#pragma once

#include <QString>
#include <Qt>

#include <functional>
#include <optional>
#include <vector>

class QEvent;
class QObject;
class QWidget;

namespace Corbalt::ScreenKit {

// A key pressed in a window's own keys: in the window or one of its children. The modifiers
// leave out the keypad's, so Enter on the keypad is Enter.
struct WindowKey
{
    int key;
    Qt::KeyboardModifiers modifiers;
    QWidget *widget; // where it was pressed
};
// The key of a key press in `window`; nothing for any other event or a press elsewhere.
std::optional<WindowKey> KeyPressIn(const QWidget *window, QObject *watched, QEvent *event);

// A list screen's command on Ctrl and a key, run while its toolbar button (by key; none when
// empty) is enabled.
struct ListKeyCommand
{
    int key;
    QString button;
    std::function<void()> run;
};
// The keys a list screen shares: Escape and Ctrl+Q close the window, Ctrl and a command's key
// runs it. True when the key was one of these (taken even while its button is off).
bool ListScreenKey(QWidget &window, const WindowKey &key, const std::vector<ListKeyCommand> &commands,
                   const std::function<bool(const QString &button)> &enabled);

} // namespace Corbalt::ScreenKit
