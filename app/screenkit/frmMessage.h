#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class QTextEdit;
class QToolButton;

namespace Corbalt::Printing {
class PrintSurface;
}

namespace Corbalt::ScreenKit {

// The mail link of a message: "mailto:<address>?subject=...&body=<prefix><text>", every
// character of the query encoded that a mail program could misread (line breaks, '&', '+',
// '#', '%', non-ASCII), not only the line breaks. No subject leaves it out; a blank text leaves
// the body out.
QString MailtoLink(const QString &address, const QString &subject, const QString &bodyPrefix, const QString &text);

// The header a printed message gets: "Wager Ticket" for a ticket, "Wager Result: <word>" for a
// result (the word after "RESULT:" up to the line's end), else the application's title.
QString MessagePrintHeader(int messageKind, const QString &text, const QString &applicationTitle);

// The program's general message window: a text of any length with an icon, a title, OK (or OK
// and Cancel), and on request an Email button and, for tickets, money and results, a Print
// button. Callers set the text first (which loads the window and resets the per-showing
// properties), then the title and properties, then call ShowMessage, which returns when the
// window has closed. WordWrap, TextColor and Response keep their values from one showing to
// the next; FormWidth and FormHeight go back to 0 when it closes.
class frmMessage : public QDialog
{
    Q_OBJECT

public:
    enum Kind : int { kWagerTicket = 1, kMoney = 2, kWagerResult = 4 };

    explicit frmMessage(QWidget *parent = nullptr);
    ~frmMessage() override;

    // The one window of the run that the screens share; created on first use.
    static frmMessage &Shared();

    void SetText(const QString &text); // loads the window when it is not loaded
    QString Text() const;
    void SetCaption(const QString &caption);

    int MessageKind() const { return m_kind; }
    void SetMessageKind(int kind) { m_kind = kind; }
    int MessageStyle() const { return m_style; }
    void SetMessageStyle(int style) { m_style = style; }
    short Response() const { return m_response; }
    // 0x00BBGGRR, as the stored colours of the screens.
    quint32 TextColor() const { return m_textColor; }
    void SetTextColor(quint32 colour) { m_textColor = colour; }
    // The least outer size in twips; the window grows to show its whole text, within the screen.
    int FormWidth() const { return m_formWidth; }
    void SetFormWidth(int twips) { m_formWidth = twips; }
    int FormHeight() const { return m_formHeight; }
    void SetFormHeight(int twips) { m_formHeight = twips; }
    bool WordWrap() const { return m_wordWrap; }
    void SetWordWrap(bool wrap) { m_wordWrap = wrap; }
    QString EmailAddress() const { return m_emailAddress; }
    void SetEmailAddress(const QString &address) { m_emailAddress = address; }
    QString EmailSubject() const { return m_emailSubject; }
    void SetEmailSubject(const QString &subject) { m_emailSubject = subject; }
    QString EmailBodyPrefix() const { return m_emailBodyPrefix; }
    void SetEmailBodyPrefix(const QString &prefix) { m_emailBodyPrefix = prefix; }
    QString MessageFontName() const { return m_fontName; }
    void SetMessageFontName(const QString &name) { m_fontName = name; }

    // Shows the window modally; returns when it has closed.
    void ShowMessage();

    // The icon chosen for the kind and style (1, 2, 4, 16, 48 or 64), whether the text is
    // fixed-pitch, and the least outer size in twips.
    struct Layout
    {
        int icon;
        bool fixedPitch;
        int minWidth;
        int minHeight;
    };
    static Layout LayoutOf(int messageKind, int messageStyle);
    // The icon the window shows now.
    int ShownIcon() const { return m_shownIcon; }

    // The mail link of what the window holds now.
    QString EmailLink() const;
    // Prints the text as the Print button does, on any surface.
    void PrintOn(Printing::PrintSurface &surface, int orientation);

public Q_SLOTS:
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdEmail_Click();
    void cmdPrint_Click();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void Load();
    void Unload();
    void ApplyLayout();

    QTextEdit *m_txtMessage;
    QLabel *m_imgIcon;
    QPushButton *m_cmdOK;
    QPushButton *m_cmdCancel;
    QToolButton *m_cmdPrint;
    QToolButton *m_cmdEmail;

    bool m_loaded = false;
    int m_kind = 0;
    int m_style = 0;
    short m_response = 0;
    quint32 m_textColor = 0;
    int m_formWidth = 0;
    int m_formHeight = 0;
    bool m_wordWrap = false;
    QString m_emailAddress;
    QString m_emailSubject;
    QString m_emailBodyPrefix;
    QString m_fontName;
    int m_shownIcon = 0;
};

} // namespace Corbalt::ScreenKit
