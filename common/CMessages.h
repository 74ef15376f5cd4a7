#pragma once

#include <QString>
#include <QStringList>

namespace Corbalt {

// Which kinds of standard message a screen wants; Style is any sum of them.
enum class StyleType : int {
    None = 0,
    Informational = 1, // saved, deleted, nothing changed
    Warning = 2,       // save changes, undo changes, delete
    Critical = 4,      // critical error
    InvalidData = 8,   // invalid data
    All = 15,
};

constexpr StyleType operator|(StyleType a, StyleType b)
{
    return static_cast<StyleType>(static_cast<int>(a) | static_cast<int>(b));
}

enum class FormActionType : int { Normal = 0, Exiting = 1 };

// The standard message boxes of a record screen, named after the record events of the business
// objects so that a handler can pass an event straight on. Every box goes through the prompt
// service. A new object shows nothing until Style is set.
class CMessages
{
public:
    StyleType Style() const { return m_style; }
    void SetStyle(StyleType style) { m_style = style; }
    // The record's name in the texts ("record" until set).
    const QString &Description() const { return m_description; }
    void SetDescription(const QString &description) { m_description = description; }

    // The questions set Cancel to 1 when answered No; otherwise it keeps the caller's value.
    void RecordChanged(qint16 &Cancel, FormActionType FormAction);
    void BeforeRecordCancel(qint16 &Cancel);
    void BeforeRecordDelete(qint16 &Cancel);
    void RecordDeleteComplete();
    void RecordSaveComplete();
    void RecordDidNotChange(FormActionType FormAction);
    void RecordInvalid(const QStringList &colErrors);
    void CriticalError(const QString &sError);
    // Shown when its icon matches a chosen kind: information for Informational, exclamation for
    // Warning, critical for Critical (the exclamation value carries the critical bit too).
    void GenericMessage(const QString &sMessage, int vbMsgStyle, const QString &sTitle);

private:
    bool wants(StyleType kind) const;
    QString properDescription() const;

    StyleType m_style = StyleType::None;
    QString m_description = QStringLiteral("record");
};

} // namespace Corbalt
