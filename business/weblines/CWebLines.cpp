#include "business/weblines/CWebLines.h"

#include "common/Conversion.h"

namespace Corbalt {

CWebLines::CWebLines(QObject *parent) : CWebFrame(parent) {}

QString CWebLines::DownloadName(DownloadType kind) const
{
    return kind == DownloadType::Lines ? QStringLiteral("Lines") : QString();
}

void CWebLines::ReadSport(const Platform::Recordset &sport)
{
    const QVariant amount = sport.Value(QStringLiteral("LineInactivateAmt"));
    m_lineInactivateAmt = amount.isNull() ? 0.0 : Conv::Val(amount.toString());
}

} // namespace Corbalt
