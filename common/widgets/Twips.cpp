/*
 * Converts between twips and pixels through the logical resolution of a widget's screen,
 * separately for each axis since the two may differ.
 */
#include "common/widgets/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace Corbalt::Widgets {

namespace {

QScreen *ScreenOf(const QWidget *widget)
{
    if (widget && widget->screen())
        return widget->screen();
    return QGuiApplication::primaryScreen();
}

// 1440 twips make an inch, so 96 dpi gives 15. A resolution of 0, which the callers pass when
// there is no screen, gives 15 as well and avoids a division by zero.
double PerPixel(double dpi) { return dpi > 0 ? 1440.0 / dpi : 15.0; }

} // namespace

double TwipsPerPixelX(const QWidget *widget)
{
    const QScreen *screen = ScreenOf(widget);
    return PerPixel(screen ? screen->logicalDotsPerInchX() : 0);
}

double TwipsPerPixelY(const QWidget *widget)
{
    const QScreen *screen = ScreenOf(widget);
    return PerPixel(screen ? screen->logicalDotsPerInchY() : 0);
}

int TwipsToPixelsX(double twips, const QWidget *widget)
{
    // A half goes to the even pixel: at 15 twips a pixel, 22.5 twips are 1.5 and give 2, and 37.5
    // are 2.5 and also give 2.
    return static_cast<int>(std::nearbyint(twips / TwipsPerPixelX(widget)));
}

int TwipsToPixelsY(double twips, const QWidget *widget)
{
    return static_cast<int>(std::nearbyint(twips / TwipsPerPixelY(widget)));
}

double PixelsToTwipsX(int pixels, const QWidget *widget) { return pixels * TwipsPerPixelX(widget); }
double PixelsToTwipsY(int pixels, const QWidget *widget) { return pixels * TwipsPerPixelY(widget); }

} // namespace Corbalt::Widgets
