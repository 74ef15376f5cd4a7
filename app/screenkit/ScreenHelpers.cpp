/*
 * Stateless helpers for the screens: they compose message texts, put grids back in place, open
 * links, show errors, handle keys and build small widgets. Keys are handled in two steps:
 * KeyPressIn turns an event into a WindowKey, or into nothing when the press is not the window's,
 * and ListScreenKey then acts on that key and answers whether it was taken. Errors reach the user
 * through ShowError, which passes the text and the title from ErrorTitle to the prompt service.
 */
#include "app/screenkit/ScreenHelpers.h"
#include "app/screenkit/WindowSize.h"

#include "common/Clock.h"
#include "common/Conversion.h"
#include "common/PromptService.h"
#include "controls/datepicker/DatePicker.h"
#include "controls/hyperlink/LinkOpener.h"

#include <QGuiApplication>
#include <QFrame>
#include <QLabel>
#include <QToolBar>
#include <QLineEdit>
#include <QKeyEvent>
#include <QScreen>
#include <QTimeEdit>
#include <QWidget>

#include <algorithm>

namespace Corbalt::ScreenKit {

QString CollectionToBulletList(const QStringList &items)
{
    return CollectionToList(items, true, true);
}

QString MacronUnderline(int titleLength)
{
    // The cap applies before rounding: a title of 5 gives 4.5 and so 4 marks, 15 gives 13.5 and so
    // 14, and 60 gives 54, cut to 48.
    const int n = Conv::CInt(std::min(0.9 * titleLength, 48.0));
    return QString(std::max(n, 0), QChar(0x00AF));
}

QString TitledBulletList(const QString &title, const QStringList &items)
{
    // The list already ends its last item with a line break, so the final one makes the blank line
    // that separates this block from the next.
    return title + kCrLf + MacronUnderline(int(title.size())) + kCrLf + CollectionToBulletList(items) + kCrLf;
}

QString CollectionToList(const QStringList &items, bool indent, bool bullet)
{
    const QString prefix = (indent ? QStringLiteral("   ") : QString()) + (bullet ? QStringLiteral("* ") : QString());
    QString list;
    for (const QString &item : items)
        list += prefix + item + kCrLf;
    return list;
}

QString FormatWordCase(QString word, int mode)
{
    word = word.trimmed();
    // The plural comes before the case change so that the added letter follows the mode too:
    // "wager" in mode 2 becomes "WAGERS", not "WAGERs".
    if (!word.isEmpty() && !word.endsWith(QLatin1Char('s'), Qt::CaseInsensitive))
        word += QLatin1Char('s');
    switch (mode) {
    case 1:
        return Conv::StrConvProper(word);
    case 2:
        return word.toUpper();
    case 3:
        return word.toLower();
    default:
        return word;
    }
}

void ClearGridFilters(Platform::DataGrid &grid, Platform::Recordset &rst)
{
    for (int c = 0; c < grid.ColumnCount(); ++c)
        grid.SetFilterText(c, QString());
    rst.SetFilter(QString());
    grid.Refresh();
}

void RestoreGridPosition(Platform::DataGrid &grid, const QVariant &bookmark, int row)
{
    try {
        if (bookmark.toString().isEmpty() || row == 0 || grid.RowCount() == 0)
            return;
        // This row stands when the bookmark is not a number: toInt then clears ok and the loop
        // below never runs.
        grid.SetRow(row);
        bool ok = false;
        // Each refused position steps one lower: with bookmark 7, if the grid refuses 7 and 6 as
        // invalid, 5 is tried next. Any other error ends the search at once.
        for (int position = bookmark.toInt(&ok); ok && position >= 1; --position) {
            try {
                grid.SetBookmark(position);
                return;
            } catch (const CorbaltError &e) {
                // A row that went away: the one before it is the nearest still there.
                if (e.Number() != Platform::kGridInvalidBookmark)
                    return;
            }
        }
    } catch (const CorbaltError &) {
    }
}

QString ScreenResolution(const QSize &pixels)
{
    return QString::number(pixels.width()) + QStringLiteral(" X ") + QString::number(pixels.height());
}

QString ScreenResolution()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a primary screen the default QSize is used, whose sides are -1, so the text reads
    // "-1 X -1".
    return ScreenResolution(screen ? screen->size() : QSize());
}

bool OpenURL(const QString &address)
{
    // The address is checked before the desktop is asked, so one that AllowedLink turns down never
    // reaches OpenLink. Either failure shows its own message and answers false.
    if (Controls::AllowedLink(address).isEmpty()) {
        ShowError(CorbaltError(5, QStringLiteral("Open URL"),
                               QStringLiteral("Only web pages, mail addresses and help pages can be opened: ") + address));
        return false;
    }
    if (!Controls::OpenLink(address)) {
        ShowError(CorbaltError(5, QStringLiteral("Open URL"),
                               QStringLiteral("No program of this computer could open ") + address));
        return false;
    }
    return true;
}

// For example, the number 0x80004005 shows as -2147467259.
QString ErrorTitle(const CorbaltError &e)
{
    // The number as a signed 32-bit value, so data-layer errors read as negative numbers.
    return e.Source() + QStringLiteral(" (Error: ") + QString::number(static_cast<qint32>(e.Number())) +
        QLatin1Char(')');
}

void ShowError(const CorbaltError &e, const QString &leadIn)
{
    Prompts().Show(leadIn + kCrLf + kCrLf + e.Description(), MsgBox::Critical, ErrorTitle(e));
}

std::optional<WindowKey> KeyPressIn(const QWidget *window, QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return std::nullopt;
    auto *widget = qobject_cast<QWidget *>(watched);
    // isAncestorOf counts only widgets within the same window, so a press in a dialog opened over
    // this window is not taken, even when the dialog is its child. Receivers that are not widgets,
    // such as a QWindow, are passed over too.
    if (!widget || (widget != window && !window->isAncestorOf(widget)))
        return std::nullopt;
    const auto *key = static_cast<QKeyEvent *>(event);
    // ListScreenKey compares modifiers for equality, so a leftover keypad flag would make its
    // tests fail. The key code itself is passed on unchanged.
    return WindowKey{key->key(), key->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier), widget};
}

QString ControlArrayName(const char *name, int index)
{
    return QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(index);
}

QFrame *SeparatorLine(QWidget *parent, const QString &objectName)
{
    auto *line = new QFrame(parent);
    line->setObjectName(objectName);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

bool ListScreenKey(QWidget &window, const WindowKey &key, const std::vector<ListKeyCommand> &commands,
                   const std::function<bool(const QString &button)> &enabled)
{
    // The modifiers must match exactly: Ctrl+Shift+Q does not close the window.
    if ((key.modifiers == Qt::NoModifier && key.key == Qt::Key_Escape) ||
        (key.modifiers == Qt::ControlModifier && key.key == Qt::Key_Q)) {
        // The result of close() is not used: the key counts as taken even if the window refuses to
        // close.
        window.close();
        return true;
    }
    if (key.modifiers != Qt::ControlModifier)
        return false;
    for (const ListKeyCommand &command : commands) {
        if (command.key != key.key)
            continue;
        // A command without a button runs without asking enabled. The first entry with a matching
        // key decides, and true is returned even when its button is off, so the caller does not
        // pass the key on.
        if (command.button.isEmpty() || enabled(command.button))
            command.run();
        return true;
    }
    return false;
}

QLineEdit *AmountBox(QWidget *parent, const QString &objectName, const QString &widest)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(objectName);
    box->setAlignment(Qt::AlignRight);
    // The width is measured in the parent's font, which therefore has to be set before this call;
    // parent must not be null.
    box->setMinimumWidth(parent->fontMetrics().horizontalAdvance(widest) + 12);
    return box;
}

QToolBar *ScreenToolBar(QWidget *parent, bool largeIcons)
{
    auto *toolbar = new QToolBar(parent);
    toolbar->setObjectName(QStringLiteral("tlbSearch"));
    toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    if (largeIcons)
        toolbar->setIconSize(QSize(24, 24));
    return toolbar;
}

QLabel *NoticeLabel(QWidget *parent, const QString &objectName, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setAlignment(Qt::AlignCenter);
    label->setFrameShape(QFrame::Box);
    label->setAutoFillBackground(true);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->hide();
    return label;
}

void ResetPaymentMoment(Controls::DatePicker &date, QTimeEdit &time, bool payable)
{
    if (payable) {
        // The clock is read once for both boxes. Two readings around midnight could pair the old
        // day with a time of the new one.
        const QDateTime now = Clock::Now();
        date.SetValue(now.date());
        time.setTime(now.time());
    } else {
        date.SetValue(QVariant());
        // A QTimeEdit cannot be blank, so midnight stands for no time, while the date box gets a
        // null value.
        time.setTime(QTime(0, 0));
    }
}

} // namespace Corbalt::ScreenKit
