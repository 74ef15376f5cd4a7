#include "app/screenkit/WheelGuard.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QListView>
#include <QWheelEvent>

namespace Corbalt::ScreenKit {

namespace {

const char *const kGuardName = "CorbaltWheelGuard";

// The control a wheel over `widget` would change: the widget or the box it belongs to (an
// editable combo box's line edit, a list's viewport).
QWidget *guardedControl(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QListView *>(w))
            return w;
        if (w->isWindow())
            break;
    }
    return nullptr;
}

bool hasTheFocus(const QWidget &control)
{
    const QWidget *focus = QApplication::focusWidget();
    return control.hasFocus() || (focus && (focus == &control || control.isAncestorOf(focus)));
}

// Qt gives a box whose policy is WheelFocus (a combo box's and a spin box's by default) the focus
// as the mouse's own wheel event reaches it, before any filter sees the turn: the box would then
// always count as focused. Tab and a click still give it the focus.
void takeNoFocusFromTheWheel(QWidget &widget)
{
    const bool guarded = qobject_cast<QComboBox *>(&widget) || qobject_cast<QAbstractSpinBox *>(&widget)
                         || qobject_cast<QListView *>(&widget);
    if (guarded && (widget.focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus)
        widget.setFocusPolicy(Qt::StrongFocus);
}

class WheelGuard final : public QObject
{
public:
    explicit WheelGuard(QApplication &application) : QObject(&application) { setObjectName(QLatin1String(kGuardName)); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!watched->isWidgetType())
            return false;
        if (event->type() == QEvent::Polish) {
            takeNoFocusFromTheWheel(*static_cast<QWidget *>(watched));
            return false;
        }
        if (event->type() != QEvent::Wheel)
            return false;
        QWidget *control = guardedControl(static_cast<QWidget *>(watched));
        // An open combo box's list is a popup window of its own, and scrolls as a list does.
        if (!control || hasTheFocus(*control) || (control->window()->windowFlags() & Qt::Popup) == Qt::Popup)
            return false;
        // The turn goes to what holds the control, and on up while each one passes it (a wheel
        // event sent by code is not passed up by the application itself).
        const auto *wheel = static_cast<QWheelEvent *>(event);
        for (QWidget *holder = control->isWindow() ? nullptr : control->parentWidget(); holder;
             holder = holder->parentWidget()) {
            QWheelEvent passed(holder->mapFromGlobal(wheel->globalPosition()), wheel->globalPosition(),
                               wheel->pixelDelta(), wheel->angleDelta(), wheel->buttons(), wheel->modifiers(),
                               wheel->phase(), wheel->inverted(), Qt::MouseEventNotSynthesized, wheel->pointingDevice());
            passed.accept();
            QCoreApplication::sendEvent(holder, &passed);
            if (passed.isAccepted() || holder->isWindow() || holder->testAttribute(Qt::WA_NoMousePropagation))
                break;
        }
        return true;
    }
};

} // namespace

QObject *GuardWheel(QApplication &application)
{
    if (QObject *installed = application.findChild<QObject *>(QLatin1String(kGuardName), Qt::FindDirectChildrenOnly))
        return installed;
    auto *guard = new WheelGuard(application);
    application.installEventFilter(guard);
    return guard;
}

} // namespace Corbalt::ScreenKit
