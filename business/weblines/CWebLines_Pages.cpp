// The outside HTML lines pages: each reader walks its page's markup game by game (TextWalk) and
// hands every game to the matcher.

#include "business/weblines/CWebLines.h"

#include "business/datacore/TextHelpers.h"
#include "business/datacore/modCorbalt.h"
#include "business/games/CLineOdd.h"
#include "business/games/CLinesOdds.h"
#include "business/weblines/LinesFeedText.h"
#include "business/weblines/TextWalk.h"
#include "common/Conversion.h"
#include "common/Variant.h"

#include <algorithm>

namespace Corbalt {

namespace {

// The position of the first marker at or after a position of the working text, 0 when none.
qsizetype findFrom(const TextWalk &walk, const QString &marker, qsizetype from)
{
    // Positions here are 1-based as in the rest of the walk, while indexOf counts from 0. A marker
    // at index 7 comes back as 8, and a miss, -1, comes back as 0. The max keeps a start of 0 or
    // less from reaching indexOf as a negative index.
    return walk.Text().indexOf(marker, std::max<qsizetype>(from, 1) - 1) + 1;
}

// W := the text from character `position` on (1-based).
void dropBefore(TextWalk &walk, qsizetype position)
{
    // A position of 0 or 1 keeps the whole text, and one past the end leaves it empty.
    walk.SetText(walk.Text().mid(std::max<qsizetype>(position, 1) - 1));
}

} // namespace

// Each game takes two team links. The first pass reads name and money line behind one link, the
// second behind the next, and only then are the pairs assigned to away and home. The Find at the
// bottom looks for the next game's first link, and position 0 ends the loop.
bool CWebLines::ReadYahooLines(const QString &sPage)
{
    return ReadSiteGuarded(QStringLiteral("YAHOO"), [&] {
        static const QString teamLink = QStringLiteral("<a href=\"/mlb/teams/");
        static const QString nameEnd = QStringLiteral("</a></td><td>");
        static const QString cellEnd = QStringLiteral("</td>");
        TextWalk walk(sPage);
        walk.Find(teamLink);
        while (walk.Position() >= 1) {
            // "at " before the first team marks a game listed home side first.
            const qsizetype p = walk.Position();
            // The link starts at index p - 1, so mid(p - 4, 3) is the three characters right
            // before it. With p below 4 there is no room for them. This has to be read before
            // CutPast moves the walk beyond the link.
            const bool homeFirst = p >= 4 && walk.Text().mid(p - 4, 3) == u"at ";
            walk.CutPast(teamLink);
            const QString firstName = walk.ValueBefore(nameEnd);
            // nameEnd holds a "</td>" itself, so the search for the money cell's end starts its 13
            // characters further on. Otherwise it would stop at the name cell's end.
            const QString firstMoney = walk.ValueBeforePosition(findFrom(walk, cellEnd, walk.Position() + nameEnd.size()));
            // Past the first money line and into the second team's link, so it is not found again.
            dropBefore(walk, walk.Position() + teamLink.size());
            const QString secondName = walk.ValueBefore(nameEnd);
            const QString secondMoney = walk.ValueBeforePosition(findFrom(walk, cellEnd, walk.Position() + nameEnd.size()));

            DownloadedLine &line = CurrentLine();
            line.Clear();
            // With homeFirst the pairs swap: the team read first goes to home together with its
            // own money line. Name and price must move together, or a team gets its opponent's
            // price.
            line.AwayTeam = homeFirst ? secondName : firstName;
            line.AwayMoneyLine = homeFirst ? secondMoney : firstMoney;
            line.HomeTeam = homeFirst ? firstName : secondName;
            line.HomeMoneyLine = homeFirst ? firstMoney : secondMoney;
            HandOnLine();
            walk.Find(teamLink);
        }
    });
}

// Within each cell the away team's value stands above the home team's, so a cell is read in two
// halves: up to the inner tag, then on from just behind its start. The cells are taken in page
// order: names, spread and total, money lines.
bool CWebLines::ReadFoxSportsLines(const QString &sPage)
{
    return ReadSiteGuarded(QStringLiteral("FOX SPORTS"), [&] {
        static const QString gameStart = QStringLiteral("</td><td valign=\"top\"");
        static const QString fontSize = QStringLiteral("<font size");
        static const QString lineCell = QStringLiteral("<td align=\"right\" valign=\"top\"");
        static const QString moneyCell = QStringLiteral("<td align=\"right\" width=\"35%\"");
        static const QString lineBreak = QStringLiteral("<br");
        static const QString cellEnd = QStringLiteral("</td>");
        static const QString blank = QStringLiteral("&nbsp;");
        TextWalk walk(sPage);
        walk.Find(gameStart);
        while (walk.Position() >= 1) {
            DownloadedLine &line = CurrentLine();
            line.Clear();
            walk.CutPast(gameStart);
            line.AwayTeam = walk.ValueBefore(fontSize);
            // Three characters are enough to break up the "<font size" just reached, so the next
            // ValueBefore finds the home team's tag and not the same one again.
            dropBefore(walk, walk.Position() + 3);
            line.HomeTeam = walk.ValueBefore(fontSize);

            // The second line cell: the spread and the total, the favourite's spread above.
            walk.CutPast(lineCell);
            walk.CutPast(lineCell);
            const QString first = walk.ValueBefore(lineBreak).remove(blank);
            // "<br" is three characters long, so the text goes on right behind it with the lower
            // value.
            dropBefore(walk, walk.Position() + 3);
            const QString second = walk.ValueBefore(cellEnd).remove(blank);
            // The sign tells the spread from the total, and the stored spread is seen from the
            // home side. "-4.5" above "198" means the away team is favoured and gives spread
            // "4.5", total "198". "198" above "-4.5" gives total "198" and keeps the home
            // favourite's "-4.5".
            if (Conv::Val(first) < 0) {
                line.Spread = QString(first).remove(u'-');
                line.Total = second;
            } else {
                line.Total = first;
                line.Spread = second;
            }

            walk.CutPast(moneyCell);
            line.AwayMoneyLine = walk.ValueBefore(lineBreak);
            // The same step over "<br" as in the line cell: away price above, home price below.
            dropBefore(walk, walk.Position() + 3);
            line.HomeMoneyLine = walk.ValueBefore(cellEnd);
            HandOnLine();
            walk.Find(gameStart);
        }
    });
}

namespace {

// Selects the differences between the three pages: football reads a date, and baseball rebuilds
// the rotation numbers and leaves the names' digits alone.
enum class LinesMakerSport { Football, Basketball, Baseball };

// A total cell: "45o", "45u (-110)" give 45; "OFF" in any case stays as written.
QString linesMakerTotal(QString total)
{
    // "OFF" is tested before the letter is removed, because taking out the O would turn it into
    // "FF". The same test guards the U step. Other totals come out in upper case.
    if (total.toUpper() != u"OFF")
        total = total.toUpper().remove(u'O');
    if (total.toUpper() != u"OFF")
        total = total.toUpper().remove(u'U');
    return LinesFeed::BeforeParenthesis(total);
}

} // namespace

// The three LINES MAKER pages share their table: a cell spanning the game's two rows with the
// date and start time, then per team its rotation number, name and money line, with the total
// on the away row and the spread on the home row.
static void readLinesMakerPage(const QString &sPage, LinesMakerSport sport, const QString &gameStart,
                               DownloadedLine &line, const std::function<void()> &handOn)
{
    static const QString cellEnd = QStringLiteral("</td>");
    // The parenthesis is cut first. Outside baseball "1 " and "2 " are then taken out wherever
    // they occur in the name, not just at its start.
    const auto team = [sport](const QString &cell) {
        const QString name = LinesFeed::BeforeParenthesis(cell);
        return sport == LinesMakerSport::Baseball ? name
                                                  : QString(name).remove(QStringLiteral("1 ")).remove(QStringLiteral("2 "));
    };
    // For baseball the first character of the cell is replaced by a 9, so "151" becomes "951". The
    // other sports keep the cell as it is.
    const auto rotation = [sport](const QString &cell) {
        // The book's baseball rotation numbers are in the 900s.
        return sport == LinesMakerSport::Baseball ? QLatin1Char('9') + cell.mid(1).trimmed() : cell;
    };
    // The cell's value, and the walk moved past its end.
    const auto cell = [](TextWalk &walk) {
        const QString value = walk.ValueBefore(cellEnd);
        walk.CutPast(cellEnd);
        return value;
    };

    TextWalk walk(sPage);
    walk.Find(gameStart);
    while (walk.Position() >= 1) {
        // One line object serves all games of the page, so it is emptied here. A value from the
        // game before would otherwise stay in a field this game does not set, such as the date
        // outside football.
        line.Clear();
        walk.CutPast(gameStart);
        // Only football takes the date out of the spanning cell. In baseball the date is part of
        // gameStart, so CutPast has already gone beyond it.
        if (sport == LinesMakerSport::Football)
            line.GameDate = LinesFeed::DateText(walk.ValueBefore(QStringLiteral("<br>")));
        line.GameTime = cell(walk);
        // Each cell() call uses up one table cell, so these statements must stay in the order of
        // the page's columns. Moving or dropping one shifts every value after it.
        line.AwayRot = rotation(cell(walk));
        line.AwayTeam = team(cell(walk));
        line.AwayMoneyLine = cell(walk);
        // The cell between the away money line and the total is not used, but it has to be stepped
        // over to keep the count right.
        walk.CutPast(cellEnd);
        line.Total = linesMakerTotal(cell(walk).trimmed());
        line.HomeRot = rotation(cell(walk));
        line.HomeTeam = team(cell(walk));
        line.HomeMoneyLine = cell(walk);
        // The game's last cell is read without moving past its end, since the next Find searches
        // forward from here anyway.
        line.Spread = LinesFeed::BeforeParenthesis(walk.ValueBefore(cellEnd).trimmed());
        handOn();
        walk.Find(gameStart);
    }
}

bool CWebLines::ReadLinesMakerFootball(const QString &sPage)
{
    return ReadSiteGuarded(QStringLiteral("LINES MAKER"), [&] {
        readLinesMakerPage(sPage, LinesMakerSport::Football, QStringLiteral("<td valign=top rowspan=2"), CurrentLine(),
                           [this] { HandOnLine(); });
    });
}

// Uses the same spanning-cell marker as football. Only the sport differs, which leaves GameDate
// empty.
bool CWebLines::ReadLinesMakerBasketball(const QString &sPage)
{
    return ReadSiteGuarded(QStringLiteral("LINES MAKER"), [&] {
        readLinesMakerPage(sPage, LinesMakerSport::Basketball, QStringLiteral("<td valign=top rowspan=2"),
                           CurrentLine(), [this] { HandOnLine(); });
    });
}

bool CWebLines::ReadLinesMakerBaseball(const QString &sPage)
{
    return ReadSiteGuarded(QStringLiteral("LINES MAKER"), [&] {
        // Only the download day's games: their spanning cell starts with that day.
        const QString marker = Conv::Format(QVariant(GameDate()), QStringLiteral("mm-dd-yy")) + QStringLiteral("<br>");
        readLinesMakerPage(sPage, LinesMakerSport::Baseball, marker, CurrentLine(), [this] { HandOnLine(); });
    });
}

// Chooses which day's section of the page is read. The result is an invalid date when GameDate is
// not a date and no game of today is found, and ReadBodogLines then reads nothing.
QDate CWebLines::BodogSectionDay(const QStringList &lineDates) const
{
    const QDate day = Conv::IsDate(GameDate()) ? Conv::DateValue(GameDate()) : QDate();
    if ((Sport() != SportType::NFL && Sport() != SportType::CFB) || lineDates.isEmpty())
        return day;
    // A football week spans days: the page's section of today when the board has today's games.
    const QDate today = modCorbalt::GetServerDate(ActiveConnection()).date();
    // The dates are compared as text in the form MM/dd/yyyy, so 12 September 2010 has to come out
    // as "09/12/2010" on both sides. Today is the database server's day, not this machine's.
    for (const QString &date : lineDates) {
        if (LinesFeed::DateText(date.trimmed()) == today.toString(QStringLiteral("MM/dd/yyyy")))
            return today;
    }
    return day;
}

namespace {

// Where the current line cell's value ends, by what the page shows in it: a suspended line
// ("</span>"), an empty one (">-</div>"), or a price link ("</a>").
qsizetype findBodogValueEnd(const TextWalk &walk, bool period)
{
    // The markers are searched in the whole remaining text, so a hit may belong to a later cell.
    // That is why their positions are compared and not just their presence. Positions are 1-based,
    // and 0 means absent.
    const QString &w = walk.Text();
    const auto at = [&w](const char *marker) { return w.indexOf(QLatin1StringView(marker)) + 1; };
    const qsizetype s = at("</span>");
    const qsizetype d = at(">-</div>");
    const qsizetype a = at("</a><input");
    const qsizetype i = at("</span><input");
    const qsizetype div = at("</div>");
    const qsizetype link = at("</a>");
    // The nearest marker belongs to the current cell. With s = 900, d = 120 and a = 400 the dash
    // is nearest, so the value ends at the first "</div>", at 122 or before. With a = 50 instead,
    // the price link is nearest and its "</a>" ends the value.
    if (s > 0 && d > 0) {
        if (i > 0 && period)
            return s;
        if (a == 0)
            return div;
        if (s < a && s < d)
            return s;
        if (d < a && d < s)
            return div;
        return link;
    }
    if (s > 0)
        return link;
    // Without any "</span>" the choice is between dash and price link: the dash wins if it comes
    // first or if no link with an input follows.
    if (d > 0)
        return a == 0 || d < a ? div : link;
    return link;
}

// A competitor's name: plain text up to "<br/>", or a link's text; period marks go.
QString bodogCompetitor(TextWalk &walk)
{
    static const QString nameCell = QStringLiteral("<div class=\"competitor-name\">");
    const qsizetype at = walk.Text().indexOf(nameCell);
    // The throw leaves the game loop, so neither this game nor the ones after it are handed on,
    // while earlier ones already were.
    if (at < 0)
        throw LinesFeed::FeedFormatError(QStringLiteral("a competitor without name"));
    const QString after = Conv::LTrim(walk.Text().mid(at + nameCell.size()));
    QString name;
    // A plain name is cut from the copy and leaves the walk where it was, whereas a linked name
    // moves it. Callers can take either, because their next step cuts forward to the line cell.
    if (!after.startsWith(QLatin1StringView("<a"))) {
        const qsizetype end = after.indexOf(QLatin1StringView("<br/>"));
        if (end < 0)
            throw LinesFeed::FeedFormatError(QStringLiteral("a competitor's name does not end"));
        name = after.left(end);
    } else {
        walk.CutPast(QStringLiteral("<a class=\"competitor\""));
        name = walk.ValueBefore(QStringLiteral("</a>"));
    }
    for (const char *mark : {"(1H)", "(2H)", "(5inn.)"})
        name.remove(QLatin1StringView(mark));
    return name;
}

QString bodogMoneyLine(TextWalk &walk, bool period)
{
    // The cut has to come first, because findBodogValueEnd measures in the text that remains after
    // it.
    walk.CutPast(QStringLiteral("class=\"moneyline-line-normal\""));
    return TextWalk::OffRule(walk.ValueBeforePosition(findBodogValueEnd(walk, period))).remove(u'(').remove(u')');
}

// "+3 (-110)" gives "-110", and a cell without a parenthesis, such as a lone dash, gives an empty
// price.
QString bodogPrice(const QString &cell)
{
    const qsizetype at = cell.indexOf(u'(');
    return at < 0 ? QString() : cell.mid(at + 1).remove(u')').trimmed();
}

} // namespace

// Brings the page's variants of markup to one form, finds the section of the chosen day by its
// heading, then walks the games. The spread comes from the home row, and the away row supplies
// just its price.
bool CWebLines::ReadBodogLines(const QString &sPage, CLinesOdds &oLinesOdds)
{
    return ReadSiteGuarded(QStringLiteral("BODOG"), [&] {
        QString page = sPage;
        // Line breaks and tabs go first, since the replacements below match their markers as
        // unbroken text, including the run of blanks between "</a>" and "<input".
        page.remove(u'\n').remove(u'\t');
        page.replace(QChar(0x00BD), QStringLiteral("&frac12;"));
        page.remove(QChar(0x00C2)); // what a UTF-8 page's "½" leaves when read as Western text
        page.replace(QStringLiteral("class=\"line-sharp\""), QStringLiteral("class=\"line-normal\""));
        page.replace(QStringLiteral("class=\"line-circled\""), QStringLiteral("class=\"line-normal\""));
        page.replace(QStringLiteral("</a>        <input"), QStringLiteral("</a><input"));
        // Together with the next replacement this turns a suspended cell into the shape of a price
        // link, opening and closing tag alike.
        page.replace(QStringLiteral("<span class=\"suspended\""), QStringLiteral("<a class=\"lineOdd\""));
        page.replace(QStringLiteral("</span></div></td>"), QStringLiteral("</a></div></td>"));

        const bool byWeek = Sport() == SportType::NFL || Sport() == SportType::CFB;
        QStringList lineDates;
        if (byWeek) {
            for (const auto &item : oLinesOdds) {
                if (const CField *date = item->Fields().Item(QVariant(QStringLiteral("GameDate"))))
                    lineDates.push_back(Variant::Text(date->Value()));
            }
        }
        const QDate day = BodogSectionDay(lineDates);
        if (!day.isValid())
            return;
        // The heading is searched letter for letter, weekday included, as in "Sunday, September
        // 12, 2010". If the page lacks it, no game is read.
        const QString heading = modCorbalt::SpanishDateToEnglish(Conv::Format(QVariant(day), QStringLiteral("dddd, mmmm d, yyyy")));
        const qsizetype sectionAt = page.indexOf(heading);
        if (sectionAt < 0)
            return;

        static const QString gameStart = QStringLiteral("<div class=\"time-open\"");
        static const QString nextDay = QStringLiteral("<div class=\"schedule-date\">");
        static const QString rotation = QStringLiteral("<div class=\"rot-number\"");
        static const QString lineCell = QStringLiteral("class=\"line-normal\"");
        static const QString divEnd = QStringLiteral("</div>");
        const bool period = Period() != 0;
        // Starting behind the heading keeps games of earlier sections out of reach.
        TextWalk walk(page.mid(sectionAt + heading.size()));
        walk.Find(gameStart);
        while (walk.Position() >= 1) {
            // Outside football the page's later days are other games between the same teams.
            const qsizetype dayAt = walk.Text().indexOf(nextDay);
            // dayAt counts from 0 and Position from 1, hence the minus 1. A heading at 500 and a
            // next game at position 801 compare as 500 < 800, so that game belongs to a later day
            // and the walk ends.
            if (!byWeek && dayAt >= 0 && dayAt < walk.Position() - 1)
                break;
            DownloadedLine &line = CurrentLine();
            line.Clear();
            walk.CutPast(gameStart);
            line.GameTime = walk.ValueBefore(divEnd);

            walk.CutPast(rotation);
            line.AwayRot = walk.ValueBefore(divEnd);
            line.AwayTeam = bodogCompetitor(walk);
            walk.CutPast(lineCell);
            line.AwaySpreadVig = bodogPrice(walk.ValueBeforePosition(findBodogValueEnd(walk, period)));
            line.AwayMoneyLine = bodogMoneyLine(walk, period);

            const qsizetype number = walk.Text().indexOf(QLatin1StringView("class=\"total-number\""));
            const qsizetype empty = walk.Text().indexOf(QLatin1StringView("class=\"total-empty\""));
            // Whichever class comes first belongs to this game, as the other may be a later
            // game's. With the number at 640 and the empty cell at 210, the empty one is taken.
            walk.CutPast(number >= 0 && (empty < 0 || number < empty) ? QStringLiteral("class=\"total-number\"")
                                                                       : QStringLiteral("class=\"total-empty\""));
            line.Total = TextWalk::OffRule(
                walk.ValueBefore(divEnd).trimmed().replace(QStringLiteral("&frac12;"), QStringLiteral(".5")));
            // For an "OFF" total the over and under prices are not looked for and stay as Clear
            // left them.
            if (line.Total != u"OFF") {
                walk.CutPast(QStringLiteral("class=\"total-lines\">"));
                // "o(-110)" loses its parentheses, becomes "O-110" and ends as "-110".
                // Upper-casing first lets one remove serve both cases.
                line.OverVig = walk.ValueBefore(QStringLiteral("</a>")).remove(u'(').remove(u')').toUpper().remove(u'O');
                walk.CutPast(QStringLiteral("</a>"));
                line.UnderVig = walk.ValueBefore(QStringLiteral("</a>")).remove(u'(').remove(u')').toUpper().remove(u'U');
            }

            walk.CutPast(rotation);
            line.HomeRot = walk.ValueBefore(divEnd);
            line.HomeTeam = bodogCompetitor(walk);
            walk.CutPast(lineCell);
            const QString spread = TextWalk::OffRule(walk.ValueBeforePosition(findBodogValueEnd(walk, period)));
            line.HomeSpreadVig = bodogPrice(spread);
            // "-3&frac12; (-110)" is split into the price "-110" and the spread "-3&frac12;",
            // which the next step turns into "-3.5". Text without a parenthesis is kept whole.
            line.Spread = spread.contains(u'(') ? LinesFeed::BeforeParenthesis(spread) : spread;
            line.Spread.replace(QStringLiteral("&frac12;"), QStringLiteral(".5"));
            line.HomeMoneyLine = bodogMoneyLine(walk, period);
            HandOnLine();
            walk.Find(gameStart);
        }
    });
}

} // namespace Corbalt
