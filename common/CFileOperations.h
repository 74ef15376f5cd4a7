#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace Corbalt {

// Moves, copies, deletes or renames one file, a wildcard set or a list of files, with the
// program's progress window, its questions through the prompt service, and the outcome told
// twice: as the result of Start and as one of the events.
//
// A list is one text holding each name followed by a NUL, the whole ended by a further NUL (an
// empty entry ends the list). The work is done in-house
// with the same rules, and safer ones where files could be lost:
// - a copied file is written under a temporary name beside its target and renamed into place
//   when complete, so an aborted or failed operation never leaves a half-copied file;
// - an existing target is replaced only after a yes through the prompt service, unless
//   NoConfirmation is set (or RenameOnCollision gives the copy a new name);
// - a rename onto an existing name is refused (Error);
// - a move deletes each source only after its target is complete.
class CFileOperations : public QObject
{
    Q_OBJECT

public:
    enum ActionType : qint32 { Move = 1, Copy = 2, Delete = 3, Rename = 4 };

    enum FlagType : qint32 {
        MultiDestinationFiles = 1, // the target list names one target per source
        ConfirmMouse = 2,          // accepted, no meaning here
        Silent = 4,                // no progress window
        RenameOnCollision = 8,     // a copy onto an existing name gets "name (2).ext" instead
        NoConfirmation = 16,       // replace and delete without asking
        WantMappingHandle = 32,    // accepted, no meaning here
        CreateProgressDialog = 0,
        AllowUndo = 64,            // a delete moves the files to the desktop's trash
        FilesOnly = 128,           // a wildcard takes files only, never folders
        SimpleProgress = 256,      // the progress window shows no file names
        DontConfirmMKDIR = 512,    // a missing target folder is made without asking
        NoConnectedElements = 8192,
        DontCopySecurityAttribs = 2048,
        NoErrorInterface = 1024,   // failures are not shown, only returned
        NoRecursion = 4096,        // a wildcard takes no folders
        WantNukeWarning = 16384,
    };

    enum OperationResultType : qint32 { Success = 0, UserAbort = 1, Error = 3 };

    explicit CFileOperations(QObject *parent = nullptr);

    ActionType Action() const { return m_action; }
    void SetAction(ActionType action) { m_action = action; }
    // The lets store the value with one NUL at its end (added when it does not end with one);
    // the gets return the stored text, NULs included.
    QString SourceFiles() const { return m_source; }
    void SetSourceFiles(const QString &files);
    QString TargetPath() const { return m_target; }
    void SetTargetPath(const QString &path);
    qint32 Flags() const { return m_flags; }
    void SetFlags(qint32 flags) { m_flags = flags; }

    // Runs the operation. lhwnd is kept for callers and not used; the prompt
    // service and the progress window have their own. Two events are raised: first
    // BeforeFileOperationStart, then one of Success, Aborted and Error. A failure of the code
    // itself (not of a file) is raised with the source "Start".
    OperationResultType Start(quintptr lhwnd = 0);

    // What went wrong in the last Start that ended in Error; empty otherwise.
    QString LastError() const { return m_lastError; }

    // The names of a list up to its first empty entry.
    static QStringList SplitList(const QString &list);
    // Names joined into a list with its ending NUL (the let adds the last one).
    static QString JoinList(const QStringList &names);

signals:
    void BeforeFileOperationStart(short &Cancel);
    void FileOperationSuccess();
    void FileOperationAborted();
    void FileOperationError();

private:
    ActionType m_action = Copy;
    QString m_source;
    QString m_target;
    qint32 m_flags = FilesOnly;
    QString m_lastError;
};

} // namespace Corbalt
