// The outside XML lines feeds and the lines service: each turns the games of its document into
// downloaded lines for the matcher.

#include "business/weblines/CWebLines.h"

#include "business/reference/CTeamTranslate.h"
#include "business/weblines/CollegeNames.h"
#include "business/weblines/LinesFeedText.h"
#include "business/weblines/frmStatus.h"
#include "common/Clock.h"
#include "common/Conversion.h"
#include "common/CorbaltError.h"

#include <QDomElement>

namespace Corbalt {

using LinesFeed::FeedFormatError;
using Platform::Xml::RequiredAttribute;
using Platform::Xml::SelectNodes;
using Platform::Xml::SelectSingleNode;
using Platform::Xml::Text;

namespace {

// These sports are downloaded by week, so the readers skip the comparison with the download's day
// for them.
bool football(SportType sport)
{
    return sport == SportType::NFL || sport == SportType::CFB;
}

// The element the reader cannot do without, or the feed is malformed.
QDomElement required(const QDomNode &parent, const QString &path, const QString &owner)
{
    // toElement() turns an attribute or text node into a null element, so a path that leads to one
    // of those counts as missing too. The owner only serves the message, as in "a line without
    // PeriodDescription".
    const QDomElement element = SelectSingleNode(parent, path).toElement();
    if (element.isNull())
        throw FeedFormatError(owner + QStringLiteral(" without ") + path);
    return element;
}

// Demands that the element exists, not that it has text: an empty element passes and yields its
// empty text.
QString requiredText(const QDomNode &parent, const QString &path, const QString &owner)
{
    return Text(required(parent, path, owner));
}

// The text of an optional element or attribute; "" when it is missing.
QString optionalText(const QDomNode &parent, const QString &path)
{
    const QDomNode node = SelectSingleNode(parent, path);
    return node.isNull() ? QString() : Text(node);
}

// Whether the node's first child has content of its own: a game or group worth reading.
bool firstChildHasContent(const QDomNode &node)
{
    // Looks at the first child alone: <game><date>x</date></game> passes, while <game/> and
    // <game><date/></game> do not.
    return Platform::Xml::HasChildNodes(node.firstChild());
}

// The first element of that name anywhere below the node, or the default.
QString GetNodeText(const QDomNode &node, const QString &name, const QString &sDefault)
{
    // Failures of the lookup also end in the default, so readers built on this function do not
    // stop at a missing value. An element that exists but is empty is not missing and gives its
    // own text.
    try {
        const QDomNode found = SelectSingleNode(node, QStringLiteral(".//") + name);
        return found.isNull() ? sDefault : Text(found);
    } catch (...) {
        return sDefault;
    }
}

// Brings the board's date into the form DateText gives the feeds' dates, which is what allows the
// readers to compare days as plain text.
QString downloadDay(const QString &gameDate)
{
    return LinesFeed::DateText(gameDate);
}

// The sub-type the BETJAMAICA feed names each sport by.
QString betJamaicaSubType(SportType sport)
{
    // The texts are compared exactly with the feed's SportSubType; note that the two college
    // sports differ, "College" for football and "NCAA" for basketball.
    switch (sport) {
    case SportType::NFL:
        return QStringLiteral("NFL");
    case SportType::CFB:
        return QStringLiteral("College");
    case SportType::NBA:
        return QStringLiteral("NBA");
    case SportType::CBB:
        return QStringLiteral("NCAA");
    case SportType::MLB:
        return QStringLiteral("MLB");
    case SportType::NHL:
        return QStringLiteral("NHL");
    case SportType::WNBA:
        return QStringLiteral("WNBA");
    default:
        return QString();
    }
}

} // namespace

// Runs a reader's body and turns its exceptions into one entry in the error list, so a malformed
// feed does not end the download. True means the body ran to its end or returned early, even if it
// handed on no line. Lines handed on before a failure are not taken back.
bool CWebLines::ReadSiteGuarded(const QString &sSiteLabel, const std::function<void()> &read)
{
    QString why;
    try {
        read();
        return true;
    } catch (const FeedFormatError &e) {
        why = e.Reason();
    } catch (const CorbaltError &e) {
        // Errors raised under the source "TextWalk" get a plain explanation in place of their own
        // description.
        why = e.Source() == u"TextWalk" ? QStringLiteral("the page ends inside a game") : e.Description();
    } catch (const std::exception &e) {
        why = QString::fromUtf8(e.what());
    }
    // The site's configured name is preferred; the label passed in is used only while no site name
    // is set.
    const QString site = SiteName().isEmpty() ? sSiteLabel : SiteName().toUpper();
    AddError(QStringLiteral("The lines of ") + site + QStringLiteral(" could not be read: ") + why);
    return false;
}

// Passes the current line to the matcher, if one is installed; without one the line is dropped.
// The readers clear and refill the same object for the next game, so the matcher has to take what
// it needs before it returns.
void CWebLines::HandOnLine()
{
    // The readers loop without returning to the event loop, so the status window's timer step is
    // called by hand for each line.
    frmStatus::Default().Timer_Timer();
    if (m_matchLine)
        m_matchLine();
}

// The lookup is bound to the download's SportID, and the system's name comes back through the last
// argument.
QString CWebLines::DoubleHeaderTeam(const QString &sName)
{
    CTeamTranslate translator;
    translator.SetActiveConnection(ActiveConnection());
    QString actual;
    translator.Translate(SportID(), sName, actual);
    return actual;
}

namespace {

// The BETJAMAICA double-header names: " GM 2" marks the second game, whose teams the schedule
// names with "-DH2"; the names are the system's, so the matcher's translation finds them again.
template <typename Translate>
void doubleHeaderNames(QString &away, QString &home, QString &favourite, Translate translate)
{
    // The away name alone decides for the three names. "CUBS GM 2" loses its mark, is translated
    // and gets "-DH2"; with " GM 1" the translated name stands without a suffix.
    const QString ending = away.right(5);
    if (ending != u" GM 1" && ending != u" GM 2")
        return;
    const QString suffix = ending == u" GM 2" ? QStringLiteral("-DH2") : QString();
    // The favourite goes through the same steps as the teams, since signByFavourite later compares
    // it with the away name.
    for (QString *name : {&away, &home, &favourite}) {
        name->remove(QStringLiteral(" GM 1"));
        name->remove(QStringLiteral(" GM 2"));
        *name = translate(*name) + suffix;
    }
}

// The spread signed by the favourite: the feed writes the favourite's points unsigned.
void signByFavourite(DownloadedLine &line, const QString &favourite, bool leadingZero)
{
    // Changes the spread only when the favourite is the away team: 7 becomes -7, and with the home
    // team as favourite it stays 7. Both names must already be in their final form. "OFF" is no
    // number and is left alone, and the empty tests keep two missing names from counting as equal.
    if (!favourite.isEmpty() && !line.AwayTeam.isEmpty() &&
        favourite.compare(line.AwayTeam, Qt::CaseInsensitive) == 0 && line.Spread != u"OFF")
        line.Spread = LinesFeed::NegatedText(line.Spread, leadingZero).trimmed();
}

} // namespace

// Picks the first sport group whose sub-type fits the download's sport and hands on its LineItems
// one by one. Sub-type and period description must be present; the values of a line may be missing
// and then read as empty texts.
bool CWebLines::ReadBetJamaicaXML(const Platform::XmlDocument &oDoc)
{
    return ReadSiteGuarded(QStringLiteral("BETJAMAICA XML"), [&] {
        const QDomNode root = oDoc.SelectSingleNode(QStringLiteral("/Lines"));
        if (root.isNull())
            throw FeedFormatError(QStringLiteral("the feed has no Lines"));
        const QString subType = betJamaicaSubType(Sport());
        QDomNode group;
        for (QDomNode candidate = root.firstChild(); !candidate.isNull(); candidate = candidate.nextSibling()) {
            // Groups are checked in order until the wanted one is found, so an empty group ahead
            // of it fails the feed and one behind it goes unnoticed.
            if (candidate.firstChild().isNull())
                throw FeedFormatError(QStringLiteral("a sport group of the feed is empty"));
            // The content test has to come first: a group that fails it is passed over without
            // being asked for its SportSubType.
            if (firstChildHasContent(candidate) &&
                requiredText(candidate, QStringLiteral("SportSubType"), QStringLiteral("a sport group")) == subType) {
                group = candidate;
                break;
            }
        }
        // A feed without this sport is no error. No line is handed on, and the walk can go on to
        // the next site.
        if (group.isNull())
            return;

        const bool byWeek = football(Sport());
        const bool prices = Sport() == SportType::NHL || Sport() == SportType::MLB;
        const QString day = downloadDay(GameDate());
        for (const QDomNode &item : SelectNodes(group, QStringLiteral("LineItems"))) {
            // The same object is refilled for each item. Clearing it before the filters keeps a
            // value of the previous game from showing up where this one has none.
            DownloadedLine &line = CurrentLine();
            line.Clear();
            const QString period = requiredText(item, QStringLiteral("PeriodDescription"), QStringLiteral("a line"));
            if (Period() == 0 && period != u"Game")
                continue;
            const QString start = optionalText(item, QStringLiteral("GameDateTime"));
            // The start is cut at fixed places: in "2024-01-15T19:30:00" the first ten characters
            // are the date, and the five from position 11 give "19:30".
            if (!start.isEmpty())
                line.GameDate = LinesFeed::DateText(start.left(10));
            // The comparison is between texts. A line without a start still has its cleared date
            // here, so it does not match a real day and is skipped, except in football, where the
            // day is not compared.
            if (!byWeek && line.GameDate != day)
                continue;
            line.GameTime = start.mid(11, 5);
            line.AwayTeam = NormalizeCollegeName(optionalText(item, QStringLiteral("Team1ID")));
            line.HomeTeam = NormalizeCollegeName(optionalText(item, QStringLiteral("Team2ID")));
            line.AwayRot = optionalText(item, QStringLiteral("Team1RotNum"));
            line.HomeRot = optionalText(item, QStringLiteral("Team2RotNum"));
            QString favourite = NormalizeCollegeName(optionalText(item, QStringLiteral("FavoredTeamID")));
            // Has to run before signByFavourite: the teams and the favourite are renamed together,
            // so they can still be compared afterwards.
            if (Sport() == SportType::MLB)
                doubleHeaderNames(line.AwayTeam, line.HomeTeam, favourite,
                                  [this](const QString &name) { return DoubleHeaderTeam(name); });
            line.AwayMoneyLine = optionalText(item, QStringLiteral("MoneyLine1"));
            line.HomeMoneyLine = optionalText(item, QStringLiteral("MoneyLine2"));
            line.Spread = optionalText(item, QStringLiteral("Spread"));
            signByFavourite(line, favourite, false);
            line.Total = optionalText(item, QStringLiteral("TotalPoints"));
            // Spread and total prices are read for hockey and baseball alone; for the other sports
            // they stay as Clear left them.
            if (prices) {
                line.AwaySpreadVig = optionalText(item, QStringLiteral("SpreadAdj1"));
                line.HomeSpreadVig = optionalText(item, QStringLiteral("SpreadAdj2"));
                line.OverVig = optionalText(item, QStringLiteral("TtlPtsAdj1"));
                line.UnderVig = optionalText(item, QStringLiteral("TtlPtsAdj2"));
            }
            HandOnLine();
        }
    });
}

// Reads the service's answer, where a game is one element and its values are attributes. A missing
// attribute gives an empty text, so after the root check a game's missing values do not fail the
// read. The period is not tested here because WalkSites already named it in the request.
bool CWebLines::ReadBetJamaicaWS(const Platform::XmlDocument &oDoc)
{
    return ReadSiteGuarded(QStringLiteral("BETJAMAICA WS"), [&] {
        const QDomElement root = oDoc.DocumentElement();
        if (root.isNull() || root.tagName() != u"lines")
            throw FeedFormatError(QStringLiteral("the answer has no lines"));
        const bool byWeek = football(Sport());
        const bool baseball = Sport() == SportType::MLB;
        const bool prices = baseball || Sport() == SportType::NHL;
        const QString day = downloadDay(GameDate());
        // Stepping by the tag name "line" passes over other elements between the games.
        for (QDomElement item = root.firstChildElement(QStringLiteral("line")); !item.isNull();
             item = item.nextSiblingElement(QStringLiteral("line"))) {
            DownloadedLine &line = CurrentLine();
            line.Clear();
            const auto attribute = [&item](const char *name) { return item.attribute(QLatin1StringView(name)); };
            const QString start = attribute("GameDateTime");
            if (!start.isEmpty())
                line.GameDate = LinesFeed::DateText(start);
            if (!byWeek && line.GameDate != day)
                continue;
            if (!start.isEmpty()) {
                // The time is what follows the first blank: "1/5/2024 7:30:00 PM" gives "7:30:00
                // PM". Cutting at the blank works for days and months of one or two digits, where
                // fixed positions would not. Without a blank the whole text is taken.
                const qsizetype blank = start.indexOf(u' ');
                line.GameTime = blank < 0 ? start : start.mid(blank + 1);
            }
            line.AwayTeam = NormalizeCollegeName(attribute("Team1"));
            line.HomeTeam = NormalizeCollegeName(attribute("Team2"));
            line.AwayRot = attribute("Team1Rot");
            line.HomeRot = attribute("Team2Rot");
            QString favourite = NormalizeCollegeName(attribute("FavoredTeamID"));
            if (baseball) {
                line.AwayPitcher = attribute("ListedPitcher1");
                line.HomePitcher = attribute("ListedPitcher2");
                // Called after the names are normalized and before the spread is signed, for the
                // same reason as in ReadBetJamaicaXML.
                doubleHeaderNames(line.AwayTeam, line.HomeTeam, favourite,
                                  [this](const QString &name) { return DoubleHeaderTeam(name); });
            }
            line.AwayMoneyLine = attribute("MoneyLine1");
            line.HomeMoneyLine = attribute("MoneyLine2");
            line.Spread = attribute("Spread");
            signByFavourite(line, favourite, false);
            line.Total = attribute("TotalPoints");
            // The total's prices are called TotalAdj here but TtlPtsAdj in the XML feed. A
            // mistyped attribute name would not fail; it would read as an empty price.
            if (prices) {
                line.AwaySpreadVig = attribute("SpreadAdj1");
                line.HomeSpreadVig = attribute("SpreadAdj2");
                line.OverVig = attribute("TotalAdj1");
                line.UnderVig = attribute("TotalAdj2");
            }
            HandOnLine();
        }
    });
}

namespace {

// One event's competitors, their lines and the event's total.
void readBodogEvent(const QDomElement &event, DownloadedLine &line)
{
    // Reads a choice's price from the Line attribute of its Odds element. If either is missing the
    // feed counts as malformed, so callers test beforehand where a missing price is acceptable.
    const auto price = [](const QDomElement &choice) {
        return RequiredAttribute<FeedFormatError>(required(choice, QStringLiteral("Odds"), QStringLiteral("a choice")),
                                 QStringLiteral("Line"));
    };
    // The Time element may be missing, but when present it needs a TTEXT. Lowering the case first
    // lets one removal catch each spelling of the zone: "7:30p EDT" ends as "7:30p".
    const QDomElement time = event.firstChildElement(QStringLiteral("Time"));
    if (!time.isNull())
        line.GameTime = RequiredAttribute<FeedFormatError>(time, QStringLiteral("TTEXT"))
                            .toLower()
                            .remove(QStringLiteral("edt"))
                            .remove(QStringLiteral("est"))
                            .trimmed();
    // Position tells the sides apart: the first Competitor is the away team and the ones after it
    // fill the home fields.
    bool first = true;
    for (QDomElement competitor = event.firstChildElement(QStringLiteral("Competitor")); !competitor.isNull();
         competitor = competitor.nextSiblingElement(QStringLiteral("Competitor"))) {
        (first ? line.AwayTeam : line.HomeTeam) = RequiredAttribute<FeedFormatError>(competitor, QStringLiteral("NAME"));
        (first ? line.AwayRot : line.HomeRot) = RequiredAttribute<FeedFormatError>(competitor, QStringLiteral("ROT"));
        for (QDomElement offer = competitor.firstChildElement(QStringLiteral("Line")); !offer.isNull();
             offer = offer.nextSiblingElement(QStringLiteral("Line"))) {
            // An offer without a Choice is skipped before its TYPE is required, so an empty offer
            // does not fail the feed.
            const QDomElement choice = offer.firstChildElement(QStringLiteral("Choice"));
            if (choice.isNull())
                continue;
            const QString type = RequiredAttribute<FeedFormatError>(offer, QStringLiteral("TYPE")).toUpper();
            // Three type names stand for the same market, the spread. Types that fit neither
            // branch are ignored.
            if (type == u"MONEYLINE") {
                (first ? line.AwayMoneyLine : line.HomeMoneyLine) = price(choice);
            } else if (type == u"RUNLINE" || type == u"POINTSPREAD" || type == u"CANADIAN LINE") {
                // The away side's points mirror the home side's: only its price is taken.
                if (first) {
                    line.AwaySpreadVig = price(choice);
                } else {
                    line.Spread = LinesFeed::HalfToDecimal(RequiredAttribute<FeedFormatError>(choice, QStringLiteral("NUMBER")));
                    line.HomeSpreadVig = price(choice);
                }
            }
        }
        // Set after the first competitor whether or not it had offers, so a team without prices
        // still counts as the away side.
        first = false;
    }
    if (first)
        return; // no competitor: the event is handed on empty
    // This is the Line directly below the event, not one of a competitor's. An event with
    // competitors must have it; if its type is not TOTAL, the event simply has no total.
    const QDomElement total = required(event, QStringLiteral("Line"), QStringLiteral("an event"));
    if (total.attribute(QStringLiteral("TYPE")).toUpper() != u"TOTAL")
        return;
    for (QDomElement choice = total.firstChildElement(QStringLiteral("Choice")); !choice.isNull();
         choice = choice.nextSiblingElement(QStringLiteral("Choice"))) {
        // Tested first because price() throws without an Odds element; such a choice is skipped
        // instead.
        if (choice.firstChildElement(QStringLiteral("Odds")).isNull())
            continue;
        // Both choices write the same Total, so the last one read stands. The choice's text picks
        // the price: "OVER" goes to the over price and any other text to the under price.
        line.Total = LinesFeed::HalfToDecimal(RequiredAttribute<FeedFormatError>(choice, QStringLiteral("NUMBER")));
        (Text(choice).toUpper() == u"OVER" ? line.OverVig : line.UnderVig) = price(choice);
    }
}

} // namespace

// Goes through the feed's dates and the events below them. By-day sports are filtered by date and
// football by the week named in the event, so an event needs its NAME only for football.
bool CWebLines::ReadBodogXML(const Platform::XmlDocument &oDoc)
{
    return ReadSiteGuarded(QStringLiteral("BODOG XML"), [&] {
        const QDomElement root = oDoc.DocumentElement();
        if (root.isNull() || root.tagName() != u"Schedule")
            throw FeedFormatError(QStringLiteral("the feed has no Schedule"));
        const bool byWeek = football(Sport());
        const QString day = downloadDay(GameDate());
        const QString week = Week().toUpper();
        for (const QDomNode &dateNode : oDoc.SelectNodes(QStringLiteral("/Schedule/EventType/Date"))) {
            // The first five characters are dropped before the date is read: "Sun, 01/14/2024" is
            // read from "01/14/2024" on.
            const QString date = LinesFeed::DateText(RequiredAttribute<FeedFormatError>(dateNode.toElement(), QStringLiteral("DTEXT")).mid(5));
            if (!byWeek && date != day)
                continue;
            for (QDomNode event = dateNode.firstChild(); !event.isNull(); event = event.nextSibling()) {
                DownloadedLine &line = CurrentLine();
                line.Clear();
                line.GameDate = date;
                const QDomElement eventElement = event.toElement();
                if (byWeek) {
                    // The feed lists its weeks in order: another week ends what this download wants.
                    const QString name = RequiredAttribute<FeedFormatError>(eventElement, QStringLiteral("NAME")).toUpper();
                    const qsizetype at = name.indexOf(QLatin1StringView("WEEK"));
                    // The rest of the name from "WEEK" on must equal the wanted week, so "WEEK 1"
                    // does not match "WEEK 10". The return ends the whole read and not just this
                    // date; it counts as a success and the lines handed on so far stand.
                    if (at < 0 || name.mid(at) != week)
                        return;
                }
                // An event without content skips readBodogEvent and its required attributes, but
                // is still handed on with nothing but its date.
                if (firstChildHasContent(event))
                    readBodogEvent(eventElement, line);
                HandOnLine();
            }
        }
    });
}

// Reads each event's start, teams and the one period that fits the download. The feed is held to
// its format: a market may be missing, but one that is present must be complete, and a missing
// part ends the read with an error.
bool CWebLines::ReadPinnacleXML(const Platform::XmlDocument &oDoc)
{
    return ReadSiteGuarded(QStringLiteral("PINNACLE XML"), [&] {
        const QDomNode events = oDoc.SelectSingleNode(QStringLiteral("/pinnacle_line_feed/events"));
        if (events.isNull())
            throw FeedFormatError(QStringLiteral("the feed has no events"));
        const bool byWeek = football(Sport());
        const QString day = downloadDay(GameDate());
        const QString event_ = QStringLiteral("an event");
        for (QDomElement event = events.firstChildElement(); !event.isNull(); event = event.nextSiblingElement()) {
            DownloadedLine &line = CurrentLine();
            line.Clear();
            // The feed's start is Greenwich time; the book's clock is Eastern, summer or winter.
            const QString gmt = requiredText(event, QStringLiteral("event_datetimeGMT"), event_);
            // Cuts the text at fixed places: "2024-01-16 00:05" gives 2024, 1, 16 and "00:05". A
            // part that is no number becomes 0, which makes the date invalid and is caught by the
            // validity test below.
            const QDate date(gmt.left(4).toInt(), gmt.mid(5, 2).toInt(), gmt.mid(8, 2).toInt());
            const QTime time = QTime::fromString(gmt.right(5), QStringLiteral("HH:mm"));
            const QDateTime eastern = LinesFeed::ToEastern(date, time, QTimeZone::utc());
            if (!eastern.isValid())
                throw FeedFormatError(QStringLiteral("an event starts at ") + gmt + QStringLiteral(", which is no time"));
            line.GameDate = eastern.date().toString(QStringLiteral("MM/dd/yyyy"));
            line.GameTime = eastern.time().toString(QStringLiteral("HH:mm"));
            // The day is compared after the conversion, because it can change: 00:05 Greenwich
            // time on January 16 is 19:05 Eastern on January 15, and the game belongs to the 15th.
            if (!byWeek && line.GameDate != day)
                continue;

            for (const QDomNode &participant : SelectNodes(event, QStringLiteral("participants/participant"))) {
                const QString participant_ = QStringLiteral("a participant");
                // The three texts are required for a draw as well, since they are read before its
                // side is looked at.
                const QString side = requiredText(participant, QStringLiteral("visiting_home_draw"), participant_);
                const QString name = requiredText(participant, QStringLiteral("participant_name"), participant_);
                const QString rot = requiredText(participant, QStringLiteral("rotnum"), participant_);
                const bool away = side == u"Visiting";
                if (!away && side != u"Home")
                    continue; // a draw
                (away ? line.AwayTeam : line.HomeTeam) = name;
                (away ? line.AwayRot : line.HomeRot) = rot;
                if (Sport() == SportType::MLB)
                    (away ? line.AwayPitcher : line.HomePitcher) = optionalText(participant, QStringLiteral("pitcher"));
            }

            QDomNode chosen;
            // Takes the first period whose number equals the download's; the full game is period 0
            // on both sides. The numeric test comes first so that a text is reported as a format
            // error instead of being converted.
            for (const QDomNode &period : SelectNodes(event, QStringLiteral("periods/period"))) {
                const QString number = requiredText(period, QStringLiteral("period_number"), QStringLiteral("a period"));
                if (!Conv::IsNumeric(number))
                    throw FeedFormatError(QStringLiteral("a period is numbered ") + number);
                if (Conv::CLng(QVariant(number)) == Period()) {
                    chosen = period;
                    break;
                }
            }
            // An event that does not offer the wanted period is not handed on, although its teams
            // have been read.
            if (chosen.isNull())
                continue;
            const QDomNode moneyline = SelectSingleNode(chosen, QStringLiteral("moneyline"));
            // Without this element the money lines stay cleared and the event goes on; the spread
            // and total below are handled the same way.
            if (!moneyline.isNull()) {
                line.AwayMoneyLine = requiredText(moneyline, QStringLiteral("moneyline_visiting"), QStringLiteral("a moneyline"));
                line.HomeMoneyLine = requiredText(moneyline, QStringLiteral("moneyline_home"), QStringLiteral("a moneyline"));
            }
            const QDomNode spread = SelectSingleNode(chosen, QStringLiteral("spread"));
            if (!spread.isNull()) {
                line.Spread = requiredText(spread, QStringLiteral("spread_home"), QStringLiteral("a spread"));
                line.AwaySpreadVig = requiredText(spread, QStringLiteral("spread_adjust_visiting"), QStringLiteral("a spread"));
                line.HomeSpreadVig = requiredText(spread, QStringLiteral("spread_adjust_home"), QStringLiteral("a spread"));
            }
            const QDomNode total = SelectSingleNode(chosen, QStringLiteral("total"));
            if (!total.isNull()) {
                line.Total = requiredText(total, QStringLiteral("total_points"), QStringLiteral("a total"));
                line.OverVig = requiredText(total, QStringLiteral("over_adjust"), QStringLiteral("a total"));
                line.UnderVig = requiredText(total, QStringLiteral("under_adjust"), QStringLiteral("a total"));
            }
            HandOnLine();
        }
    });
}

namespace {

// A team name of the LINES MAKER feeds: no remark in parentheses, no period marks "1 " and "2 ".
QString linesMakerTeam(const QString &text)
{
    // The remark goes first, then the marks, which are removed wherever they stand in the name: "1
    // Chicago (remark)" is reduced to the team's name.
    return LinesFeed::BeforeParenthesis(text).remove(QStringLiteral("1 ")).remove(QStringLiteral("2 "));
}

// The price of a "points (price)" text, in lower case (the matcher upper-cases prices again).
QString linesMakerPrice(const QString &text)
{
    // The price is what stands in the parentheses: "-3 (-110)" gives "-110".
    return LinesFeed::InsideParenthesis(text.toUpper()).toLower();
}

} // namespace

// Reads one game for each child of the odds element. After a game passes the content test and the
// day filter, its teams, rotation numbers, money lines, spreads and totals must be present, or the
// read stops with an error.
bool CWebLines::ReadLinesMakerXML(const Platform::XmlDocument &oDoc)
{
    return ReadSiteGuarded(QStringLiteral("LINES MAKER XML"), [&] {
        const QDomElement root = oDoc.DocumentElement();
        if (root.isNull() || root.tagName() != u"odds")
            throw FeedFormatError(QStringLiteral("the feed has no odds"));
        const bool byWeek = football(Sport());
        const QString day = downloadDay(GameDate());
        const QString game_ = QStringLiteral("a game");
        for (QDomElement game = root.firstChildElement(); !game.isNull(); game = game.nextSiblingElement()) {
            // Placeholder games are skipped before their fields are required, so they do not fail
            // the feed.
            if (!firstChildHasContent(game))
                continue;
            const QString start = requiredText(game, QStringLiteral("date_time"), game_);
            // This filter runs before the current line is cleared, so a game of another day leaves
            // the shared line untouched.
            if (!byWeek && LinesFeed::DateText(start) != day)
                continue;
            DownloadedLine &line = CurrentLine();
            line.Clear();
            // For the by-day sports the date is known to be the download's day once the filter has
            // passed, so it is left unset.
            if (byWeek)
                line.GameDate = LinesFeed::DateText(start);
            line.GameTime = LinesFeed::ClockText(start);
            line.AwayTeam = NormalizeCollegeName(linesMakerTeam(requiredText(game, QStringLiteral("awayteam"), game_)));
            line.HomeTeam = NormalizeCollegeName(linesMakerTeam(requiredText(game, QStringLiteral("hometeam"), game_)));
            line.AwayRot = requiredText(game, QStringLiteral("awayrotationnumber"), game_);
            line.HomeRot = requiredText(game, QStringLiteral("homerotationnumber"), game_);
            line.AwayMoneyLine = requiredText(game, QStringLiteral("awaymoney"), game_);
            line.HomeMoneyLine = requiredText(game, QStringLiteral("homemoney"), game_);
            const QString awayLine = requiredText(game, QStringLiteral("awayline"), game_);
            const QString homeLine = requiredText(game, QStringLiteral("homeline"), game_);
            const QString awayTotal = requiredText(game, QStringLiteral("awaytotal"), game_);
            const QString homeTotal = requiredText(game, QStringLiteral("hometotal"), game_);
            // The points come from the home side's texts alone; the away texts add just their
            // prices, the away total giving the over price and the home total the under price.
            line.Spread = LinesFeed::BeforeParenthesis(homeLine);
            line.Total = homeTotal;
            // "OFF" has to be kept out of the clean-up, which would take away its "o" and leave
            // "ff". A real total such as "U45 (-110)" is lowered, loses the "u" and is cut at the
            // parenthesis, leaving 45.
            if (homeTotal.toUpper() != u"OFF")
                line.Total = LinesFeed::BeforeParenthesis(homeTotal.toLower().remove(u'o').remove(u'u'));
            line.AwaySpreadVig = linesMakerPrice(awayLine);
            line.HomeSpreadVig = linesMakerPrice(homeLine);
            line.OverVig = linesMakerPrice(awayTotal);
            line.UnderVig = linesMakerPrice(homeTotal);
            HandOnLine();
        }
    });
}

namespace {

// A BETTINGEXPRESS team name: no remark, no half marks, no digits 1 and 2; for college sports a
// "U" glued to the name ("Kansas StateU") goes.
QString bettingExpressTeam(const QString &text, bool college)
{
    QString name = LinesFeed::BeforeParenthesis(text);
    // The half marks must be removed before the single digits: with "1" taken out first, "1stHalf"
    // would leave "stHalf" in the name.
    for (const char *mark : {"1stHalf", "2ndHalf", "1", "2"})
        name.remove(QLatin1StringView(mark));
    // The U goes only after a lower-case letter from a to z, so "LSU" keeps its own. The size test
    // guards the look at the last but one character.
    if (college && name.size() >= 2 && name.endsWith(u'U') && name.at(name.size() - 2) >= u'a' &&
        name.at(name.size() - 2) <= u'z')
        name.chop(1);
    return name;
}

} // namespace

bool CWebLines::ReadBettingExpressXML(const Platform::XmlDocument &oDoc)
{
    return ReadSiteGuarded(QStringLiteral("BETTINGEXPRESS XML"), [&] {
        const QDomElement root = oDoc.DocumentElement();
        if (root.isNull() || root.tagName() != u"ParseLines")
            throw FeedFormatError(QStringLiteral("the feed has no ParseLines"));
        const bool byWeek = football(Sport());
        const bool college = Sport() == SportType::CBB || Sport() == SportType::CFB;
        const QString day = downloadDay(GameDate());
        const QString unknown = QStringLiteral("???");
        const QString off = QStringLiteral("OFF");
        for (QDomElement game = root.firstChildElement(); !game.isNull(); game = game.nextSiblingElement()) {
            if (!firstChildHasContent(game))
                continue;
            const auto value = [&game](const char *name, const QString &sDefault) {
                return GetNodeText(game, QLatin1StringView(name), sDefault);
            };
            const QString start = value("Date", unknown);
            if (!byWeek && LinesFeed::DateText(start) != day)
                continue;
            DownloadedLine &line = CurrentLine();
            line.Clear();
            line.GameTime = LinesFeed::ClockText(start);
            // The favourite is cleaned by the same function as the teams; otherwise it would not
            // equal the away name in the comparison below.
            const QString favourite = bettingExpressTeam(value("FavoredTeam", unknown).trimmed(), college);
            line.AwayTeam = bettingExpressTeam(value("AwayTeam", unknown).trimmed(), college);
            line.HomeTeam = bettingExpressTeam(value("HomeTeam", unknown).trimmed(), college);
            line.AwayRot = value("AwayRotation", unknown);
            line.HomeRot = value("HomeRotation", unknown);
            line.AwayMoneyLine = value("AwayTeamMoneyLine", off);
            line.HomeMoneyLine = value("HomeTeamMoneyLine", off);
            line.Total = LinesFeed::HalfToDecimal(value("Total", off));
            // Upper case matters here, because the spread is later compared with "OFF" exactly
            // before it is negated.
            line.Spread = LinesFeed::HalfToDecimal(value("Line", off).toUpper());
            line.AwaySpreadVig = value("AwayTeamPrice", QString()).toUpper();
            line.HomeSpreadVig = value("HomeTeamPrice", QString()).toUpper();
            line.OverVig = value("OverPrice", QString()).toUpper();
            line.UnderVig = value("UnderPrice", QString()).toUpper();
            // The sign changes only when the away team is the favourite, as in signByFavourite;
            // "OFF" is left alone.
            if (favourite.compare(line.AwayTeam, Qt::CaseInsensitive) == 0 && line.Spread != off)
                line.Spread = LinesFeed::NegatedText(line.Spread);
            if (Sport() == SportType::MLB) {
                // The book's baseball rotation numbers are in the 900s.
                for (QString *rot : {&line.AwayRot, &line.HomeRot}) {
                    // Replaces the first character rather than adding one: "305" becomes "905",
                    // while "951" stays.
                    if (!rot->startsWith(u'9'))
                        *rot = QLatin1Char('9') + rot->mid(1);
                }
            }
            HandOnLine();
        }
    });
}

// Finds the sport by its description and hands on each game below it, without comparing its date
// with the download's. Missing values get defaults, but a spread or total that is too short to
// hold a price ends the read with an error.
bool CWebLines::ReadSportBetXML(const Platform::XmlDocument &oDoc)
{
    return ReadSiteGuarded(QStringLiteral("SPORTBET XML"), [&] {
        const QDomElement root = oDoc.DocumentElement();
        if (root.isNull() || root.tagName() != u"SportLines")
            throw FeedFormatError(QStringLiteral("the feed has no SportLines"));
        // The download's own sport, by the code the feed describes it with.
        const QString code = MakerFeedPrefix(Sport());
        // A sport without a code in this feed ends the read as a success with no lines.
        if (code.isEmpty())
            return;
        const QDomNode sport =
            oDoc.SelectSingleNode(QStringLiteral("/SportLines/sport[@Description='") + code + QStringLiteral("']"));
        const QString unknown = QStringLiteral("???");
        const QString off = QStringLiteral("OFF");
        // If the feed does not list the sport, the node is null, its first child is null too and
        // the loop does not run.
        for (QDomNode game = sport.firstChild(); !game.isNull(); game = game.nextSibling()) {
            DownloadedLine &line = CurrentLine();
            line.Clear();
            line.GameTime = LinesFeed::ClockText(GetNodeText(game, QStringLiteral("date"), unknown));
            line.AwayTeam = GetNodeText(game, QStringLiteral("awayteam"), unknown);
            line.HomeTeam = GetNodeText(game, QStringLiteral("hometeam"), unknown);
            line.AwayMoneyLine = GetNodeText(game, QStringLiteral("AwayMoneyLine"), off);
            line.HomeMoneyLine = GetNodeText(game, QStringLiteral("HomeMoneyLine"), off);
            // The total is taken from the under side and loses its "U": "u45.5-110" becomes
            // "45.5-110". Upper-casing first also lets an "off" in small letters match the test
            // below.
            line.Total = LinesFeed::HalfToDecimal(GetNodeText(game, QStringLiteral("totalunder"), off).toUpper().remove(u'U'));
            line.Spread = LinesFeed::HalfToDecimal(GetNodeText(game, QStringLiteral("homespread"), off).toUpper());
            // Each value ends in its four-character price.
            for (QString *points : {&line.Spread, &line.Total}) {
                // "OFF" carries no price, and cutting four characters would leave it empty.
                if (*points == off)
                    continue;
                if (points->size() < 4)
                    throw FeedFormatError(QStringLiteral("a game's line ") + *points + QStringLiteral(" has no price"));
                // Cuts the price from the end: "-3.5-110" becomes "-3.5". A value of exactly four
                // characters is all price and leaves an empty text.
                points->chop(4);
            }
            HandOnLine();
        }
    });
}

namespace {

// A DONBEST point line ("45.5o-110", "3.5-110", "7&frac12;-110", "pk") as its points: a
// leading sign leaves nothing, as the feed writes a favourite's line on the other side.
QString donBestPoints(const QString &text)
{
    QString points = text.trimmed().toLower().remove(QStringLiteral("ev"));
    // A half written as an entity ends in a semicolon, so what follows it is the price:
    // "7&frac12;-110" is cut to "7&frac12;" and later becomes 7.5.
    const qsizetype semicolon = points.indexOf(u';');
    if (semicolon >= 0)
        points = points.left(semicolon + 1);
    // Each mark cuts the text at its first place, in this order: "45.5o-110" is cut at the minus
    // to "45.5o" and then at the "o" to "45.5". A text like "-3.5-110" is cut at its very start
    // and ends up empty, which ReadDonBestXML takes as no value on this side.
    for (const QChar mark : {u'+', u'-', u'o', u'u'}) {
        const qsizetype at = points.indexOf(mark);
        if (at >= 0)
            points = points.left(at).trimmed();
    }
    points.replace(QStringLiteral("&frac12;"), QStringLiteral(".5"));
    points = LinesFeed::HalfToDecimal(points);
    for (const QChar mark : {u'o', u'O', u'u', u'U'})
        points.remove(mark);
    return points;
}

// Finds a participant's LINE by its id. A participant without that line makes the feed malformed,
// which ends the whole read; a line with an empty value does not.
QString donBestLine(const QDomElement &participant, const QString &id)
{
    for (QDomElement line = participant.firstChildElement(QStringLiteral("LINE")); !line.isNull();
         line = line.nextSiblingElement(QStringLiteral("LINE"))) {
        if (line.attribute(QStringLiteral("id")) == id)
            return RequiredAttribute<FeedFormatError>(line, QStringLiteral("value"));
    }
    throw FeedFormatError(QStringLiteral("a participant without line ") + id);
}

} // namespace

// Reads the leagues whose number fits the download's sport. Within a league, headers and games
// follow one another as siblings: for football a HEADER naming a week governs the games after it.
// Each side of a game carries one point value, and whether it is the spread or the total is
// settled once both sides are known.
bool CWebLines::ReadDonBestXML(const Platform::XmlDocument &oDoc)
{
    return ReadSiteGuarded(QStringLiteral("DONBEST XML"), [&] {
        const QDomNode odds = oDoc.SelectSingleNode(QStringLiteral("/ODDS"));
        if (odds.isNull() || !Platform::Xml::HasChildNodes(odds))
            throw FeedFormatError(QStringLiteral("the feed has no ODDS"));
        // The numeric value of SportType is compared with the feed's league number, so renumbering
        // the enum would select another league here.
        const int league = static_cast<int>(Sport());
        const bool byWeek = football(Sport());
        const bool alwaysDated = byWeek || Sport() == SportType::CBB;
        const QString pointsId = Sport() == SportType::CBB ? QStringLiteral("4") : QStringLiteral("3");
        // Both dates are written as year, month and day with fixed widths, so comparing the texts
        // compares the days: "20240109" is less than "20240110".
        const QString today = Clock::Now().date().toString(QStringLiteral("yyyyMMdd"));
        static const QTimeZone pacific(QByteArrayLiteral("America/Los_Angeles"));

        for (QDomElement child = odds.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
            if (child.tagName() != u"LEAGUE")
                continue;
            const QString number = RequiredAttribute<FeedFormatError>(child, QStringLiteral("number"));
            if (!Conv::IsNumeric(number))
                throw FeedFormatError(QStringLiteral("a league is numbered ") + number);
            if (Conv::Val(number) != league)
                continue;
            for (QDomElement part = child.firstChildElement(); !part.isNull(); part = part.nextSiblingElement()) {
                if (part.tagName() == u"HEADER" && byWeek) {
                    const QString caption = part.attribute(QStringLiteral("value"));
                    const qsizetype at = caption.indexOf(QLatin1StringView("WEEK"));
                    // A header that names no week says nothing about the games after it and is
                    // passed over.
                    if (at < 0)
                        continue;
                    QString week = caption.mid(at).trimmed();
                    // The preseason's weeks are counted one ahead of the feed's.
                    if (caption.contains(QLatin1StringView("NFL PRESEASON")))
                        week = QStringLiteral("Week ") +
                               LinesFeed::NumberText(Conv::Val(QString(week).remove(QStringLiteral("WEEK"))) + 1);
                    // Another week ends this league's parts, so headers and games after it are not
                    // looked at, even if the wanted week came later. The comparison ignores case
                    // because the feed writes "WEEK" and the preseason branch "Week".
                    if (week.compare(Week(), Qt::CaseInsensitive) != 0)
                        break;
                    continue;
                }
                if (part.tagName() != u"GAME")
                    continue;
                DownloadedLine &line = CurrentLine();
                line.Clear();
                QString date;
                if (!byWeek) {
                    date = RequiredAttribute<FeedFormatError>(part, QStringLiteral("date"));
                    // Games from before today are dropped by the feed's own date, before the
                    // change to Eastern time.
                    if (date < today)
                        continue;
                }
                // Football and college basketball get a date and time for each game. For the other
                // sports only today's games do; later ones are handed on with both left cleared.
                if (alwaysDated || date == today) {
                    const QString gameDate = RequiredAttribute<FeedFormatError>(part, QStringLiteral("date"));
                    const QString clock = RequiredAttribute<FeedFormatError>(part, QStringLiteral("time")).remove(QStringLiteral("ET"));
                    const QDate day = QDate::fromString(gameDate, QStringLiteral("yyyyMMdd"));
                    const QTime time = Conv::IsDate(clock) ? Conv::TimeValue(clock) : QTime();
                    // The feed's times are Pacific, whatever their "ET" says.
                    const QDateTime eastern = LinesFeed::ToEastern(day, time, pacific);
                    if (eastern.isValid()) {
                        line.GameDate = eastern.date().toString(QStringLiteral("MM/dd/yyyy"));
                        line.GameTime = eastern.time().toString(QStringLiteral("HH:mm"));
                    }
                }
                // The participants carry no side of their own that is read here: they alternate,
                // beginning with the away team.
                bool away = true;
                for (QDomElement participant = part.firstChildElement(); !participant.isNull();
                     participant = participant.nextSiblingElement()) {
                    const QString rot = RequiredAttribute<FeedFormatError>(participant, QStringLiteral("number"));
                    const QString name = NormalizeCollegeName(RequiredAttribute<FeedFormatError>(participant, QStringLiteral("name")));
                    // The value may be a spread or a total. It is parked in Total for the away
                    // side and in Spread for the home side, and the sorting below puts both in
                    // their proper place.
                    const QString points = donBestPoints(donBestLine(participant, pointsId));
                    const QString money = donBestLine(participant, QStringLiteral("5"));
                    (away ? line.AwayRot : line.HomeRot) = rot;
                    (away ? line.AwayTeam : line.HomeTeam) = name;
                    (away ? line.Total : line.Spread) = points;
                    (away ? line.AwayMoneyLine : line.HomeMoneyLine) = money;
                    away = !away;
                }
                // The smaller value is the spread, the larger the total; a spread read on the
                // home side is the home team's, so it is turned to the away side's sign.
                const QString a = line.Total;
                // Both values are copied first, because the branches below overwrite the two
                // fields they came from.
                const QString h = line.Spread;
                if (a.isEmpty() && h.isEmpty()) {
                } else if (a.isEmpty()) {
                    // With a value on the home side alone it is taken as the spread; Total is
                    // already empty, as nothing came from the away side.
                    line.Spread = LinesFeed::NegatedText(h);
                } else if (h.isEmpty()) {
                    line.Spread = a;
                    // The lone away value was parked in Total and would otherwise stand as spread
                    // and total at once.
                    line.Total.clear();
                } else if (Conv::Val(a) < Conv::Val(h) || a.compare(u"PK", Qt::CaseInsensitive) == 0) {
                    // Away 3.5 and home 45 end here, giving spread 3.5 and total 45. The other way
                    // round, 45 is not less than 3.5, so the last branch gives spread -3.5 and
                    // total 45. An away "PK" is taken as the spread whatever the home side says.
                    line.Spread = a;
                    line.Total = h;
                } else {
                    line.Spread = LinesFeed::NegatedText(h);
                    line.Total = a;
                }
                // A game whose away rotation number is 9000 or more is read but not handed on: 951
                // passes, 9001 does not.
                if (Conv::Val(line.AwayRot) < 9000)
                    HandOnLine();
            }
        }
    });
}

} // namespace Corbalt
