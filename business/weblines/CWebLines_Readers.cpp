#include "business/weblines/CWebLines.h"

#include <functional>
#include <initializer_list>

namespace Corbalt {

namespace {

struct SiteReader
{
    const char *name;
    std::initializer_list<SportType> sports;
    std::function<void()> read;
};

constexpr std::initializer_list<SportType> kSevenSports = {SportType::NFL, SportType::CFB, SportType::NBA,
                                                           SportType::CBB, SportType::MLB, SportType::NHL,
                                                           SportType::WNBA};

} // namespace

bool CWebLines::ReadSite(const QString &siteNameUpper)
{
    const SiteReader readers[] = {
        {"QZV SYSTEMS XML", kSevenSports, [this] { ReadMakerXMLLines(LinesDocument()); }},
    };
    bool known = false;
    for (const SiteReader &reader : readers) {
        if (siteNameUpper != QLatin1String(reader.name))
            continue;
        known = true;
        if (std::find(reader.sports.begin(), reader.sports.end(), Sport()) != reader.sports.end()) {
            reader.read();
            break;
        }
    }
    return known;
}

} // namespace Corbalt
