/*
 * Copies, moves, deletes or renames files and folders, reporting progress and asking before risky
 * steps. Start turns the two NUL-separated lists into name lists and gives them to a Runner, which
 * plans every source and target pair before it touches the disk, then handles the pairs in order.
 * Inside the Runner a refusal or cancel travels as Aborted and a failure as Failed; Start turns
 * these into a result value and a signal. Nothing is rolled back: items finished before a stop
 * stay as they are.
 */
#include "common/CFileOperations.h"

#include "common/CorbaltError.h"
#include "common/PromptService.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <filesystem>
#include <system_error>

namespace Corbalt {

namespace {

// Separates the names in the source and target lists; an empty name between two of them marks the
// end of a list.
constexpr QChar kNul(u'\0');
// 1 << 20 is 1,048,576 bytes. A cancel is noticed after each chunk, so a larger value would make a
// big copy slower to stop.
constexpr qint64 kChunk = 1 << 20;

// The user said no, cancelled a question or the progress window.
struct Aborted
{
};

// A file or folder could not be handled; the operation stops there.
struct Failed
{
    // Shown to the user as it stands and kept as the last error, so it has to be a complete
    // sentence.
    QString message;
};

bool HasWildcard(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    return name.contains(u'*') || name.contains(u'?');
}

QString Native(const QString &path) { return QDir::toNativeSeparators(path); }

// Copy and move read the progress window's cancel between files and between chunks of one.
class Runner
{
public:
    // Takes the lists by value, so later changes to the owner's lists do not reach a run in
    // progress.
    Runner(CFileOperations::ActionType action, qint32 flags, QStringList sources, QStringList targets)
        : m_action(action), m_flags(flags), m_sources(std::move(sources)), m_targets(std::move(targets))
    {
    }

    // Leaves by exception when the user stops it or an item fails; a normal return means that no
    // item failed, though files the user chose to keep may have been passed over.
    void Run()
    {
        // Planning comes first so that a missing source or a bad target list ends the run before
        // any folder is made or file changed.
        const QList<Item> items = Plan();
        if (m_action == CFileOperations::Delete && !Has(CFileOperations::NoConfirmation) && !items.isEmpty())
            ConfirmDelete(items);
        // A delete has no targets, and a rename refuses a missing folder instead of creating it,
        // so both skip this step.
        if (m_action != CFileOperations::Delete && m_action != CFileOperations::Rename)
            MakeTargetFolders(items);

        // With Silent the pointer stays null, which also means that CheckCancel can never stop the
        // run.
        ProgressReporter *progress = Has(CFileOperations::Silent) ? nullptr : &Progress();
        m_progress = progress;
        if (progress)
            progress->Start(Caption(), static_cast<int>(items.size()));
        // Closes the progress window however the loop ends, including when Aborted or Failed
        // passes through. It is set up after Start, so the two calls stay paired.
        struct Finish
        {
            ProgressReporter *progress;
            ~Finish()
            {
                if (progress)
                    progress->Finish();
            }
        } finish{progress};

        // Counts planned items, not files: a folder with a thousand files moves the progress by
        // one step, once it is done.
        int done = 0;
        for (const Item &item : items) {
            // Asked before each item, so cancelling during the third item of a delete still lets
            // that item finish, and the fourth is not begun.
            CheckCancel();
            if (progress && !Has(CFileOperations::SimpleProgress))
                progress->SetCaption(Caption() + u' ' + QFileInfo(item.source).fileName());
            switch (m_action) {
            case CFileOperations::Copy: CopyItem(item.source, item.target, false); break;
            case CFileOperations::Move: CopyItem(item.source, item.target, true); break;
            case CFileOperations::Delete: DeleteItem(item.source); break;
            case CFileOperations::Rename: RenameItem(item.source, item.target); break;
            }
            if (progress)
                progress->SetValue(++done);
        }
    }

private:
    struct Item
    {
        QString source;
        // For copy and move this is the wished name; ResolveCollision may still change it when the
        // item's turn comes.
        QString target; // the full target name; empty for a delete
    };

    bool Has(qint32 flag) const { return (m_flags & flag) != 0; }

    QString Caption() const
    {
        switch (m_action) {
        case CFileOperations::Move: return QStringLiteral("Moving...");
        case CFileOperations::Delete: return QStringLiteral("Deleting...");
        case CFileOperations::Rename: return QStringLiteral("Renaming...");
        case CFileOperations::Copy: break;
        }
        return QStringLiteral("Copying...");
    }

    // Throws instead of returning a flag, so that a cancel deep inside nested folders unwinds the
    // whole run at once.
    void CheckCancel() const
    {
        if (m_progress && m_progress->Cancelled())
            throw Aborted{};
    }

    // The sources with their wildcards expanded, each paired with its full target name.
    QList<Item> Plan() const
    {
        if (m_sources.isEmpty())
            throw Failed{QStringLiteral("No file or folder was named to work on.")};
        // In this mode source i goes to target i; otherwise all sources go into the folder named
        // by the first target and further targets are ignored.
        const bool multi = m_action == CFileOperations::Rename || Has(CFileOperations::MultiDestinationFiles);
        if (m_action != CFileOperations::Delete) {
            if (m_targets.isEmpty())
                throw Failed{QStringLiteral("No target was named.")};
            // Surplus targets are harmless, but a missing one would make the lookup by index below
            // run past the end of the list.
            if (multi && m_targets.size() < m_sources.size())
                throw Failed{QStringLiteral("There are fewer target names than source names.")};
        }

        QList<Item> items;
        for (qsizetype i = 0; i < m_sources.size(); ++i) {
            const QString &source = m_sources.at(i);
            QStringList names;
            if (HasWildcard(source)) {
                // One pattern can give several names, which would all be paired with the same
                // target.
                if (multi)
                    throw Failed{QStringLiteral("Cannot use the wildcard name '%1' with one target per name.")
                                     .arg(Native(source))};
                names = Expand(source);
            } else {
                const QFileInfo info(source);
                // exists() follows links and is false for a link whose destination is gone; the
                // second test still lets such a link be moved, renamed or deleted.
                if (!info.exists() && !info.isSymLink())
                    throw Failed{QStringLiteral("Cannot find '%1'. The file or folder does not exist.")
                                     .arg(Native(source))};
                names << info.absoluteFilePath();
            }
            for (const QString &name : std::as_const(names)) {
                Item item{name, {}};
                if (m_action == CFileOperations::Delete) {
                } else if (multi) {
                    // With source "/a/old.txt", the target "new.txt" becomes "/a/new.txt", while
                    // "sub/new.txt" is taken from the current directory.
                    const QString target = m_targets.at(i);
                    // A bare new name stays in the source's folder.
                    item.target = QFileInfo(target).isRelative() && !target.contains(u'/')
                                      ? QFileInfo(name).absoluteDir().filePath(target)
                                      : QFileInfo(target).absoluteFilePath();
                } else {
                    // Source "/a/x.txt" with target "/b" gives "/b/x.txt": the target is read as a
                    // folder, even if it does not exist yet.
                    item.target = QDir(m_targets.first()).absoluteFilePath(QFileInfo(name).fileName());
                }
                items << item;
            }
        }
        return items;
    }

    // A pattern that matches nothing gives an empty list, not an error; if no other source adds an
    // item, the run ends as a success with nothing done.
    QStringList Expand(const QString &source) const
    {
        const QFileInfo info(source);
        const QDir folder = info.absoluteDir();
        if (!folder.exists())
            throw Failed{QStringLiteral("Cannot find the folder '%1'.").arg(Native(folder.path()))};
        // "*.*" takes every file, with or without an extension, as it always did.
        QString pattern = info.fileName();
        if (pattern == QLatin1String("*.*"))
            pattern = QStringLiteral("*");
        // On this platform System also brings in links with a missing destination and special
        // files, which would otherwise be left out of the match.
        QDir::Filters filters = QDir::Files | QDir::Hidden | QDir::System;
        // Either flag keeps folders out of a pattern's matches. A folder named directly is not
        // filtered here and is handled with all its contents.
        if (!Has(CFileOperations::FilesOnly) && !Has(CFileOperations::NoRecursion))
            filters |= QDir::Dirs | QDir::NoDotAndDotDot;
        QStringList names;
        for (const QFileInfo &entry : folder.entryInfoList({pattern}, filters, QDir::Name))
            names << entry.absoluteFilePath();
        return names;
    }

    void ConfirmDelete(const QList<Item> &items) const
    {
        const bool one = items.size() == 1;
        const QString text = one ? QStringLiteral("Are you sure you want to delete '%1'?")
                                       .arg(QFileInfo(items.first().source).fileName())
                                 : QStringLiteral("Are you sure you want to delete these %1 items?").arg(items.size());
        const QString title = one ? QStringLiteral("Confirm File Delete") : QStringLiteral("Confirm Multiple File Delete");
        // Anything but Yes, including a closed prompt, counts as a refusal and ends the run before
        // the first delete.
        if (Prompts().Show(text, MsgBox::YesNo | MsgBox::Question, title) != MsgBox::Yes)
            throw Aborted{};
    }

    void MakeTargetFolders(const QList<Item> &items) const
    {
        QStringList folders;
        for (const Item &item : items) {
            // The parent of the target, since the target itself is created by the copy: for
            // "/b/x.txt" the folder to check is "/b".
            const QString folder = QFileInfo(item.target).absolutePath();
            // Many items usually share one folder, so it is noted once and the user is asked once.
            if (!folders.contains(folder) && !QFileInfo(folder).isDir())
                folders << folder;
        }
        for (const QString &folder : std::as_const(folders)) {
            if (!Has(CFileOperations::NoConfirmation) && !Has(CFileOperations::DontConfirmMKDIR)) {
                const QString text = QStringLiteral("The folder '%1' does not exist.\n\nDo you want to create it?")
                                         .arg(Native(folder));
                if (Prompts().Show(text, MsgBox::YesNo | MsgBox::Question, QStringLiteral("Confirm Folder Create"))
                    != MsgBox::Yes)
                    throw Aborted{};
            }
            // Creates missing parents as well, and succeeds if an earlier folder in the list has
            // already brought this one into being.
            if (!QDir().mkpath(folder))
                throw Failed{QStringLiteral("Cannot create the folder '%1'.").arg(Native(folder))};
        }
    }

    // The target name to write to: the target itself, a free "name (n)" beside it, or empty
    // when the user keeps the existing file.
    QString ResolveCollision(const QString &source, const QString &target) const
    {
        const QFileInfo existing(target);
        if (!existing.exists() && !existing.isSymLink())
            return target;
        // Canonical paths see through links, so a file reached by two routes is recognised as one.
        // With RenameOnCollision the case is allowed, and copying a file onto itself makes a
        // numbered duplicate.
        if (QFileInfo(source).canonicalFilePath() == existing.canonicalFilePath() && !Has(CFileOperations::RenameOnCollision))
            throw Failed{QStringLiteral("Cannot copy '%1': the source and target are the same file.").arg(Native(source))};
        if (Has(CFileOperations::RenameOnCollision)) {
            const QString folder = existing.absolutePath();
            // Only the last extension is split off, so "a.tar.gz" becomes "a.tar (2).gz".
            const QString base = existing.completeBaseName();
            const QString suffix = existing.suffix().isEmpty() ? QString() : u'.' + existing.suffix();
            // Numbering starts at 2, the existing file counting as the first: with "report.txt"
            // and "report (2).txt" both present the result is "report (3).txt".
            for (int n = 2;; ++n) {
                const QString candidate = QDir(folder).filePath(QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(suffix));
                if (!QFileInfo::exists(candidate))
                    return candidate;
            }
        }
        // A file cannot take the place of a folder or the reverse, and no question is asked about
        // it, not even with confirmations on.
        if (QFileInfo(source).isDir() != existing.isDir())
            throw Failed{QStringLiteral("Cannot replace '%1' with a %2 of the same name.")
                             .arg(Native(target), QFileInfo(source).isDir() ? QStringLiteral("folder") : QStringLiteral("file"))};
        if (existing.isDir())
            return target; // folders merge; their files are asked about one by one
        if (!Has(CFileOperations::NoConfirmation)) {
            const QString text = QStringLiteral("This folder already contains a file named '%1'.\n\n"
                                                "Would you like to replace the existing file with this one?")
                                     .arg(existing.fileName());
            const int answer = Prompts().Show(text, MsgBox::YesNoCancel | MsgBox::Question,
                                              QStringLiteral("Confirm File Replace"));
            if (answer == MsgBox::Cancel)
                throw Aborted{};
            // No skips this one file and the run goes on, whereas Cancel above ends the whole run.
            if (answer != MsgBox::Yes)
                return {};
        }
        return target;
    }

    // Handles one file or one whole folder, calling itself through CopyFolder for the contents, so
    // the collision rules apply at every depth.
    void CopyItem(const QString &source, const QString &wanted, bool move)
    {
        const QString target = ResolveCollision(source, wanted);
        if (target.isEmpty())
            return;
        const QFileInfo info(source);
        // A link to a folder is not walked into; a move within one file system renames the link
        // itself.
        if (info.isDir() && !info.isSymLink()) {
            // Renaming the whole folder is the quick way, open only while the target is free. An
            // existing folder has to be merged file by file so that each collision is settled.
            if (move && !QFileInfo::exists(target) && TryRename(source, target))
                return;
            CopyFolder(source, target, move);
            return;
        }
        if (move && TryRename(source, target))
            return; // a rename on one file system: the target is whole the moment the source goes
        CopyFileThrough(source, target);
        // The source goes only after the copy has been committed. If the removal fails, both files
        // remain.
        if (move && !QFile::remove(source))
            throw Failed{QStringLiteral("Cannot remove '%1' after copying it.").arg(Native(source))};
    }

    void CopyFolder(const QString &source, const QString &target, bool move)
    {
        if (!QDir().mkpath(target))
            throw Failed{QStringLiteral("Cannot create the folder '%1'.").arg(Native(target))};
        const QDir folder(source);
        const auto entries = folder.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                                  QDir::Name);
        // The list was read before the loop, so moving entries out of the folder does not disturb
        // the walk.
        for (const QFileInfo &entry : entries) {
            CheckCancel();
            CopyItem(entry.absoluteFilePath(), QDir(target).filePath(entry.fileName()), move);
        }
        // A moved folder goes once it is empty; what the user chose to keep stays with it.
        if (move)
            QDir().rmdir(source);
    }

    // Fails across file systems, which callers take as the sign to copy instead. An existing
    // target file is replaced without a question, so collisions must be settled beforehand.
    static bool TryRename(const QString &source, const QString &target)
    {
        std::error_code error;
        std::filesystem::rename(std::filesystem::path(QFile::encodeName(source).toStdString()),
                                std::filesystem::path(QFile::encodeName(target).toStdString()), error);
        return !error;
    }

    // Writes the target under a temporary name beside it and renames it into place when whole.
    void CopyFileThrough(const QString &source, const QString &target)
    {
        QFile in(source);
        if (!in.open(QIODevice::ReadOnly))
            throw Failed{QStringLiteral("Cannot read '%1': %2").arg(Native(source), in.errorString())};
        QSaveFile out(target);
        // Where no temporary file can be made, opening fails instead of writing straight into the
        // target, which a broken copy would leave half overwritten.
        out.setDirectWriteFallback(false);
        if (!out.open(QIODevice::WriteOnly))
            throw Failed{QStringLiteral("Cannot write '%1': %2").arg(Native(target), out.errorString())};
        QByteArray buffer;
        while (!in.atEnd()) {
            buffer = in.read(kChunk);
            // An empty read alone may just be the end of the file; only the error state tells a
            // failed read from it.
            if (buffer.isEmpty() && in.error() != QFileDevice::NoError)
                throw Failed{QStringLiteral("Cannot read '%1': %2").arg(Native(source), in.errorString())};
            if (out.write(buffer) != buffer.size())
                throw Failed{QStringLiteral("Cannot write '%1': %2").arg(Native(target), out.errorString())};
            // The check follows the write, so even a cancel during the last chunk comes before the
            // commit and leaves an existing target as it was.
            try {
                CheckCancel();
            } catch (const Aborted &) {
                out.cancelWriting();
                throw;
            }
        }
        // Until this point the target name has not been touched; leaving earlier by an exception
        // discards the temporary file.
        if (!out.commit())
            throw Failed{QStringLiteral("Cannot write '%1': %2").arg(Native(target), out.errorString())};
        QFile::setPermissions(target, in.permissions());
        QFile written(target);
        // ReadWrite is needed because opening with WriteOnly alone would empty the file just
        // copied. A failure here is passed over: the contents are already in place.
        if (written.open(QIODevice::ReadWrite))
            written.setFileTime(QFileInfo(source).lastModified(), QFileDevice::FileModificationTime);
    }

    void DeleteItem(const QString &source) const
    {
        // A link to a folder is removed as a link; without the isSymLink test the recursive branch
        // would be chosen for it.
        const QFileInfo info(source);
        bool removed = false;
        // When the trash refuses the item the delete fails; it does not fall back to removing the
        // item for good.
        if (Has(CFileOperations::AllowUndo))
            removed = QFile::moveToTrash(source);
        else if (info.isDir() && !info.isSymLink())
            removed = QDir(source).removeRecursively();
        else
            removed = QFile::remove(source);
        if (!removed)
            throw Failed{QStringLiteral("Cannot delete '%1'.").arg(Native(source))};
    }

    // Never onto an existing name: the file that holds it would be lost.
    void RenameItem(const QString &source, const QString &target) const
    {
        const QFileInfo existing(target);
        const bool sameFile = QFileInfo(source).absoluteFilePath() == existing.absoluteFilePath();
        // The link test catches a link with a missing destination, which exists() reports as
        // absent although the name is taken.
        if (!sameFile && (existing.exists() || existing.isSymLink()))
            throw Failed{QStringLiteral("Cannot rename '%1': a file or folder named '%2' already exists. "
                                        "Specify a different name.")
                             .arg(QFileInfo(source).fileName(), existing.fileName())};
        // Renaming a file to its own full name counts as done and changes nothing.
        if (sameFile)
            return;
        if (!QFileInfo(existing.absolutePath()).isDir())
            throw Failed{QStringLiteral("Cannot rename '%1': the folder '%2' does not exist.")
                             .arg(QFileInfo(source).fileName(), Native(existing.absolutePath()))};
        if (!QDir().rename(source, target))
            throw Failed{QStringLiteral("Cannot rename '%1' to '%2'.").arg(Native(source), existing.fileName())};
    }

    CFileOperations::ActionType m_action;
    qint32 m_flags;
    QStringList m_sources;
    QStringList m_targets;
    ProgressReporter *m_progress = nullptr; // not owned
};

// Adds a NUL only if the text lacks one, so a single plain path can be given without thinking of
// the list format.
QString WithEndingNul(const QString &value)
{
    return value.endsWith(kNul) ? value : value + kNul;
}

} // namespace

CFileOperations::CFileOperations(QObject *parent) : QObject(parent) {}

void CFileOperations::SetSourceFiles(const QString &files) { m_source = WithEndingNul(files); }
void CFileOperations::SetTargetPath(const QString &path) { m_target = WithEndingNul(path); }

// Stops at the first empty name: "a", NUL, "b", NUL, NUL gives "a" and "b", and whatever follows
// the double NUL is ignored. An empty text gives an empty list, which Plan rejects.
QStringList CFileOperations::SplitList(const QString &list)
{
    QStringList names;
    for (const QString &name : list.split(kNul)) {
        if (name.isEmpty())
            break;
        names << name;
    }
    return names;
}

// Ends each name with one NUL and leaves out the second that closes a list; Start adds it. An
// empty name among them would cut the list short when it is split again.
QString CFileOperations::JoinList(const QStringList &names)
{
    QString list;
    for (const QString &name : names)
        list += name + kNul;
    return list;
}

// Runs the whole operation before returning. The unnamed argument is not used.
CFileOperations::OperationResultType CFileOperations::Start(quintptr)
{
    // Cleared before the listeners are asked, so an old message does not outlive a run that is
    // then cancelled.
    m_lastError.clear();
    short cancel = 0;
    // A listener that sets the value to anything but zero stops the run before the lists are even
    // read.
    emit BeforeFileOperationStart(cancel);
    if (cancel) {
        emit FileOperationAborted();
        return UserAbort;
    }

    try {
        // The lists are handed on with a second NUL, which ends a list.
        SetSourceFiles(m_source + kNul);
        SetTargetPath(m_target + kNul);
        // Lets waiting events such as repaints through before the work occupies this thread. The
        // Runner is built afterwards and so takes the settings as they stand then.
        QCoreApplication::processEvents();

        Runner runner(m_action, m_flags, SplitList(m_source), SplitList(m_target));
        // Only the two expected endings are caught here; any other exception reaches the outer
        // handlers and leaves Start as a CorbaltError instead of a result value.
        try {
            runner.Run();
        } catch (const Aborted &) {
            emit FileOperationAborted();
            return UserAbort;
        } catch (const Failed &failure) {
            m_lastError = failure.message;
            // The flag silences only the message box; the stored text, the signal and the Error
            // result come either way.
            if (!(m_flags & NoErrorInterface))
                Prompts().Show(failure.message, MsgBox::OKOnly | MsgBox::Critical,
                               m_action == Delete ? QStringLiteral("Error Deleting File or Folder")
                               : m_action == Rename ? QStringLiteral("Error Renaming File or Folder")
                               : m_action == Move   ? QStringLiteral("Error Moving File or Folder")
                                                    : QStringLiteral("Error Copying File or Folder"));
            emit FileOperationError();
            return Error;
        }
    } catch (const CorbaltError &error) {
        throw error.withSource(QStringLiteral("Start"));
    } catch (const std::exception &error) {
        throw CorbaltError(ObjectError(2000), QStringLiteral("Start"), QString::fromLocal8Bit(error.what()));
    }
    // Reached only when Run returned normally, so each result value goes with its own signal.
    emit FileOperationSuccess();
    return Success;
}

} // namespace Corbalt
