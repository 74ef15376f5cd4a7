/*
 * Turns the lines feed into game records and passes them on one at a time. ReadMakerXMLLines
 * checks that the document belongs to the sport, finds the group for the week or date, fills
 * m_downloadedLine for each game and calls m_matchLine. The matcher gets no argument and works on
 * that shared record, so it must be done with a game before the next one clears it. Sport and
 * Week, or GameDate, have to be set before reading.
 */
#include "business/weblines/CWebLines.h"

#include "business/datacore/WriteGuard.h"
#include "business/weblines/frmStatus.h"
#include "common/Conversion.h"
#include "platform/web/XmlDocument.h"

#include <exception>

namespace Corbalt {

using Platform::Xml::RequiredAttribute;

CWebLines::CWebLines(QObject *parent) : CWebFrame(parent)
{
    // Replaces the maintenance right set by the base constructor. The site and translation
    // refreshes started from this object are given the same right.
    SetWriteRight(WriteGuard::kModifyLinesRight);
    // The default matcher, which SetLineMatcher can replace. Capturing this is sound because a
    // QObject cannot be copied, so the function cannot end up in another object.
    m_matchLine = [this] { MatchDownloadedLine(); };
}

QString CWebLines::DownloadName(DownloadType kind) const
{
    return kind == DownloadType::Lines ? QStringLiteral("Lines") : QString();
}

// Called by SetSportID once it has found the sport's row; a NULL amount becomes 0.
void CWebLines::ReadSport(const Platform::Recordset &sport)
{
    const QVariant amount = sport.Value(QStringLiteral("LineInactivateAmt"));
    m_lineInactivateAmt = amount.isNull() ? 0.0 : Conv::Val(amount.toString());
}

namespace {

// A game without one of the parts the feed must give ends the reading.
struct IncompleteGame : std::exception
{
    const char *what() const noexcept override { return "a game of the lines feed is incomplete"; }
};

QDomElement requiredChild(const QDomElement &game, const QString &name)
{
    // An absent child comes back as a null element whose text would read as empty, so it is turned
    // into a failure here. A child that is present but empty passes.
    const QDomElement child = game.firstChildElement(name);
    if (child.isNull())
        throw IncompleteGame();
    return child;
}

} // namespace

void CWebLines::ReadMakerXMLLines(const Platform::XmlDocument &LinesDocument)
{
    try {
        const bool football = Sport() == SportType::NFL || Sport() == SportType::CFB;
        // The games of one date, or for football of one week ("Week 5" selects week "5"); the
        // key is compared here, never put into a query.
        const QString selector = football ? QStringLiteral("week") : QStringLiteral("date");
        const QString key = football ? Week().toUpper().remove(QStringLiteral("WEEK")).trimmed()
                                     : Conv::Format(GameDate(), QStringLiteral("mm/dd/yyyy"));
        const QDomElement root = LinesDocument.DocumentElement();
        // Keeps a feed of another sport from being read. A sport without a prefix expects just
        // "_Lines".
        if (root.isNull() || root.tagName() != MakerFeedPrefix(Sport()) + QStringLiteral("_Lines"))
            return;
        QDomElement games = root.firstChildElement(QStringLiteral("Games"));
        // attribute() gives an empty string for a missing attribute, so without the hasAttribute
        // test an empty key would match a group that has no week or date. The first matching group
        // is the one used.
        while (!games.isNull() && !(games.hasAttribute(selector) && games.attribute(selector) == key))
            games = games.nextSiblingElement(QStringLiteral("Games"));
        if (games.isNull())
            return;

        for (QDomElement game = games.firstChildElement(); !game.isNull(); game = game.nextSiblingElement()) {
            frmStatus::Default().Timer_Timer();
            DownloadedLine &line = m_downloadedLine;
            line.Clear();
            // A football group covers a week, so each game states its own date; in other sports
            // the group was already chosen by date.
            if (football)
                line.GameDate = RequiredAttribute<IncompleteGame>(game, QStringLiteral("date"));
            // "7:05 PM ET" becomes "7:05 PM " with the blank left at the end.
            line.GameTime = RequiredAttribute<IncompleteGame>(game, QStringLiteral("time")).remove(QStringLiteral("ET"));
            // Every required part is read before the matcher is called, so a game that lacks one
            // throws first and is never handed on half filled.
            const QDomElement away = requiredChild(game, QStringLiteral("Away"));
            const QDomElement home = requiredChild(game, QStringLiteral("Home"));
            const QDomElement spread = requiredChild(game, QStringLiteral("Spread"));
            const QDomElement total = requiredChild(game, QStringLiteral("OU"));
            line.AwayTeam = Platform::Xml::Text(away);
            line.HomeTeam = Platform::Xml::Text(home);
            line.AwayRot = RequiredAttribute<IncompleteGame>(away, QStringLiteral("rot"));
            line.HomeRot = RequiredAttribute<IncompleteGame>(home, QStringLiteral("rot"));
            line.AwayMoneyLine = RequiredAttribute<IncompleteGame>(away, QStringLiteral("moneyLine"));
            line.HomeMoneyLine = RequiredAttribute<IncompleteGame>(home, QStringLiteral("moneyLine"));
            line.Spread = Platform::Xml::Text(spread);
            line.Total = Platform::Xml::Text(total);
            line.AwaySpreadVig = RequiredAttribute<IncompleteGame>(spread, QStringLiteral("awayVig")).toUpper();
            line.HomeSpreadVig = RequiredAttribute<IncompleteGame>(spread, QStringLiteral("homeVig")).toUpper();
            line.OverVig = RequiredAttribute<IncompleteGame>(total, QStringLiteral("overVig")).toUpper();
            line.UnderVig = RequiredAttribute<IncompleteGame>(total, QStringLiteral("underVig")).toUpper();
            // Calling an empty std::function throws, and the catch below would then end the
            // reading at the first game.
            if (m_matchLine)
                m_matchLine();
        }
    } catch (const std::exception &) {
        // The reader ends here; the games handed on before stay, and the download goes on.
    }
}

} // namespace Corbalt
