/*
 * Answers the lines screen's questions about its columns, its Web button and its prompt as plain
 * functions of their arguments, with no state kept between calls. A page's widths come in two
 * steps: the bet style's text gives a layout code, and the code with the vig setting gives the
 * widths.
 */
#include "app/lines/LinesLayout.h"

namespace Corbalt::Lines {

int ColumnCodeOf(const QString &betStyle, bool allowTies)
{
    if (betStyle == QLatin1String("Point Spread & Money Line"))
        return kSpreadMoneyLayout;
    if (betStyle == QLatin1String("Point Spread"))
        return kSpreadLayout;
    if (betStyle == QLatin1String("Money Line"))
        return allowTies ? kTiesLayout : kMoneyLayout;
    if (betStyle == QLatin1String("Future"))
        return kOddsLayout;
    return -1;
}

ColumnLayout ColumnLayoutOf(int code, bool applyVig)
{
    constexpr ColumnLayout widthsA{0, 12685, 13115, 12850, true, true, 1080};
    constexpr ColumnLayout widthsB{0, 8190, 8625, 8340, true, false, 1080};
    constexpr ColumnLayout widthsC{0, 6675, 7105, 6805, false, false, 1080};
    constexpr ColumnLayout widthsD{1, 5835, 6285, 6007, true, true, 1080};
    switch (code) {
    case kSpreadLayout:
    case kSpreadMoneyLayout:
        return applyVig ? widthsA : widthsB;
    case kMoneyLayout:
        return widthsC;
    case kOddsLayout:
        return widthsD;
    // Starts from the narrow spread widths whatever applyVig says, so a ties page has no vig
    // headers. Its money header becomes 1080 + 1530 = 2610 twips wide.
    case kTiesLayout: {
        // The money line header spans the tie column where the line header stood.
        ColumnLayout ties = widthsB;
        ties.lineHeader = false;
        ties.moneyHeaderWidth = 1080 + 1530;
        return ties;
    }
    // A code outside the enum, -1 included, gets the spread widths.
    default:
        return applyVig ? widthsA : widthsB;
    }
}

bool WebOffersVigChoice(const QString &seasonText, bool applyVig)
{
    return applyVig
        && (seasonText.contains(QLatin1String("MLB"), Qt::CaseSensitive)
            || seasonText.contains(QLatin1String("NHL"), Qt::CaseSensitive));
}

QString DefaultPrompt(int pageKind)
{
    switch (pageKind) {
    case 0:
        return QStringLiteral("Update lines.");
    case 1:
        return QStringLiteral("Update odds.");
    default:
        return QStringLiteral("Select a season.");
    }
}

} // namespace Corbalt::Lines
