#pragma once

#include <QMainWindow>
#include <QPointer>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPrinter;

namespace Corbalt::Printing {

class PrintSurface;

// Prints text as it is, line by line, in the surface's current font, starting a new page
// whenever the next line would not fit; then ends the document.
void PrintPlainText(PrintSurface &surface, const QString &text);

// The report viewer window: the file's text unwrapped in a fixed-pitch font, a zoomable
// display, a print font size field with arrows, and Open, Save, Print, Exit.
class FileViewerWindow : public QMainWindow
{
    Q_OBJECT

public:
    // The display font sizes zooming stays within.
    static constexpr int kMinZoom = 4;
    static constexpr int kMaxZoom = 72;

    // The one viewer window of the program, created when first asked for.
    static FileViewerWindow &Instance();
    static bool Exists();

    void SetPrintFontSize(int points);
    int PrintFontSize() const { return m_printFontSize; }
    void SetPrintOrientation(int orientation) { m_orientation = orientation; }
    int PrintOrientation() const { return m_orientation; }

    int DisplayFontSize() const;
    void SetDisplayFontSize(int points); // kept within kMinZoom..kMaxZoom
    // "In" or "Out" in any case; other words do nothing.
    void ZoomPage(const QString &zoom);

    // Throws CorbaltError when the file cannot be read; the window is then unchanged.
    void LoadFile(const QString &path);
    QString LoadedFile() const { return m_file; }
    QString Text() const;
    void ShowWith(bool modal);

    // The print size field and its arrows.
    QString FontSizeField() const;
    void SetFontSizeField(const QString &text);
    void FontSizeUp();
    void FontSizeDown();
    // The size a print uses: the field's number from 5 to 35, else the size handed over.
    int EffectivePrintSize() const;

    // Writes the shown text back over the file it came from; throws CorbaltError.
    void SaveToFile();
    // Prints the text on surface in the print font and orientation; throws on a failure.
    void PrintOn(PrintSurface &surface);
    QString Prompt() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    FileViewerWindow();
    void OpenReportFile();
    void SaveFile();
    void PrintFile();
    void SetupStatusBar(const QString &prompt);
    void ShowError(const std::exception &e, const QString &lead);

    static QPointer<FileViewerWindow> s_instance;
    QPlainTextEdit *m_text = nullptr;
    QLineEdit *m_fontSize = nullptr;
    QLabel *m_prompt = nullptr;
    QLabel *m_date = nullptr;
    QString m_file;
    int m_printFontSize = 10;
    int m_orientation = 1;
};

} // namespace Corbalt::Printing
