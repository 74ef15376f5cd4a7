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

class WheelGuard final : public QObject
{
public:
    explicit WheelGuard(QApplication &application) : QObject(&application) { setObjectName(QLatin1String(kGuardName)); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Wheel || !watched->isWidgetType())
            return false;
        QWidget *control = guardedControl(static_cast<QWidget *>(watched));
        // An open combo box's list is a popup window of its own, and scrolls as a list does.
        if (!control || hasTheFocus(*control) || (control->window()->windowFlags() & Qt::Popup) == Qt::Popup)
            return false;
        QWidget *holder = control->parentWidget();
        if (!holder || control->isWindow())
            return true;
        // The turn goes on to what holds the control, which passes it further up when it has
        // nothing to scroll.
        const auto *wheel = static_cast<QWheelEvent *>(event);
        const QPointF at = holder->mapFromGlobal(wheel->globalPosition());
        QWheelEvent passed(at, wheel->globalPosition(), wheel->pixelDelta(), wheel->angleDelta(), wheel->buttons(),
                           wheel->modifiers(), wheel->phase(), wheel->inverted(), wheel->source(),
                           wheel->pointingDevice());
        QCoreApplication::sendEvent(holder, &passed);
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
