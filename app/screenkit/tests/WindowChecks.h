#pragma once

// What the window tests check of every window: its size comes from its layout, with its design
// size as the least, within the room its screen has.

#include "app/screenkit/WindowSize.h"
#include "common/widgets/Twips.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace Corbalt::Testing {

inline ::testing::AssertionResult FitsItsLayout(const QWidget &window)
{
    const QSize design = ScreenKit::DesignSize(window);
    if (!design.isValid())
        return ::testing::AssertionFailure() << qPrintable(window.objectName()) << " is not sized from its layout";
    const QSize room = ScreenKit::WindowRoom(window);
    const QSize least = QSize(Widgets::TwipsToPixelsX(design.width(), &window),
                              Widgets::TwipsToPixelsY(design.height(), &window))
                            .boundedTo(room);
    const QSize hint = window.sizeHint().boundedTo(room);
    if (window.width() < hint.width() || window.height() < hint.height() || window.width() < least.width() ||
        window.height() < least.height())
        return ::testing::AssertionFailure()
            << qPrintable(window.objectName()) << " is " << window.width() << " x " << window.height()
            << ", its layout asks for " << hint.width() << " x " << hint.height() << " and its design size is "
            << least.width() << " x " << least.height();
    return ::testing::AssertionSuccess();
}

} // namespace Corbalt::Testing
