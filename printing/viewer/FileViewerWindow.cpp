/*
 * Implements the program's one report window: it loads a text file into an editor, lets the user
 * zoom, edit and save it, and prints it in a fixed-width font. Toolbar slots wrap the throwing
 * functions LoadFile, SaveToFile and PrintOn and turn their exceptions into message boxes.
 * Printing takes the editor's current text, not the file on disk. The window deletes itself on
 * close, which clears the shared instance pointer and ends a modal ShowWith.
 */
#include "FileViewerWindow.h"

#include "printing/print/PainterSurface.h"

#include "common/Conversion.h"
#include "common/CorbaltError.h"
#include "common/PromptService.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpressionValidator>
#include <QSaveFile>
#include <QStatusBar>
#include <QStringDecoder>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

namespace Corbalt::Printing {

namespace {

constexpr std::uint32_t kFileAccessError = 75;
constexpr int kMinPrintSize = 5;
constexpr int kMaxPrintSize = 35;

CorbaltError FileError(const QString &source, const QString &path, const QString &reason)
{
    return CorbaltError(kFileAccessError, source, QStringLiteral("%1: %2").arg(path, reason));
}

} // namespace

// Prints line by line from the top, breaking the page when the next line would pass the printable
// height, and ends the document itself. A line ending exactly at the limit still fits. Empty text
// prints one empty line.
void PrintPlainText(PrintSurface &surface, const QString &text)
{
    QString normal = text;
    normal.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // Only one final line feed is dropped: "a\nb\n" gives two lines rather than three, while
    // "a\n\n" keeps its blank line.
    if (normal.endsWith(u'\n'))
        normal.chop(1);
    const QStringList lines = normal.split(u'\n');
    surface.SetCurrentY(0);
    for (const QString &line : lines) {
        // The test for a position above 0 keeps a line taller than the page from leaving an empty
        // page before it.
        if (surface.CurrentY() > 0 && surface.CurrentY() + surface.TextHeight(line) > surface.PrintableHeight())
            surface.NewPage();
        surface.SetCurrentX(0);
        surface.Print(line, true);
    }
    surface.EndDoc();
}

QPointer<FileViewerWindow> FileViewerWindow::s_instance;

// Creates the window on first use and again after it was closed, because the QPointer turns null
// when the window is destroyed. The reference is good only until the window closes, so callers
// should fetch it anew and not keep it.
FileViewerWindow &FileViewerWindow::Instance()
{
    if (!s_instance)
        s_instance = new FileViewerWindow();
    return *s_instance;
}

bool FileViewerWindow::Exists()
{
    return !s_instance.isNull();
}

FileViewerWindow::FileViewerWindow()
{
    // Closing must delete the window: that resets s_instance and fires the destroyed signal on
    // which a modal ShowWith waits.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Report"));
    setMinimumSize(262, 137); // 3930 x 2055 twips
    resize(848, 709);

    auto *bar = addToolBar(QStringLiteral("Commands"));
    bar->setMovable(false);
    auto button = [&](const QString &text, const QString &tip, auto slot) {
        QAction *action = bar->addAction(text, this, slot);
        action->setToolTip(tip);
        action->setObjectName(text);
    };
    button(QStringLiteral("Open"), QStringLiteral("Open"), &FileViewerWindow::OpenReportFile);
    button(QStringLiteral("Save"), QStringLiteral("Save"), &FileViewerWindow::SaveFile);
    button(QStringLiteral("Print"), QStringLiteral("Print"), &FileViewerWindow::PrintFile);
    button(QStringLiteral("Exit"), QStringLiteral("Exit"), &QWidget::close);
    bar->addSeparator();
    button(QStringLiteral("Zoom Out"), QStringLiteral("Zoom Out"), [this] { ZoomPage(QStringLiteral("Out")); });
    button(QStringLiteral("Zoom In"), QStringLiteral("Zoom In"), [this] { ZoomPage(QStringLiteral("In")); });
    bar->addSeparator();
    bar->addWidget(new QLabel(QStringLiteral("Output Font Size "), bar));
    m_fontSize = new QLineEdit(QStringLiteral("10"), bar);
    m_fontSize->setMaxLength(2);
    m_fontSize->setFixedWidth(m_fontSize->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 12);
    // The validator limits typing to at most two digits but lets through an empty box or values
    // such as 3 and 99; EffectivePrintSize sorts those out when printing.
    m_fontSize->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,2}")), m_fontSize));
    bar->addWidget(m_fontSize);
    auto *up = new QToolButton(bar);
    up->setArrowType(Qt::UpArrow);
    connect(up, &QToolButton::clicked, this, &FileViewerWindow::FontSizeUp);
    bar->addWidget(up);
    auto *down = new QToolButton(bar);
    down->setArrowType(Qt::DownArrow);
    connect(down, &QToolButton::clicked, this, &FileViewerWindow::FontSizeDown);
    bar->addWidget(down);

    m_text = new QPlainTextEdit(this);
    // Wrapping would break up the columns of a report, as would a proportional font.
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSize(10);
    m_text->setFont(fixed);
    setCentralWidget(m_text);
    // The window opens on the report, not on the toolbar's font-size box.
    m_text->setFocus();

    m_prompt = new QLabel(this);
    m_date = new QLabel(this);
    m_date->setAlignment(Qt::AlignCenter);
    statusBar()->addWidget(m_prompt, 1);
    statusBar()->addPermanentWidget(m_date);
    SetupStatusBar(QString());
}

// Sets both the box the user sees and the fallback used when the box later holds no valid size.
void FileViewerWindow::SetPrintFontSize(int points)
{
    m_printFontSize = points;
    m_fontSize->setText(QString::number(points));
}

int FileViewerWindow::DisplayFontSize() const
{
    return m_text->font().pointSize();
}

// Clamps to the zoom limits, so repeated zooming simply stops there. This affects the screen only;
// the printed size is kept separately.
void FileViewerWindow::SetDisplayFontSize(int points)
{
    QFont font = m_text->font();
    font.setPointSize(std::clamp(points, kMinZoom, kMaxZoom));
    m_text->setFont(font);
}

void FileViewerWindow::ZoomPage(const QString &zoom)
{
    const QString word = zoom.toUpper();
    if (word == QLatin1String("IN"))
        SetDisplayFontSize(DisplayFontSize() + 1);
    else if (word == QLatin1String("OUT"))
        SetDisplayFontSize(DisplayFontSize() - 1);
}

// The editor and m_file change only after the whole file has been read, so a failed load leaves
// the previous report and its path in place.
void FileViewerWindow::LoadFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("LoadFile"), path, file.errorString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw FileError(QStringLiteral("LoadFile"), path, file.errorString());
    // Report files are written as UTF-8; an older one may be Windows-1252.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // In stateless mode a sequence cut off at the end counts as an error too. A file ending in the
    // single byte E9, for example, is not valid UTF-8 and is decoded again from the start as
    // Windows-1252.
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = QStringDecoder("windows-1252").decode(bytes);
    m_text->setPlainText(text);
    m_file = path;
}

QString FileViewerWindow::Text() const
{
    return m_text->toPlainText();
}

// A modal call returns only once the window has been destroyed, so neither this function after the
// loop nor its caller may touch the window again.
void FileViewerWindow::ShowWith(bool modal)
{
    setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
    show();
    raise();
    activateWindow();
    if (modal) {
        QEventLoop loop;
        connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

QString FileViewerWindow::FontSizeField() const
{
    return m_fontSize->text();
}

void FileViewerWindow::SetFontSizeField(const QString &text)
{
    m_fontSize->setText(text);
}

// Steps up by one and stops at 35. An empty box becomes 1 and 99 becomes 35; values below 5 are
// not raised to the minimum here.
void FileViewerWindow::FontSizeUp()
{
    const int v = m_fontSize->text().toInt(); // empty reads as 0
    m_fontSize->setText(QString::number(v >= kMaxPrintSize ? kMaxPrintSize : v + 1));
}

// Steps down by one and stops at 5, so an empty box or 3 becomes 5.
void FileViewerWindow::FontSizeDown()
{
    const int v = m_fontSize->text().toInt();
    m_fontSize->setText(QString::number(v <= kMinPrintSize ? kMinPrintSize : v - 1));
}

// The box counts only when it holds a number from 5 to 35. With "40" or an empty box the size last
// given to SetPrintFontSize is used.
int FileViewerWindow::EffectivePrintSize() const
{
    bool ok = false;
    const int v = m_fontSize->text().toInt(&ok);
    return ok && v >= kMinPrintSize && v <= kMaxPrintSize ? v : m_printFontSize;
}

void FileViewerWindow::SaveToFile()
{
    if (m_file.isEmpty())
        throw CorbaltError(kFileAccessError, QStringLiteral("SaveFile"), QStringLiteral("No file is open."));
    // A temporary file renamed into place: a failed save leaves the old report whole.
    QSaveFile file(m_file);
    // The order matters: commit comes last and runs only if opening and writing succeeded, since
    // it is what replaces the old file. The text is written as UTF-8 even if it was read as
    // Windows-1252.
    if (!file.open(QIODevice::WriteOnly) || file.write(Text().toUtf8()) < 0 || !file.commit())
        throw FileError(QStringLiteral("SaveFile"), m_file, file.errorString());
}

// Orientation and font are set before the text is laid out, because PrintPlainText measures its
// lines with the surface's current font. Any orientation other than 2 prints as portrait.
void FileViewerWindow::PrintOn(PrintSurface &surface)
{
    surface.SetOrientation(m_orientation == 2 ? 2 : 1);
    surface.SetFontName(QStringLiteral("Courier New"));
    surface.SetFontSize(EffectivePrintSize());
    PrintPlainText(surface, Text());
}

QString FileViewerWindow::Prompt() const
{
    return m_prompt->text();
}

void FileViewerWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void FileViewerWindow::OpenReportFile()
{
    const QString path = QFileDialog::getOpenFileName(this, QString(), QDir::homePath(),
                                                      QStringLiteral("Text File (*.txt);;All Files (*)"));
    if (path.isEmpty())
        return;
    // Exceptions must not leave a slot and pass through Qt's event loop, so they are caught and
    // shown here.
    try {
        LoadFile(path);
    } catch (const std::exception &e) {
        ShowError(e, QStringLiteral("An error has occurred: \r\n\r\n"));
    }
}

void FileViewerWindow::SaveFile()
{
    try {
        SaveToFile();
    } catch (const std::exception &e) {
        ShowError(e, QStringLiteral("An error has occurred: \r\n\r\n"));
    }
}

void FileViewerWindow::PrintFile()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(m_orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    SetupStatusBar(QStringLiteral("Formatting Output..."));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Lets the status text be painted now, since the printing that follows blocks the event loop.
    QApplication::processEvents();
    try {
        PainterSurface surface(printer);
        PrintOn(surface);
        // Override cursors are stacked, so the one set above is taken off again, and this happens
        // before the message box so that it does not open under a wait cursor.
        QApplication::restoreOverrideCursor();
        SetupStatusBar(QString());
        Prompts().Show(QStringLiteral("Output has been sent to ") + printer.printerName(), MsgBox::Information,
                       QStringLiteral("Printing Completed"));
    } catch (const std::exception &e) {
        QApplication::restoreOverrideCursor();
        ShowError(e, QStringLiteral("An error occurred printing.\r\n"));
        SetupStatusBar(QString());
    }
}

// A blank prompt shows "Ready". The date is read anew at each call, so it is as old as the last
// status change.
void FileViewerWindow::SetupStatusBar(const QString &prompt)
{
    m_prompt->setText(prompt.trimmed().isEmpty() ? QStringLiteral("Ready") : prompt);
    m_date->setText(QStringLiteral("  ") + Conv::Format(QDate::currentDate(), QStringLiteral("mmmm d, yyyy")) +
                    QStringLiteral("  "));
}

void FileViewerWindow::ShowError(const std::exception &e, const QString &lead)
{
    const auto *own = dynamic_cast<const CorbaltError *>(&e);
    // The number is shown as signed: 0x800407D0 would read -2147219504, while a file error reads
    // 75. Exceptions of other types have no number, so the title is plain "Error" and the text
    // comes from what().
    const QString title = own ? QStringLiteral("Error: %1").arg(static_cast<qint32>(own->Number())) : QStringLiteral("Error");
    const QString description = own ? own->Description() : QString::fromLocal8Bit(e.what());
    Prompts().Show(lead + description, MsgBox::Critical, title);
}

} // namespace Corbalt::Printing
