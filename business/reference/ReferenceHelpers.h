#pragma once

#include "platform/recordset/Recordset.h"

#include <QVariant>

// Small helpers the sport, team and translation classes share.
namespace Corbalt::Reference {

// A key column's value as a number: a new row's Null or Empty key reads 0.
qint32 KeyOf(const QVariant &value);

// Writes a name column back without its outer blanks, so the stored name is the one the
// duplicate test compared and the unique index on the lower-cased name guards it.
void StoreTrimmed(const Platform::Field &column);

} // namespace Corbalt::Reference
