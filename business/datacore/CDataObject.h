#pragma once

#include "business/datacore/WagerRemover.h"
#include "business/datacore/WriteGuard.h"
#include "platform/recordset/Connection.h"
#include "platform/recordset/Recordset.h"

#include <QObject>
#include <QStringList>

#include <functional>

namespace Corbalt {

// The record events of the data classes. A handler that sets Cancel to non-zero stops the
// operation; connect handlers directly (the arguments are references).
class CDataEvents : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    void BeforeRecordDelete(short &Cancel);
    void BeforeRecordAdd(short &Cancel);
    void BeforeRecordSave(short &Cancel);
    void BeforeRecordCancel(short &Cancel);
    void RecordSaveComplete();
    void RecordAddComplete();
    void RecordDeleteComplete();
    void RecordCancelComplete();
    void RecordChanged(short &Cancel);
    void RecordDidNotChange();
    void RecordInvalid(QStringList &Errors);
};

// The record events of the collection classes: as the data classes', but RecordChanged and
// RecordInvalid carry no argument (the messages stay in the records' Errors).
class CCollectionEvents : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    void BeforeRecordDelete(short &Cancel);
    void BeforeRecordAdd(short &Cancel);
    void BeforeRecordSave(short &Cancel);
    void BeforeRecordCancel(short &Cancel);
    void RecordSaveComplete();
    void RecordAddComplete();
    void RecordDeleteComplete();
    void RecordCancelComplete();
    void RecordChanged();
    void RecordDidNotChange();
    void RecordInvalid();
};

// The pattern every data class follows: it is handed the open connection, keeps the rows it
// works on in rstData, validates before it writes, collects validation messages in Errors and
// reports through the record events. A class supplies its table, its skip list and its rules.
class CDataObject : public CDataEvents
{
    Q_OBJECT
public:
    explicit CDataObject(QString table, QObject *parent = nullptr);

    Platform::Recordset &rstData() { return m_rstData; }
    const Platform::Recordset &rstData() const { return m_rstData; }
    void SetrstData(const Platform::Recordset &rst) { m_rstData = rst; }
    const Platform::Connection &ActiveConnection() const { return m_connection; }
    void SetActiveConnection(const Platform::Connection &connection)
    {
        m_connection = connection;
        m_readMark.reset();
    }
    const QStringList &Errors() const { return m_errors; }
    void SetErrors(const QStringList &errors) { m_errors = errors; }
    // The wager book, for a class whose delete takes wagers with it (not owned). Without one,
    // such a delete is refused when a wager would go.
    void SetWagerRemover(WagerRemover *remover) { m_wagerRemover = remover; }
    // The question before the class's delete of the row: `question`, led by what goes of the
    // wagers for a class whose delete takes them.
    virtual QString DeleteQuestion(qint32 key, const QString &question) const
    {
        Q_UNUSED(key);
        return question;
    }

    // True when a column outside the skip list differs from what was read (trimmed texts).
    bool DataChanged() const;

    // The book's restore mark as the object read the rows its screen shows (WriteGuard): its
    // writes are refused once the book was restored since. Every read of a row to edit takes it
    // again, and so does a list a screen writes from; a new row takes it when the object has none.
    // TakeReadMark takes it for a screen that reads through lookups. An object made for one write
    // of another object's rows takes that object's mark (SetReadMark).
    const WriteGuard::Mark &ReadMark() const { return m_readMark; }
    void SetReadMark(const WriteGuard::Mark &mark) { m_readMark = mark; }
    void TakeReadMark();

    // The functions ("A*B") the class's writes stand on, read again inside each write, so that a
    // right the manager took away on another computer stops a screen opened before; empty: the
    // screen's own check is all. A class sets the right of the screens that write its rows; a run
    // that writes them for another purpose (a download adding a team) hands its own.
    const QString &WriteRight() const { return m_writeRight; }
    void SetWriteRight(const QString &functions) { m_writeRight = functions; }

protected:
    // The steps of a Get: the add event for a new row (id -1), a fresh rstData, a new row with the
    // table's defaults, and for classes that edit one row the trimmed texts written back so they
    // compare cleanly. A new row takes its columns from the table (no statement runs for it)
    // unless the class's rows carry other columns too (ReadsColumnsBeyondTable). False when the
    // add was cancelled.
    bool OpenRows(qint64 id, const QString &sql, const Platform::SqlParameters &params, bool trimEditedRow);

    // The steps of a Save: the save event, the refusal of a restore since the read, Validate, the
    // write (a BookWrite under the object's mark, the class's WriteRight read in it), and the
    // completion events. The insert of a new row hands back its key and every column the table
    // filled in; the row is read again (Reload, under the key column) only when the class needs
    // columns beyond them.
    // A row that would repeat a key a unique index guards is a validation failure with the
    // class's DuplicateMessage.
    bool SaveRow(const QString &source);

    // The steps of a Delete: the delete event, in one write of the book (BookWrite, with the
    // object's read mark, the class's WriteRight read first) the wagers that go with the rows,
    // through the wager book, then the class's statements (dependants first), and the completion
    // event.
    struct Statement
    {
        QString sql;
        Platform::SqlParameters params;
    };
    // refuse, when given, runs inside the write before anything is deleted and raises when the
    // delete may not go ahead.
    bool DeleteRows(const WagersOf &wagers, const QList<Statement> &statements, const QString &source,
                    const std::function<void()> &refuse = {});
    // The wagers a delete takes: the class's query of their keys, with the wager book.
    WagersOf Wagers(const QString &sql, const Platform::SqlParameters &params) const
    {
        return {m_wagerRemover, sql, params};
    }
    // The delete question of the class's rows, led by what goes of the wagers; raised as `source`.
    // The delete of the same wagers then takes exactly what it named (DeleteRows).
    QString WagersQuestion(const WagersOf &wagers, const QString &question, const QString &source) const;


    // The common validation: required columns by the table's list, then the class's own rules
    // per column (ValidateColumn); RecordInvalid when anything failed.
    bool Validate();
    virtual void ValidateColumn(const Platform::Field &column);
    // Columns the change test and the validation pass over, "*SportID*Active*" (InSkipList).
    virtual QString SkipList() const { return QString(); }
    // True when the class's rows carry columns its table does not have (joined or computed).
    virtual bool ReadsColumnsBeyondTable() const { return false; }
    // Reads one row again under its key after a new row was written.
    virtual void Reload(qint64 id);
    // The message of a save that repeats a unique key ("Sport already exists"); empty when the
    // class has none, and the failure is then raised as an error.
    virtual QString DuplicateMessage() const { return QString(); }

    // For a write that failed on a unique key: the class's DuplicateMessage as the one
    // validation message and RecordInvalid; false when the class has no message for it.
    bool ReportDuplicate(const Platform::DatabaseError &e);

    void AddError(const QString &sMessage);
    const QString &Table() const { return m_table; }

    // Inside the class's BookWrite: refuses the write (kWriteRefused, `source`) unless the user
    // holds WriteRight now. Every write of the class calls it.
    void RequireWriteRight(const QString &source) const;

    // Raises a failure under the operation's name, keeping the underlying number and text.
    [[noreturn]] static void Raise(const CorbaltError &e, const QString &source);
    [[noreturn]] static void Raise(const CorbaltError &e, std::uint32_t number, const QString &source);

private:
    QString m_table; // as the rules name it, e.g. "Sport", "[User]"
    Platform::Recordset m_rstData;
    Platform::Connection m_connection; // not owned: the program's one connection
    QStringList m_errors;
    WriteGuard::HeldMark m_readMark;
    QString m_writeRight;
    WagerRemover *m_wagerRemover = nullptr; // not owned
    // What the last delete question named, for the delete it asked about.
    mutable AskedDelete m_deleteAsked;
};

} // namespace Corbalt
