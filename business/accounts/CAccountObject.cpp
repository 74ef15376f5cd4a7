/*
 * Carries a row of the account classes from its creation to its save, and runs fixed lists of
 * statements as one unit. OpenNewRow leaves an added row in rstData, and SaveCurrentRow later
 * recognises it by its edit mode. Both ways of writing go through a BookWrite that is given the
 * object's read mark, and what fails is raised again under the caller's source.
 */
#include "business/accounts/CAccountObject.h"

#include "business/datacore/TableRules.h"
#include "business/datacore/modCorbalt.h"
#include "platform/recordset/Command.h"

namespace Corbalt {

void CAccountObject::OpenNewRow(const QString &sql, const Platform::SqlParameters &params)
{
    short cancel = 0;
    Q_EMIT BeforeRecordAdd(cancel);
    // A new row reads nothing of the book: it stands on the object's read, if it made one.
    if (!ReadMark())
        TakeReadMark();
    modCorbalt::NewRecordset(rstData(), ActiveConnection());
    rstData().Open(sql, ActiveConnection(), params);
    // The row can be added only once Open has given rstData its columns, and the defaults need the
    // added row to go into.
    rstData().AddNew();
    modCorbalt::SetFieldDefaults(rstData(), Table());
}

void CAccountObject::ExecuteInTransaction(const QList<Step> &steps, const QString &source, const QString &right) const
{
    try {
        BookWrite transaction(ActiveConnection(), source, ReadMark());
        // Checked inside the transaction, before the first step, so a refusal leaves nothing
        // written.
        if (!right.isEmpty())
            WriteGuard::RequireRight(ActiveConnection(), source, right);
        const Platform::Command command(ActiveConnection());
        for (const Step &step : steps)
            command.Execute(step.sql, step.params, source);
        transaction.Commit();
    } catch (const CorbaltError &e) {
        Raise(e, source);
    }
}

bool CAccountObject::SaveCurrentRow(const QString &source, const std::function<void()> &write, bool announceAdd,
                                    const QString &right)
{
    // A screen read before a restore hears of the restore before any rule of the save.
    WriteGuard::RefuseIfRestored(ActiveConnection(), source, ReadMark());
    bool isNew = false;
    try {
        // Asked before the write, after which the row may no longer count as an added one.
        isNew = rstData().IsOpen() && !rstData().IsEOF() && !rstData().IsBOF()
                && rstData().EditMode() == Platform::kEditAdd;
        // A rule's own query that fails (a uniqueness test) is a failure of the save.
        if (!Validate())
            return false;
    } catch (const CorbaltError &e) {
        Raise(e, source);
    }
    short cancel = 0;
    Q_EMIT BeforeRecordSave(cancel);
    // No transaction is open yet, so a handler's refusal leaves the book untouched.
    if (cancel != 0)
        return false;
    try {
        BookWrite transaction(ActiveConnection(), source, ReadMark());
        if (!right.isEmpty())
            WriteGuard::RequireRight(ActiveConnection(), source, right);
        write();
        transaction.Commit();
    } catch (const Platform::DatabaseError &e) {
        // A repeated key ends as an ordinary false, like a failed validation, and does not throw.
        if (ReportDuplicate(e))
            return false;
        Raise(e, source);
    } catch (const CorbaltError &e) {
        Raise(e, source);
    }
    Q_EMIT RecordSaveComplete();
    if (isNew && announceAdd)
        Q_EMIT RecordAddComplete();
    return true;
}

int CAccountObject::ColumnIndex(const QString &name) const
{
    const QList<Platform::Field> fields = rstData().Fields();
    for (int i = 0; i < fields.size(); ++i) {
        if (fields[i].Name().compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace Corbalt
