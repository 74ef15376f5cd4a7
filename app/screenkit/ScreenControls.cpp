/*
 * Builds small widgets the screens share, with object name and look already set. The parent passed
 * in owns the widget through Qt's object tree, so callers hold plain pointers and need not delete
 * them; adding the widget to a layout is left to the caller.
 */
#include "app/screenkit/ScreenControls.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QWidget>

namespace Corbalt::ScreenKit {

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

QLineEdit *AmountBox(QWidget *parent, const QString &objectName, const QString &widest)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(objectName);
    box->setAlignment(Qt::AlignRight);
    // The parent's font is measured, so parent must not be null; a text 90 pixels wide gives a
    // minimum width of 102.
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
    // font() hands out a const reference, so the bold goes into a copy and takes effect through
    // setFont.
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->hide();
    return label;
}

} // namespace Corbalt::ScreenKit
