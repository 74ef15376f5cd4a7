/*
 * Asks the user for a report's output file and refuses one that another program holds open.
 * ChooseOutputFile takes the dialog's texts from OutputKindTexts, opens the dialog on the proposed
 * name in the start folder and tests an existing file before it returns the path. A cancel, a file
 * in use and a CorbaltError all end in an empty text, the last two after a message. The one shared
 * state is the replaceable default dialog, a plain pointer without a lock.
 */
#include "reports/host/OutputFile.h"

#include "common/CCommon.h"
#include "common/CorbaltError.h"
#include "common/PromptService.h"

#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>
#include <QWidget>

namespace Corbalt::Reports {

namespace {

class QtSaveFileDialog final : public SaveFileDialog
{
public:
    QString GetSaveFileName(QWidget *parent, const QString &title, const QString &proposedPath,
                            const QString &filter) override
    {
        // Qt's dialog asks before overwriting and refuses a folder that does not exist.
        return QFileDialog::getSaveFileName(parent, title, proposedPath, filter);
    }
};

// Null means Qt's dialog. Whoever sets another must set null again before that object goes, since
// the next call of Default() would use the dead pointer.
SaveFileDialog *g_dialog = nullptr; // not owned

} // namespace

SaveFileDialog &SaveFileDialog::Default()
{
    // Made on first use and kept until the program ends, so the returned reference stays valid.
    static QtSaveFileDialog qtDialog;
    return g_dialog ? *g_dialog : qtDialog;
}

void SaveFileDialog::SetDefault(SaveFileDialog *dialog) { g_dialog = dialog; }

// For an unknown kind title and filter keep what the caller had in them.
bool OutputKindTexts(const QString &kind, QString &title, QString &filter)
{
    const QString upper = kind.toUpper();
    if (upper == QLatin1String("XLS")) {
        title = QStringLiteral("Export To Excel File");
        filter = QStringLiteral("Excel File (*.xlsx)");
    } else if (upper == QLatin1String("CSV")) {
        title = QStringLiteral("Export To Comma Delimited File");
        filter = QStringLiteral("Comma Delimited File (*.csv)");
    } else if (upper == QLatin1String("HTML")) {
        title = QStringLiteral("Export To HTML File");
        filter = QStringLiteral("HTML File (*.html)");
    } else if (upper == QLatin1String("TXT")) {
        title = QStringLiteral("Export To Tab Delimited File");
        filter = QStringLiteral("Text File (*.txt)");
    } else {
        return false;
    }
    return true;
}

QString SafeFileName(const QString &name)
{
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    QString safe;
    safe.reserve(name.size());
    for (const QChar c : name) {
        if (!forbidden.contains(c) && c.category() != QChar::Other_Control)
            safe.append(c);
    }
    // Must follow the removal of the separators, which can bring more dots to the front:
    // "..\..\etc/passwd" is "....etcpasswd" at this point and becomes "etcpasswd".
    while (safe.startsWith(QLatin1Char('.')))
        safe.remove(0, 1);
    return safe.trimmed();
}

QString DefaultOutputFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Qt can name a documents folder that has not been created, and the dialog needs an existing
    // one.
    if (!documents.isEmpty() && QDir(documents).exists())
        return documents;
    return QDir::homePath();
}

QString ChooseOutputFile(QWidget *window, const QString &proposedName, const QString &kind,
                         const OutputFileOptions &options)
{
    try {
        QString title;
        QString filter;
        // The result is not tested: for an unknown kind both texts stay empty and the dialog still
        // opens, without a title or file type of its own.
        OutputKindTexts(kind, title, filter);
        const QString folder = options.startFolder.isEmpty() ? DefaultOutputFolder() : options.startFolder;
        SaveFileDialog &dialog = options.dialog ? *options.dialog : SaveFileDialog::Default();
        // filePath returns an absolute name unchanged and ignores the folder, which is why
        // proposedName must come without one.
        const QString chosen = dialog.GetSaveFileName(window, title, QDir(folder).filePath(proposedName), filter);
        if (chosen.isEmpty())
            return {};
        CCommon common;
        // A new name cannot be in use, so only an existing file is tested.
        if (common.FileExists(chosen)) {
            bool inUse = false;
            try {
                inUse = common.FileIsOpen(chosen);
            } catch (const CorbaltError &e) {
                // Held by another program is raised, not returned; any other failure is an error.
                if (e.Number() != ObjectError(2001))
                    throw;
                inUse = true;
            }
            if (inUse) {
                Prompts().Show(QStringLiteral("This report is currently being used. Please close the report and try again."),
                               MsgBox::Exclamation, QStringLiteral("Report In Use"));
                return {};
            }
        }
        // Schedules a repaint of the area the dialog covered; a caller may have no window.
        if (window)
            window->update();
        return chosen;
    } catch (const CorbaltError &e) {
        Prompts().Show(QStringLiteral("An error has occurred: \n\n") + e.Description(), MsgBox::Critical,
                       QStringLiteral("Error: ") + QString::number(static_cast<qint32>(e.Number())));
        return {};
    }
}

} // namespace Corbalt::Reports
