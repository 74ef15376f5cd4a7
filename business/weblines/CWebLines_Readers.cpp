/*
 * Picks the reader for a site's name and the current sport from a table and runs it on the
 * downloaded page or XML document. A site can have several rows, one for each group of sports
 * whose pages differ. The return value tells whether the name is in the table, not whether
 * anything was read.
 */
#include "business/weblines/CWebLines.h"

#include <functional>
#include <initializer_list>

namespace Corbalt {

namespace {

// The name is compared exactly, so it has to be written in upper case like the argument of
// ReadSite.
struct SiteReader
{
    const char *name;
    std::initializer_list<SportType> sports;
    std::function<void()> read;
};

constexpr std::initializer_list<SportType> kSevenSports = {SportType::NFL, SportType::CFB, SportType::NBA,
                                                           SportType::CBB, SportType::MLB, SportType::NHL,
                                                           SportType::WNBA};

constexpr std::initializer_list<SportType> kBasketball = {SportType::NBA, SportType::CBB, SportType::WNBA};

} // namespace

bool CWebLines::ReadSite(const QString &siteNameUpper)
{
    // The lambdas fetch the page or document only when called, so building the table touches
    // neither. The three LINES MAKER rows have no sport in common, so their order does not matter.
    const SiteReader readers[] = {
        {"QZV SYSTEMS XML", kSevenSports, [this] { ReadMakerXMLLines(LinesDocument()); }},
        {"YAHOO", {SportType::MLB}, [this] { ReadYahooLines(PageSource()); }},
        {"FOX SPORTS", kBasketball, [this] { ReadFoxSportsLines(PageSource()); }},
        {"LINES MAKER", {SportType::NFL, SportType::CFB}, [this] { ReadLinesMakerFootball(PageSource()); }},
        {"LINES MAKER", kBasketball, [this] { ReadLinesMakerBasketball(PageSource()); }},
        {"LINES MAKER", {SportType::MLB}, [this] { ReadLinesMakerBaseball(PageSource()); }},
        {"LINES MAKER XML", kSevenSports, [this] { ReadLinesMakerXML(LinesDocument()); }},
        {"BODOG XML", kSevenSports, [this] { ReadBodogXML(LinesDocument()); }},
        {"PINNACLE XML", kSevenSports, [this] { ReadPinnacleXML(LinesDocument()); }},
        {"BODOG", kSevenSports, [this] { ReadBodogLines(PageSource(), *LinesBeingFilled()); }},
        {"BETTINGEXPRESS XML", kSevenSports, [this] { ReadBettingExpressXML(LinesDocument()); }},
        {"SPORTBET XML", {SportType::NFL, SportType::CFB, SportType::NBA, SportType::WNBA},
         [this] { ReadSportBetXML(LinesDocument()); }},
        {"DONBEST XML", {SportType::NFL, SportType::CFB, SportType::NBA, SportType::CBB, SportType::WNBA},
         [this] { ReadDonBestXML(LinesDocument()); }},
        {"BETJAMAICA XML", kSevenSports, [this] { ReadBetJamaicaXML(LinesDocument()); }},
        {"BETJAMAICA WS", kSevenSports, [this] { ReadBetJamaicaWS(LinesDocument()); }},
    };
    bool known = false;
    for (const SiteReader &reader : readers) {
        if (siteNameUpper != QLatin1String(reader.name))
            continue;
        // Set before the sport is checked: YAHOO asked for NFL reads nothing and still returns
        // true.
        known = true;
        if (std::find(reader.sports.begin(), reader.sports.end(), Sport()) != reader.sports.end()) {
            reader.read();
            break;
        }
    }
    return known;
}

} // namespace Corbalt
