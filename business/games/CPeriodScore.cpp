/*
 * Decides whether the fields of one half differ from what was read, and whether its scores may be
 * saved. Validation starts from an empty error list on each run, gathers the problems it finds
 * instead of stopping at the first, and passes when the list stays empty.
 */
#include "business/games/CPeriodScore.h"

#include "business/datacore/FieldLoader.h"
#include "common/Conversion.h"
#include "common/Variant.h"

namespace Corbalt {

bool CPeriodScore::DataChanged() const
{
    for (const auto &field : m_fields) {
        // The field's name is looked for inside this text, so both "PeriodScoreID" and "Period"
        // are skipped.
        if (QStringLiteral("PeriodScoreID*").contains(field->Name(), Qt::CaseInsensitive))
            continue;
        if (Variant::TrimmedText(field->Value()) != Variant::TrimmedText(field->OriginalValue()))
            return true;
    }
    return false;
}

bool CPeriodScore::ValidatePeriodScore()
{
    m_errors.clear();
    const auto text = [this](const char *name) {
        const CField *field = m_fields.Item(QString::fromLatin1(name));
        return field ? Variant::TrimmedText(field->Value()) : QString();
    };
    // A score that is not a whole number would be written as something else: refuse it.
    for (const char *name : {"AwayScore", "HomeScore"}) {
        const CField *field = m_fields.Item(QString::fromLatin1(name));
        if (field && !FieldWriteValue(*field, QVariant()))
            m_errors.append(FieldValueError(*field));
    }
    const QString away = text("AwayScore");
    const QString home = text("HomeScore");
    const double postponed = Conv::Val(text("Postponed"));
    if (postponed == 1) {
        // Zeros pass here, so a postponed half may hold 0 and 0 but not 7 and 0.
        if (Conv::Val(away) != 0 || Conv::Val(home) != 0)
            m_errors.append(QStringLiteral("Scores can't be provided if the game is postponed"));
    } else if (postponed == 0) {
        if (away.isEmpty() != home.isEmpty())
            m_errors.append(QStringLiteral("Scores are incomplete"));
    }
    return m_errors.isEmpty();
}

} // namespace Corbalt
