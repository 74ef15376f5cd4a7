/*
 * Rewrites a college team name through a fixed chain of text steps: case and marks first, then
 * endings, then leading abbreviations, and last whole names. Each step works on the result of the
 * one before, so their order matters. A name that no step matches comes back merely trimmed and in
 * upper case.
 */
#include "business/weblines/CollegeNames.h"

#include <array>
#include <utility>

namespace Corbalt {

namespace {

void replacePrefix(QString &name, QLatin1StringView prefix, QLatin1StringView with)
{
    if (name.startsWith(prefix))
        name = with + name.mid(prefix.size());
}

} // namespace

QString NormalizeCollegeName(const QString &sTeam, CollegeNameRules rules)
{
    QString name = sTeam.trimmed().toUpper();
    // The form with its blank goes first; otherwise "DUKE U (N)" would keep a trailing blank and
    // miss the " U" test below.
    name.remove(QStringLiteral(" (N)"));
    name.remove(QStringLiteral("(N)"));
    if (name.endsWith(QLatin1StringView(" U")))
        name.chop(2);
    // "OHIO STA" loses one letter and "OHIO STAT" two, so both end as "OHIO ST".
    if (name.endsWith(QLatin1StringView(" STA")))
        name.chop(1);
    if (name.endsWith(QLatin1StringView(" STAT")))
        name.chop(2);
    // The six characters of " COLLE" are cut before the full word is added: "BOSTON COLLE" gives
    // "BOSTON COLLEGE".
    if (name.endsWith(QLatin1StringView(" COLLE")))
        name = name.left(name.size() - 6) + QStringLiteral(" COLLEGE");
    replacePrefix(name, QLatin1StringView("SO "), QLatin1StringView("SOUTHERN "));
    replacePrefix(name, QLatin1StringView("NO "), QLatin1StringView("NORTHERN "));
    if (rules == CollegeNameRules::Lines)
        replacePrefix(name, QLatin1StringView("S "), QLatin1StringView("SOUTH "));

    // Each test sees the result of the one before.
    static const std::array<std::pair<QLatin1StringView, QLatin1StringView>, 10> wholeNames{{
        {QLatin1StringView("BOWLING GREE"), QLatin1StringView("BOWLING GREEN")},
        {QLatin1StringView("TOWSON STATE"), QLatin1StringView("TOWSON")},
        {QLatin1StringView("LOYOLA CHICAGO"), QLatin1StringView("LOYOLA IL")},
        {QLatin1StringView("CAL SANTA BARB"), QLatin1StringView("UC SANTA BARBARA")},
        {QLatin1StringView("CAL RIVERSIDE"), QLatin1StringView("UC RIVERSIDE")},
        {QLatin1StringView("CAL IRVINE"), QLatin1StringView("UC IRVINE")},
        {QLatin1StringView("CAL POLY SLO"), QLatin1StringView("CAL POLY")},
        {QLatin1StringView("CS SACRAMENTO"), QLatin1StringView("SACRAMENTO STATE")},
        {QLatin1StringView("NC CHARLOTTE"), QLatin1StringView("CHARLOTTE")},
        {QLatin1StringView("TENNESSEE CHAT"), QLatin1StringView("CHATTANOOGA")},
    }};
    // Only an exact match of the whole name counts, and no replacement equals another entry's
    // search name.
    for (const auto &[from, to] : wholeNames) {
        if (name == from)
            name = to;
    }
    // Whatever follows the prefix is dropped: "SAINT MARY'S CA" also becomes "ST MARYS".
    if (name.startsWith(QLatin1StringView("SAINT MARY")))
        name = QStringLiteral("ST MARYS");
    return name;
}

} // namespace Corbalt
