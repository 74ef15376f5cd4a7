#pragma once

#include <QString>

class QFrame;
class QLabel;
class QLineEdit;
class QToolBar;
class QWidget;

namespace Corbalt::ScreenKit {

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

} // namespace Corbalt::ScreenKit
