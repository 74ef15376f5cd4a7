// The windows of app/screenkit: the message window in its kinds, the progress window and the
// two download windows, the transfer window as the lines screen's download shows it, and the
// message boxes of a save the write guard refused and of a restore told after a reconnection.

#include "testing/gallery/Gallery.h"

#include "app/screenkit/PlayerInformation.h"
#include "app/screenkit/QtProgressWindow.h"
#include "app/screenkit/QtPromptService.h"
#include "app/screenkit/QtWebProgressWindows.h"
#include "app/screenkit/frmMessage.h"
#include "app/shell/frmCorbalt.h"
#include "business/datacore/WriteGuard.h"
#include "business/datacore/modCorbalt.h"
#include "common/PromptService.h"

#include <QApplication>
#include <QMessageBox>

namespace Corbalt::Gallery {

namespace {

// The message window as its callers show it: modal, pictured while it waits.
void showMessage(QWidget &window)
{
    static_cast<ScreenKit::frmMessage &>(window).ShowMessage();
}

std::unique_ptr<QWidget> download(const QString &name, const WebProgressView::WindowText &text, bool bar, int value)
{
    auto window = std::make_unique<ScreenKit::WebDownloadWindow>(name);
    window->ShowText(text, bar);
    window->SetProgress(value, 100);
    return window;
}

// Keeps a progress view, and its windows, for as long as the gallery pictures one of them.
class ViewHolder final : public QObject
{
public:
    explicit ViewHolder(std::unique_ptr<ScreenKit::QtWebProgressWindows> view)
        : m_view(std::move(view))
    {
    }

private:
    std::unique_ptr<ScreenKit::QtWebProgressWindows> m_view;
};

// A message box as the prompt service opens it: modal, pictured while it waits.
void showBox(QWidget &window)
{
    static_cast<QMessageBox &>(window).exec();
}

// A wager save the write guard refused, as the wager screen shows the error (ShowError).
std::unique_ptr<QWidget> refusedSave(const QString &why)
{
    const CorbaltError e(modCorbalt::kSaveFailed, QStringLiteral("Save Wagers"), why);
    return ScreenKit::PromptBox(QStringLiteral("The following error has occurred:\r\n\r\n") + e.Description(),
                                MsgBox::Critical, ErrorTitle(e));
}

} // namespace

void AddScreenKitEntries(Table &table)
{
    table.Add(QStringLiteral("QMessageBox-SaveRefused-UserDisabled"), [](Demo &) {
        return refusedSave(WriteGuard::UserRefusedText(QStringLiteral("jdoe")));
    }, showBox);
    table.Add(QStringLiteral("QMessageBox-SaveRefused-BookRestored"), [](Demo &) {
        return refusedSave(WriteGuard::RestoredText());
    }, showBox);
    table.Add(QStringLiteral("QMessageBox-SaveRefused-RightTakenAway"), [](Demo &) {
        return refusedSave(WriteGuard::RightRefusedText(WriteGuard::kModifyWagersRight + QLatin1Char('*')
                                                        + WriteGuard::kModifyBeforeStartRight));
    }, showBox);
    table.Add(QStringLiteral("QMessageBox-SaveRefused-PlayerChanged"), [](Demo &) {
        return refusedSave(WriteGuard::PlayerChangedText(3, QStringLiteral("BROWN"), QStringLiteral("GREEN")));
    }, showBox);
    // What a computer is told when its connection to the server was opened again after a restore.
    table.Add(QStringLiteral("QMessageBox-BookRestored"), [](Demo &) {
        return std::unique_ptr<QWidget>(ScreenKit::PromptBox(WriteGuard::RestoredNoticeText(), MsgBox::Exclamation,
                                                             QStringLiteral("Book Restored")));
    }, showBox);
    table.Add(QStringLiteral("frmMessage-PlayerInformation"), [](Demo &demo) {
        auto message = std::make_unique<ScreenKit::frmMessage>();
        ScreenKit::SetUpPlayerInformation(
            *message, ScreenKit::PlayerInformationText(demo.connection(), demo.ann, QStringLiteral("AnnL")),
            QStringLiteral("AnnL"));
        return std::unique_ptr<QWidget>(std::move(message));
    }, showMessage);
    table.Add(QStringLiteral("frmMessage-Advice"), [](Demo &) {
        auto message = std::make_unique<ScreenKit::frmMessage>();
        message->SetText(Shell::WagerCountAdvice(15001, QStringLiteral("Corbalt")));
        message->SetCaption(QStringLiteral("Corbalt"));
        message->SetMessageStyle(MsgBox::Exclamation);
        return std::unique_ptr<QWidget>(std::move(message));
    }, showMessage);
    table.Add(QStringLiteral("frmMessage-Ticket"), [](Demo &) {
        auto message = std::make_unique<ScreenKit::frmMessage>();
        message->SetText(QStringLiteral("Wager #1042   AnnL\r\n\r\n  NFL  Buffalo Bills +3.5 (-110)\r\n"
                                        "  Risk $110.00 to win $100.00\r\n"));
        message->SetCaption(QStringLiteral("Wager Ticket"));
        message->SetMessageKind(ScreenKit::frmMessage::kWagerTicket);
        message->SetEmailSubject(QStringLiteral("Your wager"));
        message->SetEmailAddress(QStringLiteral("ann@example.com"));
        return std::unique_ptr<QWidget>(std::move(message));
    }, showMessage);
    table.Add(QStringLiteral("QtProgressWindow"), [](Demo &) {
        auto window = std::make_unique<ScreenKit::QtProgressWindow>();
        window->Start(QStringLiteral("Importing Wagers"), 120);
        QApplication::restoreOverrideCursor(); // the gallery keeps no busy pointer
        window->SetCaption(QStringLiteral("Wager 48 of 120"));
        window->SetValue(48);
        return std::unique_ptr<QWidget>(std::move(window));
    });
    // A page fetch with its bar, and the reading of what it brought.
    table.Add(QStringLiteral("frmWeb"), [](Demo &) {
        return download(QStringLiteral("frmWeb"),
                        {QStringLiteral("Downloading Scores"), QStringLiteral("Downloading Scores..."),
                         QStringLiteral("This may take a few moments")},
                        true, 35);
    });
    // The lines screen's download as the program shows it: through the web progress view, with
    // its bar part way.
    table.Add(QStringLiteral("frmWeb-Lines"), [](Demo &) {
        auto view = std::make_unique<ScreenKit::QtWebProgressWindows>();
        view->ShowTransfer({QStringLiteral("Downloading Lines"), QStringLiteral("Downloading Lines..."),
                            QStringLiteral("This may take a few moments")},
                           true, [] {});
        view->SetTransferProgress(60, 100);
        QApplication::restoreOverrideCursor(); // the gallery keeps no busy pointer
        // Left shown as the view showed it: hiding it before the desktop has framed it and showing
        // it again can leave it unframed under a busy window manager.
        QWidget *window = view->TransferWindow();
        return Window(std::unique_ptr<QObject>(new ViewHolder(std::move(view))), window);
    });
    table.Add(QStringLiteral("frmStatus"), [](Demo &) {
        return download(QStringLiteral("frmStatus"),
                        {QStringLiteral("Analyzing Scores"), QStringLiteral("Analyzing Scores"),
                         QStringLiteral("Buffalo Bills at Miami Dolphins")},
                        false, 60);
    });
}

} // namespace Corbalt::Gallery
