/*
 * Chooses text colours for grid cells by looking a trimmed text up in a short table, each public
 * function supplying its own table and fallback. PaymentRowColour builds on RecipientColour.
 */
#include "app/screenkit/ResultColours.h"

#include <QList>

namespace Corbalt::ScreenKit {

namespace {

struct NamedColour
{
    const char *text;
    QColor colour;
};

// On the selection the light colours could not be read: the selection's own text colour.
QColor colourOf(const QString &text, bool highlighted, const QList<NamedColour> &colours, const QColor &otherwise)
{
    if (highlighted)
        return {};
    const QString trimmed = text.trimmed();
    for (const NamedColour &named : colours) {
        // The comparison is case-sensitive: " Pending " matches after trimming, "pending" falls
        // through to the fallback.
        if (trimmed == QLatin1String(named.text))
            return named.colour;
    }
    return otherwise;
}

} // namespace

QColor ResultColour(const QString &result, bool highlighted)
{
    static const QList<NamedColour> colours{
        {"Pending", kResultBlue}, {"Player Won", kResultGreen}, {"Player Lost", kResultRed}};
    return colourOf(result, highlighted, colours, kResultBlack);
}

QColor RecipientColour(const QString &recipient, bool highlighted)
{
    static const QList<NamedColour> colours{{"Manager", kResultRed}, {"Player", kResultGreen}};
    return colourOf(recipient, highlighted, colours, QColor());
}

QColor PaymentRowColour(const QString &recipient, bool cash, bool highlighted)
{
    if (highlighted)
        return {};
    // The highlight case has already returned, hence the plain false; a cash row for a recipient
    // outside the table still gets an invalid colour.
    return cash ? RecipientColour(recipient, false) : kLedgerEntryPurple;
}

} // namespace Corbalt::ScreenKit
