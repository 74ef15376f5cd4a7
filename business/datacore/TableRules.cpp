/*
 * Holds fixed rules per table in two static lookups, one of required columns and one of starting
 * values, each built on first use and only read afterwards. Tables are found by exact name, and
 * one that is not listed has no required fields and no defaults. Captions need no table: they come
 * from the column name alone, apart from a few fixed wordings.
 */
#include "business/datacore/TableRules.h"

#include <QHash>

#include <utility>

namespace Corbalt::modCorbalt {

namespace {

// Each value is a list of column names with a star before, between and after them. IsRequiredField
// relies on both outer stars, so a new entry must keep them.
const QHash<QString, QString> &requiredLists()
{
    static const QHash<QString, QString> lists = {
        {QStringLiteral("Player"), QStringLiteral("*Alias*")},
        {QStringLiteral("Sport"), QStringLiteral("*Sport*")},
        {QStringLiteral("Team"), QStringLiteral("*Team*SportID*")},
        {QStringLiteral("Manager"), QStringLiteral("*Alias*PasswordRequired*CurrencyUnit*")},
        {QStringLiteral("CustomBet"), QStringLiteral("*BetTypeID*CustomBetOddsID*")},
        {QStringLiteral("Season"), QStringLiteral("*Year*SportID*BetStyleID*Weeks*")},
        {QStringLiteral("TeamTranslate"), QStringLiteral("*TeamID*SportID*Translation*")},
        {QStringLiteral("Wagrex"), QStringLiteral("*Button*")},
        {QStringLiteral("[User]"), QStringLiteral("*UserID*UserName*RoleID*")},
        {QStringLiteral("Role"), QStringLiteral("*Role*")},
        {QStringLiteral("AppConfig"), QStringLiteral("*Key*Value*")},
    };
    return lists;
}

using Defaults = QList<std::pair<QString, QVariant>>;

// Flags are written 1 and 0, the values their CHECK allows, never a True of -1.
Defaults flags(std::initializer_list<const char *> on, std::initializer_list<const char *> off = {})
{
    Defaults d;
    for (const char *name : on)
        d.append({QString::fromLatin1(name), QVariant::fromValue<qint16>(1)});
    for (const char *name : off)
        d.append({QString::fromLatin1(name), QVariant::fromValue<qint16>(0)});
    return d;
}

// A column that is also in the required list, such as the Manager's CurrencyUnit, starts out
// filled by its default here.
const QHash<QString, Defaults> &defaultLists()
{
    static const QHash<QString, Defaults> lists = [] {
        QHash<QString, Defaults> l;
        l.insert(QStringLiteral("Player"), flags({"Active"}));
        l.insert(QStringLiteral("Sport"), flags({"Active", "Editable"}));
        l.insert(QStringLiteral("Team"), flags({"Active", "Editable"}));
        Defaults manager = flags({"Active", "ShowWagerResult"},
                                 {"PasswordRequired", "ApplyVig", "ParlayTiesLose", "TeaserTiesPush", "NoActionTeaser",
                                  "ReverseVig", "InactivateGames", "AllowOverPayments", "IgnoreVigOnParlays"});
        manager.append({QStringLiteral("CurrencyUnit"), QStringLiteral("Unit")});
        manager.append({QStringLiteral("Balance"), QVariant::fromValue<qint16>(0)});
        l.insert(QStringLiteral("Manager"), manager);
        l.insert(QStringLiteral("CustomBet"), flags({"Active"}));
        Defaults season = flags({"Active", "Editable"});
        season.append({QStringLiteral("Weeks"), QVariant::fromValue<qint16>(0)});
        l.insert(QStringLiteral("Season"), season);
        l.insert(QStringLiteral("[User]"), flags({"Active"}));
        l.insert(QStringLiteral("Role"), flags({"Active"}));
        return l;
    }();
    return lists;
}

} // namespace

bool IsRequiredField(const QString &fieldName, const QString &sTable)
{
    // Searching with the stars matches whole names only: in "*Team*SportID*" both "Team" and
    // "SportID" are found but "Sport" is not. The case must match too.
    const QString list = requiredLists().value(sTable);
    return !list.isEmpty() && list.contains(QLatin1Char('*') + fieldName + QLatin1Char('*'));
}

bool IsRequiredField(const Platform::Field &oField, const QString &sTable)
{
    return IsRequiredField(oField.Name(), sTable);
}

void SetFieldDefaults(Platform::Recordset &rst, const QString &sTable)
{
    const auto found = defaultLists().constFind(sTable);
    if (found == defaultLists().constEnd())
        return;
    // Walking the recordset's own columns means a default whose column was not selected is passed
    // over. A matching column is overwritten whatever it holds, so call this before filling in the
    // row's other values.
    for (const Platform::Field &column : rst.Fields()) {
        for (const auto &[name, value] : *found) {
            if (column.Name() == name)
                column.SetValue(value);
        }
    }
}

QString FieldCaption(const QString &sFieldName)
{
    if (sFieldName == QLatin1String("Teams"))
        return QStringLiteral("Number of Teams");
    if (sFieldName == QLatin1String("OverUnder"))
        return QStringLiteral("Over/Under");
    if (sFieldName == QLatin1String("CustomBetOddsID"))
        return QStringLiteral("Odds");
    // "ID" is removed wherever it stands, in capitals only, and a blank then goes before each
    // later capital A to Z: "BetTypeID" becomes "BetType" and then "Bet Type". A run of capitals
    // is split letter by letter.
    QString name = sFieldName;
    name.remove(QStringLiteral("ID"), Qt::CaseSensitive);
    QString caption;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (i > 0 && c.unicode() >= 'A' && c.unicode() <= 'Z')
            caption += QLatin1Char(' ');
        caption += c;
    }
    return caption;
}

} // namespace Corbalt::modCorbalt
