#pragma once

// The save dialog every window that hosts a report control asks for its output file, and the test
// of whether a file of that name is held open by another program.

#include <QString>

class QWidget;

namespace Corbalt::Reports {

// The save dialog behind an interface, so tests answer it. The dialog asks before an existing
// file is overwritten and needs an existing folder; an empty answer means cancelled.
class SaveFileDialog
{
public:
    virtual ~SaveFileDialog() = default;
    virtual QString GetSaveFileName(QWidget *parent, const QString &title, const QString &proposedPath,
                                    const QString &filter) = 0;

    // The program's dialog (QFileDialog unless a test set another; not owned).
    static SaveFileDialog &Default();
    static void SetDefault(SaveFileDialog *dialog);
};

struct OutputFileOptions
{
    // The folder the dialog opens in; empty: the user's documents folder, else the home folder.
    QString startFolder;
    SaveFileDialog *dialog = nullptr; // not owned; null: SaveFileDialog::Default()
};

// The dialog's title and file type for an output kind ("XLS", "CSV", "HTML" or "TXT", any case);
// false for any other kind. Workbooks are written as .xlsx.
bool OutputKindTexts(const QString &kind, QString &title, QString &filter);

// Asks where a report's output goes. proposedName is a file name without a folder ("Account
// Summary.xlsx"); the dialog opens on it in the start folder. Returns the chosen path as the
// dialog gives it, or an empty text when the user cancelled, when the file is held open by
// another program ("Report In Use") or on any other failure (its message shown). An existing
// file is left in place: the report replaces it only when its run succeeds.
QString ChooseOutputFile(QWidget *window, const QString &proposedName, const QString &kind,
                         const OutputFileOptions &options = {});

// A proposed file name made of what the user typed or chose elsewhere ("NFL 10/12/2008"): without
// folder separators, characters no file name may hold and control characters, so that it names a
// file in the dialog's folder and nowhere else. Leading dots go too (no hidden file, no "..").
QString SafeFileName(const QString &name);

// The folder a save dialog opens in when none is given.
QString DefaultOutputFolder();

} // namespace Corbalt::Reports
