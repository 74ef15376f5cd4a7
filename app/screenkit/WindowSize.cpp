#include "app/screenkit/WindowSize.h"
#include "app/screenkit/WindowPlacement.h"

#include "common/widgets/Twips.h"
#include "controls/datepicker/DatePicker.h"
#include "platform/grid/DataGrid.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLayout>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTableView>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace Corbalt::ScreenKit {

namespace {

const char *const kDesignSize = "DesignSizeTwips";

// Watches its window's showings; a child of the window, so it goes with it.
class LayoutSizer final : public QObject
{
public:
    explicit LayoutSizer(QWidget &window)
        : QObject(&window)
        , m_window(window)
    {
        setObjectName(QStringLiteral("LayoutSizer"));
        window.installEventFilter(this);
    }

    // The next showing sizes the window afresh rather than only widening it.
    void Restart() { m_fresh = true; }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The show event comes before the window is mapped: no flicker from the resize.
        if (watched == &m_window && event->type() == QEvent::Show && m_window.isWindow()) {
            const QSize wanted = FitLayoutToRoom(m_window, DesignSize(m_window));
            m_window.resize(m_fresh ? wanted : m_window.size().expandedTo(wanted));
            m_fresh = false;
        }
        return false;
    }

private:
    QWidget &m_window; // the parent
    bool m_fresh = true;
};

QSize WorkArea(const QWidget &window)
{
    const QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().size() : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

bool insideScrollArea(const QWidget &widget, const QWidget &window)
{
    for (const QWidget *up = widget.parentWidget(); up && up != &window; up = up->parentWidget()) {
        if (qobject_cast<const QAbstractScrollArea *>(up))
            return true;
    }
    return false;
}

// A grid, list or multi-line box: it scrolls what it has no room to show. One inside another
// such widget (a grid's table) gives up room through it.
bool scrollsItsContent(const QWidget &widget, const QWidget &window)
{
    return (qobject_cast<const QAbstractScrollArea *>(&widget) || qobject_cast<const Platform::DataGrid *>(&widget))
        && !insideScrollArea(widget, window);
}

// A text box of one line (a date box among them): its text scrolls within it. The edit line of a
// combo or spin box goes with its box.
bool isTextBox(const QWidget &widget, const QWidget &window)
{
    const QWidget *parent = widget.parentWidget();
    if (qobject_cast<const QLineEdit *>(&widget))
        return !qobject_cast<const QComboBox *>(parent) && !qobject_cast<const QAbstractSpinBox *>(parent)
            && !qobject_cast<const Controls::DatePicker *>(parent) && !insideScrollArea(widget, window);
    return qobject_cast<const Controls::DatePicker *>(&widget) && !insideScrollArea(widget, window);
}

// Before the window is first shown its widgets count as hidden, and a changed least size reaches
// neither their frames' layouts nor the cached sizes of those frames: all are made afresh.
void relayout(QWidget &window)
{
    for (QWidget *widget : window.findChildren<QWidget *>())
        widget->updateGeometry();
    for (QLayout *layout : window.findChildren<QLayout *>())
        layout->invalidate();
    window.layout()->invalidate();
    window.layout()->activate();
}

bool fits(QSize size, QSize room)
{
    return size.width() <= room.width() && size.height() <= room.height();
}

// The least size the window's layout takes. A least size set on the window itself (an anchor's)
// hides it from the window's minimumSize.
QSize layoutLeast(const QWidget &window)
{
    return window.layout() ? window.layout()->totalMinimumSize() : window.minimumSize();
}

struct Yielder
{
    QWidget *widget; // a child of the window
    QSize least;
    QSize floor;
};

// The least size a layout takes for the widget: its own where set, else its hint's.
QSize leastOf(const QWidget &widget)
{
    QSize least = widget.minimumSize();
    const QSize hint = widget.minimumSizeHint();
    if (least.width() <= 0)
        least.setWidth(std::max(0, hint.width()));
    if (least.height() <= 0)
        least.setHeight(std::max(0, hint.height()));
    return least;
}

// A frame between a yielder and the window whose own least size was raised to what its content
// needs (FitColumns widens a grid's frame so): it gives up what its content gives up, down to
// nothing less than its content needs.
struct Holder
{
    QWidget *widget; // a child of the window
    QSize least;     // 0 in a direction where it does not hold to its content
};

QList<Holder> holdersOf(const QList<Yielder> &yielders, const QWidget &window)
{
    QList<Holder> holders;
    for (const Yielder &y : yielders) {
        for (QWidget *up = y.widget->parentWidget(); up && up != &window; up = up->parentWidget()) {
            const QSize own = up->minimumSize();
            const QSize needs = up->minimumSizeHint();
            // Only where it holds to its content; a design size more than that stays.
            const QSize holds(own.width() <= needs.width() ? own.width() : 0,
                              own.height() <= needs.height() ? own.height() : 0);
            const bool known = std::any_of(holders.cbegin(), holders.cend(),
                                           [up](const Holder &h) { return h.widget == up; });
            if ((holds.width() > 0 || holds.height() > 0) && up->layout() && !known)
                holders.append({up, holds});
        }
    }
    // Inner frames first, so that an outer one sees what the inner ones now need.
    const auto depth = [&window](const QWidget *widget) {
        int levels = 0;
        for (; widget && widget != &window; widget = widget->parentWidget())
            ++levels;
        return levels;
    };
    std::stable_sort(holders.begin(), holders.end(),
                     [&depth](const Holder &a, const Holder &b) { return depth(a.widget) > depth(b.widget); });
    return holders;
}

// Lowers the yielders' least sizes, each by the same share of what it holds above its floor, until
// the window's least size fits the room; whether it does.
bool yield(QWidget &window, const QList<Yielder> &yielders, QSize room)
{
    if (yielders.isEmpty())
        return false;
    const QSize over = layoutLeast(window) - room;
    const QList<Holder> holders = holdersOf(yielders, window);
    constexpr int kSteps = 8;
    for (int step = 1; step <= kSteps; ++step) {
        for (const Yielder &y : yielders) {
            QSize least = y.widget->minimumSize();
            const auto share = [step](int from, int floor) {
                return from <= floor ? from : from - (from - floor) * step / kSteps;
            };
            if (over.width() > 0)
                least.setWidth(share(y.least.width(), y.floor.width()));
            if (over.height() > 0)
                least.setHeight(share(y.least.height(), y.floor.height()));
            y.widget->setMinimumSize(least);
        }
        for (auto h = holders.cbegin(); h != holders.cend(); ++h) {
            h->widget->layout()->invalidate();
            const QSize needs = h->widget->layout()->totalMinimumSize();
            QSize least = h->widget->minimumSize();
            if (over.width() > 0 && h->least.width() > 0)
                least.setWidth(std::min(h->least.width(), needs.width()));
            if (over.height() > 0 && h->least.height() > 0)
                least.setHeight(std::min(h->least.height(), needs.height()));
            h->widget->setMinimumSize(least);
        }
        relayout(window);
        if (fits(layoutLeast(window), room))
            return true;
    }
    return false;
}

// When the window's least size is more than the room, its grids, lists and multi-line boxes give
// up room, down to a few lines each; then its one-line text boxes, down to a few characters.
void yieldRoom(QWidget &window, QSize room)
{
    if (!window.layout() || fits(layoutLeast(window), room))
        return;
    QList<Yielder> grids;
    QList<Yielder> boxes;
    for (QWidget *widget : window.findChildren<QWidget *>()) {
        // A hidden grid that keeps its place in the layout (a frame stands over it) holds room too.
        const QWidget *parent = widget->parentWidget();
        const bool keepsPlace = widget->sizePolicy().retainSizeWhenHidden() && parent &&
                                (parent == &window || parent->isVisibleTo(&window));
        if (!widget->isVisibleTo(&window) && !keepsPlace)
            continue;
        const QFontMetrics metrics(widget->font());
        const QSize least = leastOf(*widget);
        if (scrollsItsContent(*widget, window)) {
            const int bar = widget->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, widget);
            grids.append({widget, least, QSize(12 * metrics.averageCharWidth() + bar, 3 * metrics.lineSpacing() + bar)});
        } else if (isTextBox(*widget, window)) {
            boxes.append({widget, least, QSize(8 * metrics.averageCharWidth() + 12, least.height())});
        }
    }
    if (!yield(window, grids, room))
        yield(window, boxes, room);
}

} // namespace

QSize WindowRoom(const QWidget &window)
{
    return WorkArea(window).shrunkBy(FrameMargins(window));
}

QSize FitLayoutToRoom(QWidget &window, QSize leastTwips)
{
    window.ensurePolished();
    // What was filled in since the last sizing counts, also while the window is hidden.
    if (window.layout())
        relayout(window);
    const QSize least(Widgets::TwipsToPixelsX(std::max(0, leastTwips.width()), &window),
                      Widgets::TwipsToPixelsY(std::max(0, leastTwips.height()), &window));
    QSize wanted = window.sizeHint().expandedTo(least).expandedTo(window.minimumSizeHint());
    // Never past the work area: the grids and text boxes give up room where the layout's least
    // is more.
    const QSize room = WindowRoom(window);
    yieldRoom(window, room);
    wanted = wanted.boundedTo(room).expandedTo(window.minimumSize());
    return wanted.boundedTo(window.maximumSize());
}

void SizeFromLayout(QWidget &window, QSize leastTwips)
{
    window.setProperty(kDesignSize, leastTwips);
    LayoutSizer *sizer = nullptr;
    for (QObject *child : window.children()) {
        if ((sizer = dynamic_cast<LayoutSizer *>(child)))
            break;
    }
    if (!sizer)
        sizer = new LayoutSizer(window);
    sizer->Restart();
    window.resize(FitLayoutToRoom(window, leastTwips));
}

void GrowToLayout(QWidget &window)
{
    if (!window.isWindow() || !window.isVisible() || !window.layout())
        return;
    // Where it stands before anything moves it: raising its least size below resizes it at once.
    const QRect frame = window.frameGeometry();
    const QSize before = window.size();
    const QSize wanted = FitLayoutToRoom(window, DesignSize(window));
    // A least size set on the window holds the layout's least, so that a narrower window cuts nothing.
    const QSize least = layoutLeast(window).boundedTo(WindowRoom(window)).boundedTo(window.maximumSize());
    if (!fits(least, window.minimumSize()))
        window.setMinimumSize(window.minimumSize().expandedTo(least));
    if (window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    const QSize grown = window.size().expandedTo(wanted);
    if (grown == before)
        return;
    // It grows about its middle, as it was placed, and stays within the work area.
    const QSize border = frame.size() - before;
    QRect placed(QPoint(), grown + border);
    placed.moveCenter(frame.center());
    const QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        placed.moveLeft(std::max(area.left(), std::min(placed.left(), area.right() + 1 - placed.width())));
        placed.moveTop(std::max(area.top(), std::min(placed.top(), area.bottom() + 1 - placed.height())));
    }
    window.resize(grown);
    window.move(placed.topLeft());
}

QSize DesignSize(const QWidget &window)
{
    return window.property(kDesignSize).toSize();
}

void WidenForTexts(QLineEdit &box, const QStringList &texts)
{
    int widest = 0;
    for (const QString &text : texts)
        widest = std::max(widest, box.fontMetrics().horizontalAdvance(text));
    QStyleOptionFrame frame;
    frame.initFrom(&box);
    frame.lineWidth = box.hasFrame() ? box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, &box) : 0;
    const QMargins margins = box.textMargins();
    // QLineEdit keeps two pixels each side of its text, and room for its cursor.
    const QSize text(widest + 2 * 2 + 1 + margins.left() + margins.right(), box.sizeHint().height());
    const int needed = box.style()->sizeFromContents(QStyle::CT_LineEdit, &frame, text, &box).width();
    box.setMinimumWidth(std::max(box.minimumWidth(), needed));
}

void FitHeightToRows(QAbstractItemView &view, int leastRows, int mostRows)
{
    const int count = view.model() ? view.model()->rowCount(view.rootIndex()) : 0;
    const int rows = std::clamp(count, leastRows, std::max(leastRows, mostRows));
    const auto *table = qobject_cast<const QTableView *>(&view);
    // A grid's rows are as tall as it makes them; a list's as its items ask.
    int row = table ? table->verticalHeader()->defaultSectionSize() : (count > 0 ? view.sizeHintForRow(0) : -1);
    if (table && count > 0)
        row = table->rowHeight(0);
    if (row <= 0)
        row = view.fontMetrics().lineSpacing() + 2;
    int height = rows * row + 2 * view.frameWidth();
    if (table && !table->horizontalHeader()->isHidden())
        height += table->horizontalHeader()->sizeHint().height();
    view.setFixedHeight(height);
}

QFont FixedPitchFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const QFont application = QApplication::font();
    if (application.pointSizeF() > 0)
        font.setPointSizeF(application.pointSizeF());
    else if (application.pixelSize() > 0)
        font.setPixelSize(application.pixelSize());
    // Some desktops answer with a family that is not listed as fixed pitch (fontconfig's
    // "monospace" may be Noto Sans Mono, which it does not mark so): a listed one then, the one
    // our packages install first.
    if (QFontInfo(font).fixedPitch())
        return font;
    const QStringList families = QFontDatabase::families();
    QString chosen;
    for (const QString &preferred : {QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")}) {
        if (families.contains(preferred, Qt::CaseInsensitive) && QFontDatabase::isFixedPitch(preferred)) {
            chosen = preferred;
            break;
        }
    }
    for (auto it = families.cbegin(); chosen.isEmpty() && it != families.cend(); ++it) {
        if (QFontDatabase::isFixedPitch(*it) && !QFontDatabase::isPrivateFamily(*it))
            chosen = *it;
    }
    font.setFamilies({chosen.isEmpty() ? QStringLiteral("monospace") : chosen});
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    return font;
}

bool IsFixedPitchName(const QString &fontName)
{
    static const QStringList names{QStringLiteral("Courier"),  QStringLiteral("Courier New"),
                                   QStringLiteral("Lucida Console"), QStringLiteral("Consolas"),
                                   QStringLiteral("Fixedsys"), QStringLiteral("Terminal")};
    return names.contains(fontName.trimmed(), Qt::CaseInsensitive);
}

QString ScreenResolutionText(const QSize &pixels)
{
    return QString::number(pixels.width()) + QStringLiteral(" X ") + QString::number(pixels.height());
}

QString ScreenResolutionText()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return ScreenResolutionText(screen ? screen->size() : QSize());
}

} // namespace Corbalt::ScreenKit
