#include "business/datacore/CDataObject.h"

#include "business/datacore/FieldLoader.h"
#include "business/datacore/TableRules.h"
#include "business/datacore/modCorbalt.h"
#include "common/Variant.h"
#include "platform/recordset/Command.h"

#include <utility>

namespace Corbalt {

CDataObject::CDataObject(QString table, QObject *parent)
    : CDataEvents(parent)
    , m_table(std::move(table))
{
}

bool CDataObject::DataChanged() const
{
    if (!m_rstData.IsOpen() || m_rstData.IsEOF() || m_rstData.IsBOF())
        return false;
    const QString skip = SkipList();
    for (const Platform::Field &column : m_rstData.Fields()) {
        if (InSkipList(skip, column.Name()))
            continue;
        if (Variant::TrimmedText(column.Value()) != Variant::TrimmedText(column.OriginalValue()))
            return true;
    }
    return false;
}

namespace {

// The table of the rules' name as the catalogue knows it: "[User]" is the table User.
QString catalogueTable(const QString &table)
{
    QString name = table;
    name.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    return name.trimmed();
}

} // namespace

void CDataObject::TakeReadMark()
{
    m_readMark.WholeRead(m_connection);
}

bool CDataObject::OpenRows(qint64 id, const QString &sql, const Platform::SqlParameters &params, bool trimEditedRow)
{
    const bool isNew = id == -1;
    // A row read to be edited: what the screen saves stands on this read, a read again too. A new
    // row reads nothing of the book: it stands on the object's read, or takes the mark if there
    // was none. Lookups read for a check take no mark (no extra statement on the save's path); a
    // list a screen writes from takes it in its class.
    if (trimEditedRow && !isNew)
        m_readMark.WholeRead(m_connection);
    else if (isNew)
        m_readMark.AddedRead(m_connection);
    if (isNew) {
        short cancel = 0;
        Q_EMIT BeforeRecordAdd(cancel);
        if (cancel != 0)
            return false;
    }
    modCorbalt::NewRecordset(m_rstData, m_connection);
    if (isNew && !ReadsColumnsBeyondTable())
        m_rstData.OpenEmpty(catalogueTable(m_table), m_connection);
    else
        m_rstData.Open(sql, m_connection, params);
    if (isNew) {
        m_rstData.AddNew();
        modCorbalt::SetFieldDefaults(m_rstData, m_table);
    } else if (trimEditedRow && !m_rstData.IsEOF()) {
        for (const Platform::Field &column : m_rstData.Fields()) {
            const QVariant value = column.Value();
            if (value.typeId() != QMetaType::QString)
                continue;
            const QString trimmed = value.toString().trimmed();
            if (trimmed != value.toString()) {
                try {
                    column.SetValue(trimmed);
                } catch (const CorbaltError &) {
                    // A column that refuses the value keeps it.
                }
            }
        }
    }
    return true;
}

bool CDataObject::SaveRow(const QString &source)
{
    // A screen read before a restore hears of the restore before any rule or question of the save.
    WriteGuard::RefuseIfRestored(m_connection, source, m_readMark);
    short cancel = 0;
    Q_EMIT BeforeRecordSave(cancel);
    if (cancel != 0)
        return false;
    const bool isNew = m_rstData.EditMode() == Platform::kEditAdd;
    try {
        // A rule's own query that fails (a uniqueness test) is a failure of the save.
        if (!Validate())
            return false;
        BookWrite transaction(m_connection, source, m_readMark);
        RequireWriteRight(source);
        m_rstData.Update();
        transaction.Commit();
    } catch (const Platform::DatabaseError &e) {
        if (ReportDuplicate(e))
            return false;
        Raise(e, source);
    } catch (const CorbaltError &e) {
        Raise(e, source);
    }
    if (isNew) {
        if (ReadsColumnsBeyondTable()) {
            try {
                const QString keyColumn = m_rstData.KeyColumn();
                Reload(keyColumn.isEmpty() ? 0 : m_rstData.Value(keyColumn).toLongLong());
            } catch (const CorbaltError &e) {
                Raise(e, source);
            }
        }
        // In the embedded mode of old the new key was never handed back, so screens have always
        // heard of an add after its save; they still do, with the key the insert returned.
        Q_EMIT RecordSaveComplete();
        Q_EMIT RecordAddComplete();
    } else {
        Q_EMIT RecordSaveComplete();
    }
    return true;
}

bool CDataObject::ReportDuplicate(const Platform::DatabaseError &e)
{
    if (e.kind() != Platform::DatabaseError::Kind::UniqueViolation)
        return false;
    const QString message = DuplicateMessage();
    if (message.isEmpty())
        return false;
    m_errors = QStringList{message};
    Q_EMIT RecordInvalid(m_errors);
    return true;
}

bool CDataObject::DeleteRows(const WagersOf &wagers, const QList<Statement> &statements, const QString &source,
                             const std::function<void()> &refuse)
{
    WriteGuard::RefuseIfRestored(m_connection, source, m_readMark);
    short cancel = 0;
    Q_EMIT BeforeRecordDelete(cancel);
    if (cancel != 0)
        return false;
    try {
        // What the question of this delete named, once.
        const AskedDelete asked = std::exchange(m_deleteAsked, AskedDelete{});
        BookWrite write(m_connection, source, m_readMark);
        RequireWriteRight(source);
        // The wagers first: their picks hold the rows below.
        if (refuse)
            refuse();
        wagers.Remove(m_connection, source, asked.For(wagers.Of(source)) ? &asked.wagers : nullptr);
        Platform::Command command(m_connection);
        for (const Statement &statement : statements)
            command.Execute(statement.sql, statement.params, source);
        write.Commit();
    } catch (const CorbaltError &e) {
        Raise(e, source);
    }
    Q_EMIT RecordDeleteComplete();
    return true;
}

QString CDataObject::WagersQuestion(const WagersOf &wagers, const QString &question, const QString &source) const
{
    try {
        AskedDelete asked{wagers.Of(source), {}, {}};
        const QString text = wagers.Question(m_connection, question, m_readMark, &asked);
        m_deleteAsked = asked;
        return text;
    } catch (const CorbaltError &e) {
        Raise(e, source);
    }
}

void CDataObject::RequireWriteRight(const QString &source) const
{
    if (!m_writeRight.isEmpty())
        WriteGuard::RequireRight(m_connection, source, m_writeRight);
}

bool CDataObject::Validate()
{
    m_errors.clear();
    const QString skip = SkipList();
    for (const Platform::Field &column : m_rstData.Fields()) {
        if (InSkipList(skip, column.Name()))
            continue;
        if (modCorbalt::IsRequiredField(column, m_table) && Variant::TrimmedText(column.Value()).isEmpty())
            AddError(modCorbalt::FieldCaption(column.Name()) + QStringLiteral(" is required"));
        ValidateColumn(column);
    }
    const bool valid = m_errors.isEmpty();
    if (!valid)
        Q_EMIT RecordInvalid(m_errors);
    return valid;
}

void CDataObject::ValidateColumn(const Platform::Field &) {}

void CDataObject::Reload(qint64) {}

void CDataObject::AddError(const QString &sMessage)
{
    if (!sMessage.trimmed().isEmpty())
        m_errors.append(sMessage);
}

void CDataObject::Raise(const CorbaltError &e, const QString &source)
{
    throw e.withSource(source);
}

void CDataObject::Raise(const CorbaltError &e, std::uint32_t number, const QString &source)
{
    throw CorbaltError(number, source, e.Description());
}

} // namespace Corbalt
