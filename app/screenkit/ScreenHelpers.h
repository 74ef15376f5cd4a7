#pragma once

#include "common/CorbaltError.h"
#include "common/KeyedCollection.h"
#include "platform/grid/DataGrid.h"

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

class QTimeEdit;
class QToolBar;
class QEvent;
class QFrame;
class QLabel;
class QLineEdit;
class QObject;
class QWidget;

namespace Corbalt::Controls {
class DatePicker;
}

namespace Corbalt::ScreenKit {

// The line break of the screens' messages and texts.
inline const QString kCrLf = QStringLiteral("\r\n");

// One line per item, each ending in CR LF: "   * " + item for the bullet list; for the list, the
// three-blank indent and the "* " bullet each when asked for.
QString CollectionToBulletList(const QStringList &items);
QString CollectionToList(const QStringList &items, bool indent, bool bullet);

// The underline of a title in a list of problems: the macron (U+00AF) as many times as 0.9 of
// the title's length, halves to even, at most 48 (the width of the window's line).
QString MacronUnderline(int titleLength);
// A titled block of a list of problems: the title, its underline, the bullet list, a blank line.
QString TitledBulletList(const QString &title, const QStringList &items);

// A key pressed in a window's own keys: in the window or one of its children. The modifiers
// leave out the keypad's, so Enter on the keypad is Enter.
struct WindowKey
{
    int key;
    Qt::KeyboardModifiers modifiers;
    QWidget *widget; // where it was pressed
};
// The key of a key press in `window`; nothing for any other event or a press elsewhere.
std::optional<WindowKey> KeyPressIn(const QWidget *window, QObject *watched, QEvent *event);

// A list screen's command on Ctrl and a key, run while its toolbar button (by key; none when
// empty) is enabled.
struct ListKeyCommand
{
    int key;
    QString button;
    std::function<void()> run;
};
// The keys a list screen shares: Escape and Ctrl+Q close the window, Ctrl and a command's key
// runs it. True when the key was one of these (taken even while its button is off).
bool ListScreenKey(QWidget &window, const WindowKey &key, const std::vector<ListKeyCommand> &commands,
                   const std::function<bool(const QString &button)> &enabled);

// The trimmed word in plural form ("s" appended unless it ends in s or S; an empty word stays
// empty), then mode 1 proper case, 2 upper, 3 lower, any other as it is.
QString FormatWordCase(QString word, int mode);

// Whether the collection holds an item under the key (a text key, or a 1-based position).
template <typename T>
bool IsInCollection(const KeyedCollection<T> &collection, const QVariant &key)
{
    if (key.typeId() == QMetaType::Int || key.typeId() == QMetaType::LongLong) {
        const qlonglong position = key.toLongLong();
        return position >= 1 && position <= collection.Count();
    }
    return collection.HasKey(key.toString());
}

// The grid's filter row emptied and the recordset's filter removed, so that every row shows.
void ClearGridFilters(Platform::DataGrid &grid, Platform::Recordset &rst);
// Puts the grid back on a saved row; a bookmark the grid refuses is tried one lower, down to
// the first row. Never raises.
void RestoreGridPosition(Platform::DataGrid &grid, const QVariant &bookmark, int row);

// "<width> X <height>" in pixels: "1024 X 768". Without an argument, the primary screen's.
QString ScreenResolution(const QSize &pixels);
QString ScreenResolution();

// Opens a web page (http, https), a mail address (mailto) or a page of the program's Help
// folder with the desktop's program, without waiting. Anything else, and a desktop that cannot
// take it, is reported in a message box. Answers whether the address went out.
bool OpenURL(const QString &address);

// The standard text of an unexpected error and its title: "<source> (Error: <number>)".
QString ErrorTitle(const CorbaltError &e);

// The object name of a control of a control array: "lblNoSchedule_1".
QString ControlArrayName(const char *name, int index);

// A board's notice over its rows ("No Schedule Available"): bold, centred, boxed, hidden until
// the screen shows it.
QLabel *NoticeLabel(QWidget *parent, const QString &objectName, const QString &text);
// A money box: right-aligned, wide enough for the widest amount it shows (widest, e.g.
// "0,000,000,000.00") in the parent's font.
QLineEdit *AmountBox(QWidget *parent, const QString &objectName, const QString &widest);
// A sunken horizontal line, as the screens draw between their parts.
QFrame *SeparatorLine(QWidget *parent, const QString &objectName);

// A screen's toolbar "tlbSearch": captions under the icons; the boards take 24-pixel icons.
QToolBar *ScreenToolBar(QWidget *parent, bool largeIcons = false);
// A payment's date and time boxes: now when a payment can be saved, empty otherwise.
void ResetPaymentMoment(Controls::DatePicker &date, QTimeEdit &time, bool payable);

void ShowError(const CorbaltError &e, const QString &leadIn = QStringLiteral("The following error has occurred:"));

} // namespace Corbalt::ScreenKit
