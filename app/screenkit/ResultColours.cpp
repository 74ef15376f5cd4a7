#include "app/screenkit/ResultColours.h"

namespace Corbalt::ScreenKit {

QColor ResultColour(const QString &result, bool highlighted)
{
    // On the selection the light colours could not be read: the selection's own text colour.
    if (highlighted)
        return {};
    const QString text = result.trimmed();
    if (text == QLatin1String("Pending"))
        return kResultBlue;
    if (text == QLatin1String("Player Won"))
        return kResultGreen;
    if (text == QLatin1String("Player Lost"))
        return kResultRed;
    return kResultBlack;
}

} // namespace Corbalt::ScreenKit
