/*
 * Puts a table of key presses through ListScreenKey and checks three outcomes for each: whether
 * the key was taken, whether the window closed and which command ran. Every case gets a fresh
 * window, because a closing key hides it and would spoil the case after it.
 */
#include "app/screenkit/WindowKeys.h"

#include <gtest/gtest.h>

#include <QWidget>

using namespace Corbalt;

TEST(WindowKeys, ListScreenKeysCloseAndRunEnabledCommandsOnly)
{
    struct Case
    {
        int key;
        Qt::KeyboardModifiers modifiers;
        bool taken, closes;
        QString ran;
    };
    // New's button is on, Delete's off; Help has no button.
    const Case cases[] = {
        {Qt::Key_Escape, Qt::NoModifier, true, true, {}},
        {Qt::Key_Q, Qt::ControlModifier, true, true, {}},
        {Qt::Key_N, Qt::ControlModifier, true, false, QStringLiteral("New")},
        {Qt::Key_D, Qt::ControlModifier, true, false, {}}, // taken, though its button is off
        {Qt::Key_H, Qt::ControlModifier, true, false, QStringLiteral("Help")},
        {Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier, false, false, {}},
        {Qt::Key_N, Qt::NoModifier, false, false, {}},
        {Qt::Key_X, Qt::ControlModifier, false, false, {}},
        {Qt::Key_Escape, Qt::ShiftModifier, false, false, {}},
    };
    for (const Case &c : cases) {
        QWidget window;
        window.show();
        QString ran;
        const std::vector<ScreenKit::ListKeyCommand> commands{
            {Qt::Key_N, QStringLiteral("New"), [&ran] { ran = QStringLiteral("New"); }},
            {Qt::Key_D, QStringLiteral("Delete"), [&ran] { ran = QStringLiteral("Delete"); }},
            {Qt::Key_H, QString(), [&ran] { ran = QStringLiteral("Help"); }}};
        // The last argument tells whether a named button is enabled. It refuses Delete alone, so
        // Ctrl+D must come back as taken while its command leaves ran empty.
        const bool taken = ScreenKit::ListScreenKey(window, {c.key, c.modifiers, &window}, commands,
                                                    [](const QString &button) { return button != "Delete"; });
        EXPECT_EQ(taken, c.taken) << c.key;
        // Closing is read from visibility, which works only because the window was shown before
        // the key was sent.
        EXPECT_EQ(!window.isVisible(), c.closes) << c.key;
        EXPECT_EQ(ran, c.ran) << c.key;
    }
}
