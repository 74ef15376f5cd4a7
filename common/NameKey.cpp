/*
 * Builds a comparison key for a name: decomposition parts "Ú" into "U" and a nonspacing mark, the
 * loop drops the mark, and the rest is case folded.
 */
#include "common/NameKey.h"

namespace Corbalt {

QString NameKey(const QString &name)
{
    const QString decomposed = name.trimmed().normalized(QString::NormalizationForm_KD);
    QString key;
    key.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            key.append(c);
    }
    return key.toCaseFolded();
}

} // namespace Corbalt
