#pragma once

class QWidget;

// Lengths of forms and controls are twips (1/1440 inch); they convert to pixels through the
// screen's logical resolution (15 twips a pixel at 96 dpi).
namespace Corbalt::Widgets {

// The screen of widget (or the primary screen) decides; 15 when there is no screen at all.
double TwipsPerPixelX(const QWidget *widget = nullptr);
double TwipsPerPixelY(const QWidget *widget = nullptr);

// Rounded to whole pixels, halves to even as every conversion of the system rounds.
int TwipsToPixelsX(double twips, const QWidget *widget = nullptr);
int TwipsToPixelsY(double twips, const QWidget *widget = nullptr);
double PixelsToTwipsX(int pixels, const QWidget *widget = nullptr);
double PixelsToTwipsY(int pixels, const QWidget *widget = nullptr);

} // namespace Corbalt::Widgets
