#include "business/wagerbook/KeptSetup.h"

#include "business/datacore/modCorbalt.h"
#include "common/CorbaltError.h"
#include "platform/recordset/RowReader.h"

#include <memory>

namespace Corbalt {

namespace {

// Its address is the key the setup is kept under on a connection.
const char kKeptSetupKey = 0;

} // namespace

KeptSetup &KeptSetup::Checked(const Platform::Connection &connection)
{
    QList<qint64> marks;
    std::optional<qint64> restore;
    Platform::RowReader rows;
    rows.Open(QStringLiteral("SELECT Mark, TableName FROM SetupMark ORDER BY TableName"), connection);
    while (rows.Next()) {
        marks.append(rows.Value(0).toLongLong());
        if (rows.Value(1).toString().trimmed() == QLatin1String("restore"))
            restore = rows.Value(0).toLongLong();
    }
    rows.Close();
    // Without marks no write could tell the kept setup stale.
    if (marks.isEmpty())
        throw CorbaltError(modCorbalt::kReadFailed, QStringLiteral("Kept Setup"),
                           QStringLiteral("The book's setup marks are missing."));

    std::shared_ptr<void> &slot = connection.Kept(&kKeptSetupKey);
    if (!slot)
        slot = std::make_shared<KeptSetup>();
    auto &kept = *static_cast<KeptSetup *>(slot.get());
    if (kept.m_marks != marks) {
        kept = KeptSetup();
        kept.m_marks = marks;
    }
    kept.m_restoreMark = restore;
    return kept;
}

} // namespace Corbalt
