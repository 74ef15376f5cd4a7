#pragma once

#include "business/datacore/WriteGuard.h"
#include "common/CCommon.h"
#include "platform/recordset/Connection.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace Corbalt::Reference {

// Copies a sport with its teams under a new name, or a season with its games to a new year of
// the same sport. The opening screen sets the captions, the text of what is copied and the three
// values, shows it modally and reloads its grid afterwards, whether or not a copy was made. A
// refused copy keeps the dialog open on the new name or year.
class frmCopy final : public QDialog
{
    Q_OBJECT

public:
    enum CopyKind { CopySport = 1, CopySeason = 2 };

    explicit frmCopy(const Platform::Connection &connection, QWidget *parent = nullptr);
    ~frmCopy() override;

    int CopyWhat = 0;
    qint32 lCopyID = 0;
    qint32 lCurrentSportID = 0;
    qint32 lCopiedID = 0; // the new sport's or season's key once the copy is made

    // The opening screens' set-ups, with the restore mark of the read that listed what is copied:
    // the copy stands on it.
    void SetupSportCopy(qint32 sportID, const QString &sport, const WriteGuard::Mark &shownMark);
    void SetupSeasonCopy(qint32 seasonID, qint32 sportID, const QString &year, const QString &sport,
                         const WriteGuard::Mark &shownMark);

    QLabel *lblCopyFrom() const { return m_lblCopyFrom; }
    QLabel *lblCopyTo() const { return m_lblCopyTo; }
    QLineEdit *txtCopyFrom() const { return m_txtCopyFrom; }
    QLineEdit *txtCopyTo() const { return m_txtCopyTo; }
    QPushButton *cmdButton(int index) const { return index == 0 ? m_cmdCopy : m_cmdCancel; }

    // The Copy button: the copy of CopyWhat; closes when it was made.
    void cmdCopy_Click();
    bool RunSportCopy();
    bool RunSeasonCopy();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A refused or failed copy, by its number: the copy's own refusals as they are, anything else
    // as an error.
    void ShowCopyError(const CorbaltError &e);

    Platform::Connection m_connection;
    WriteGuard::Mark m_readMark;
    CCommon m_common;
    QGroupBox *m_fraSport = nullptr;
    QLabel *m_lblCopyFrom = nullptr;
    QLabel *m_lblCopyTo = nullptr;
    QLineEdit *m_txtCopyFrom = nullptr;
    QLineEdit *m_txtCopyTo = nullptr;
    QPushButton *m_cmdCopy = nullptr;
    QPushButton *m_cmdCancel = nullptr;
};

} // namespace Corbalt::Reference
