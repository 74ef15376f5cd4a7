#pragma once

// What the window tests check of every window: its size comes from its layout, with its design
// size as the least, within the room its screen has.

#include "app/screenkit/WindowSize.h"
#include "common/widgets/Twips.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLayout>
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

// Whether a shown window holds its layout whole: it is as large as its layout's least (within its
// room), each of `whole` lies inside it, and so does every label it shows, each line of a label's
// text within the label's width.
inline ::testing::AssertionResult HoldsItsLayout(const QWidget &window, std::initializer_list<const QWidget *> whole)
{
    const QRect inside = window.rect();
    const QSize least = window.layout()->totalMinimumSize().boundedTo(ScreenKit::WindowRoom(window));
    if (window.width() < least.width() || window.height() < least.height())
        return ::testing::AssertionFailure() << qPrintable(window.objectName()) << " is " << window.width() << " x "
                                             << window.height() << ", its layout needs " << least.width() << " x "
                                             << least.height();
    QList<const QWidget *> widgets(whole);
    for (const QLabel *label : window.findChildren<QLabel *>())
        if (label->isVisibleTo(&window) && !label->text().isEmpty())
            widgets << label;
    for (const QWidget *widget : widgets) {
        const QRect area(widget->mapTo(&window, QPoint(0, 0)), widget->size());
        if (!inside.contains(area))
            return ::testing::AssertionFailure() << qPrintable(widget->objectName()) << " at " << area.x() << ","
                                                 << area.y() << " " << area.width() << " x " << area.height()
                                                 << " is cut by the window's " << inside.width() << " x "
                                                 << inside.height();
        if (const auto *label = qobject_cast<const QLabel *>(widget); label && !label->wordWrap()) {
            for (const QString &line : label->text().split(QLatin1Char('\n')))
                if (label->fontMetrics().horizontalAdvance(line) > label->contentsRect().width())
                    return ::testing::AssertionFailure() << qPrintable(label->objectName()) << " cuts \""
                                                         << qPrintable(line) << "\"";
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace Corbalt::Testing
