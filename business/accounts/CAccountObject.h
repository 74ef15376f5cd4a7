#pragma once

#include "business/datacore/CDataObject.h"

#include <functional>

namespace Corbalt {

// What the player, user and role classes share beyond the data-class pattern: their event set
// (the record events with RecordDeleteWagersComplete), a new row that no handler can refuse, and
// writes that change several rows in one transaction.
class CAccountObject : public CDataObject
{
    Q_OBJECT
public:
    using CDataObject::CDataObject;

Q_SIGNALS:
    void RecordDeleteWagersComplete();

protected:
    struct Step
    {
        QString sql;
        Platform::SqlParameters params;
    };

    // A fresh rstData with the columns of the statement (which finds no row for the new key) and
    // one new row holding the table's defaults. BeforeRecordAdd is raised first, but these
    // screens always get their new row: a Cancel is not heeded.
    void OpenNewRow(const QString &sql, const Platform::SqlParameters &params);

    // The steps in one BookWrite under the object's mark: all of them stay, or none.
    // `right`: the functions the steps stand on (WriteGuard::RequireRight), empty for none.
    void ExecuteInTransaction(const QList<Step> &steps, const QString &source, const QString &right = {}) const;

    // Validate, then BeforeRecordSave, then write (one transaction around whatever write does),
    // then RecordSaveComplete, and RecordAddComplete for a new row when announceAdd. A write that
    // repeats a unique key is a validation failure with the class's DuplicateMessage; any other
    // failure is raised under source and leaves the edit in rstData. `right`: the functions the
    // screen checks before it saves, read again inside the write (WriteGuard::RequireRight).
    bool SaveCurrentRow(const QString &source, const std::function<void()> &write, bool announceAdd,
                        const QString &right = {});

    // The 0-based position of a column of rstData, -1 when it has none.
    int ColumnIndex(const QString &name) const;
};

} // namespace Corbalt
