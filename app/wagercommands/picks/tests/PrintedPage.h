#pragma once

// A page of a recording printer as characters, for the tests of the wager screen's printouts:
// each piece at the column its position gives in its own font, rows in order with the empty
// rows of the body font kept.

#include "printing/print/RecordingSurface.h"

#include <QMap>
#include <QStringList>

namespace PicksPrintTests {

inline QStringList PrintedPage(const Corbalt::Printing::RecordingSurface &surface, int page)
{
    struct Row
    {
        QString text;
        double fontSize = 0;
    };
    QMap<double, Row> rows;
    for (const auto &item : surface.Items()) {
        if (item.page != page)
            continue;
        Row &row = rows[item.y];
        if (row.fontSize == 0)
            row.fontSize = item.fontSize;
        const int column = int(item.x / (12 * item.fontSize) + 0.5);
        row.text = row.text.leftJustified(column).left(column) + item.text;
    }
    QStringList page_;
    double lastY = -1;
    for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
        // Empty rows of the body font between two printed ones.
        if (lastY >= 0 && it->fontSize == 10)
            for (double y = lastY + 240; y + 1 < it.key(); y += 240)
                page_.append(QString());
        page_.append(it->text);
        lastY = it.key();
    }
    return page_;
}

// All pages, each under its number, as one text (the golden files' form).
inline QString PrintedDocument(const Corbalt::Printing::RecordingSurface &surface)
{
    QString text;
    for (int page = 1; page <= surface.Page(); ++page) {
        text += QStringLiteral("=== page %1 ===\n").arg(page);
        for (const QString &row : PrintedPage(surface, page))
            text += row + QLatin1Char('\n');
    }
    return text;
}

} // namespace PicksPrintTests
