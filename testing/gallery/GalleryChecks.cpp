/*
 * Measures a window's widgets with Qt's own font metrics and style rectangles, and reports in
 * plain text lines where a text, grid or frame does not fit. The check functions walk the window's
 * children, work out for each one the width its text needs and the room it has, and add a line
 * when the need is greater; an empty list means nothing was found. The small helpers in the
 * unnamed namespaces supply those widths and the widget names in the lines. Nothing is kept
 * between calls. Frame margins and visible regions come from the live window, so those checks need
 * it shown first.
 */
#include "testing/gallery/GalleryChecks.h"

#include "app/screenkit/WindowSize.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QHeaderView>
#include <QScreen>
#include <QTableView>
#include <QWindow>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QTextDocument>
#include <QToolButton>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Corbalt::Gallery {

namespace {

// A button's or buddied label's text as drawn: "&Save" shows "Save", "&&" one ampersand.
QString withoutMnemonics(const QString &text)
{
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Skipping the ampersand and then copying the character after it handles both cases:
        // "&Save" gives "Save", and "A && B" gives "A & B". An ampersand at the very end has
        // nothing after it and is kept as it stands.
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        shown += text[i];
    }
    return shown;
}

int widestLine(const QFontMetrics &metrics, const QString &text)
{
    int widest = 0;
    // Lines are measured one by one because a line break starts a new line on screen and adds no
    // width. An empty text splits into one empty line and gives 0.
    for (const QString &line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

// A widget's class without its namespaces.
QString classOf(const QWidget *widget)
{
    const QString name = QString::fromLatin1(widget->metaObject()->className());
    // Without a colon in the name lastIndexOf gives -1, so the cut starts at 0 and the whole name
    // is kept.
    return name.mid(name.lastIndexOf(QLatin1Char(':')) + 1);
}

// The widget by its name, or by its class under the nearest named parent.
QString nameOf(const QWidget *widget)
{
    if (!widget->objectName().isEmpty())
        return widget->objectName();
    const QWidget *parent = widget->parentWidget();
    // Climbs until it meets a named widget, a window or a widget without a parent. An unnamed
    // QLabel in an unnamed QWidget of a window named "frmMain" becomes "frmMain/QWidget/QLabel".
    return parent && !widget->isWindow() ? nameOf(parent) + QLatin1Char('/') + classOf(widget) : classOf(widget);
}

// Words one finding for the cut-text checks. Line breaks in the text become "|" so that a finding
// stays on one line.
QString cut(const QWidget *widget, const QString &text, int need, int room)
{
    return QStringLiteral("%1 (%2) \"%3\": needs %4 px, has %5 px")
        .arg(nameOf(widget), classOf(widget), QString(text).replace(QLatin1Char('\n'), QLatin1Char('|')))
        .arg(need)
        .arg(room);
}

// The room a label gives its text: its contents less its margin and indent (an indent left
// unset is half an "x" on a framed label, as QLabel takes it).
int labelRoom(const QLabel &label)
{
    int indent = label.indent();
    if (indent < 0)
        indent = label.frameWidth() > 0 ? QFontMetrics(label.font()).horizontalAdvance(QLatin1Char('x')) / 2 : 0;
    // The margin counts on both sides but the indent on one, the side the text is aligned to. With
    // contents 100 wide, a margin of 2 and an indent of 5, the room is 100 - 4 - 5 = 91.
    return label.contentsRect().width() - 2 * label.margin() - indent;
}

// Gives the width the label's text needs to stay unwrapped, in the same pixels as labelRoom, so
// that CutTexts can compare the two directly.
int labelNeed(const QLabel &label)
{
    const QString text = label.text();
    // Under AutoText QLabel decides by the text itself, so the same Qt test is used here;
    // measuring markup as plain text would count its tags as words.
    const bool rich = label.textFormat() == Qt::RichText
        || (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    if (rich) {
        QTextDocument document;
        document.setDefaultFont(label.font());
        // A QTextDocument has a margin of its own by default, which would be added to the need if
        // it were not set to 0.
        document.setDocumentMargin(0);
        document.setHtml(text);
        // The ideal width is fractional and is rounded up, since rounding down could hide a text
        // that is cut by part of a pixel.
        return static_cast<int>(std::ceil(document.idealWidth()));
    }
    // QLabel treats "&" as a mnemonic only when it has a buddy; without one the ampersand is drawn
    // and must be measured.
    return widestLine(QFontMetrics(label.font()), label.buddy() ? withoutMnemonics(text) : text);
}

// The icon and its gap beside a button's text.
int iconNeed(const QAbstractButton &button)
{
    // A null icon takes no room and no gap. A 16 pixel icon adds 16 + 4 = 20.
    return button.icon().isNull() ? 0 : button.iconSize().width() + 4;
}

// A push button, check box or radio button: the style's contents rectangle is its text's room.
bool buttonRoom(const QAbstractButton &button, int *room)
{
    // Returns false and leaves room untouched for a button of another class, so the caller must
    // test the result before it reads the width.
    QStyle::SubElement element;
    if (qobject_cast<const QPushButton *>(&button))
        element = QStyle::SE_PushButtonContents;
    else if (qobject_cast<const QCheckBox *>(&button))
        element = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<const QRadioButton *>(&button))
        element = QStyle::SE_RadioButtonContents;
    else
        return false;
    QStyleOptionButton option;
    // Takes the widget's rectangle, state, font metrics and direction into the option. The text
    // and icon are not part of that and are set by hand below.
    option.initFrom(&button);
    option.text = button.text();
    option.icon = button.icon();
    option.iconSize = button.iconSize();
    int width = button.style()->subElementRect(element, &option, &button).width();
    // The arrow of a button with a menu is drawn inside the contents rectangle, so its width is
    // taken from the text's room.
    if (const auto *push = qobject_cast<const QPushButton *>(&button); push && push->menu())
        width -= button.style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, &button);
    *room = width;
    return true;
}

// The room a text box gives its text: its contents less its text margins and the two pixels each
// side QLineEdit keeps.
int lineEditRoom(const QLineEdit &box)
{
    QStyleOptionFrame option;
    option.initFrom(&box);
    // A box without a frame must pass 0 here, or the style would take off a border that is not
    // drawn.
    option.lineWidth = box.hasFrame() ? box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &box) : 0;
    option.state |= QStyle::State_Sunken | QStyle::State_ReadOnly;
    const QRect contents = box.style()->subElementRect(QStyle::SE_LineEditContents, &option, &box);
    // With contents 100 wide and text margins of 3 on each side, the room is 100 - 6 - 4 = 90.
    return contents.marginsRemoved(box.textMargins()).width() - 2 * 2;
}

} // namespace

QImage PictureWithTitle(QWidget &window)
{
    const QImage grab = window.grab().toImage();
    QFont font = window.font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    // The bar grows with the bold font, with 10 pixels to spare. At a font height of 16 it is 26,
    // so a grab of 400 x 300 gives a picture of 400 x 326 with the grab drawn from row 26 down.
    const int bar = metrics.height() + 10;
    QImage picture(grab.width(), grab.height() + bar, QImage::Format_ARGB32);
    picture.fill(QColor(0x3b, 0x4a, 0x5c));
    QPainter painter(&picture);
    painter.setFont(font);
    painter.setPen(Qt::white);
    // Leaves 8 pixels free at both ends of the bar; a caption too long for the rest is elided to
    // this width.
    const QRect title(8, 0, grab.width() - 16, bar);
    painter.drawText(title, Qt::AlignVCenter | Qt::AlignLeft,
                     metrics.elidedText(window.windowTitle(), Qt::ElideRight, title.width()));
    painter.drawImage(0, bar, grab);
    return picture;
}

bool IsBlank(const QImage &image)
{
    if (image.isNull() || image.width() == 0 || image.height() == 0)
        return true;
    // In this format each pixel is one QRgb, which is what lets the loop below read a scan line as
    // an array of them. Alpha is part of the value, so pixels that differ in transparency alone
    // also count as different.
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb first = pixels.pixel(0, 0);
    for (int y = 0; y < pixels.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(pixels.constScanLine(y));
        if (std::any_of(line, line + pixels.width(), [first](QRgb pixel) { return pixel != first; }))
            return false;
    }
    return true;
}

QStringList CutTexts(const QWidget &window)
{
    QStringList found;
    for (const QLabel *label : window.findChildren<QLabel *>()) {
        // isVisibleTo asks whether the label would show if the window did, so a label on a hidden
        // panel is passed over whether or not the window itself is shown yet.
        if (!label->isVisibleTo(&window) || label->wordWrap() || label->text().isEmpty())
            continue;
        const int need = labelNeed(*label);
        const int room = labelRoom(*label);
        if (need > room)
            found << cut(label, label->text(), need, room);
    }
    for (const QAbstractButton *button : window.findChildren<QAbstractButton *>()) {
        if (!button->isVisibleTo(&window) || button->text().isEmpty())
            continue;
        const QString shown = withoutMnemonics(button->text());
        const int text = widestLine(QFontMetrics(button->font()), shown);
        // Tool buttons are handled before buttonRoom, which knows no contents rectangle for them
        // and would refuse them.
        if (const auto *tool = qobject_cast<const QToolButton *>(button)) {
            // A tool button's hint is its icon and text with the style's margins.
            if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
                continue;
            // The hint already includes icon and margins, so it is compared with the button's full
            // width and iconNeed is not added.
            const int need = tool->sizeHint().width();
            if (need > tool->width())
                found << cut(tool, shown, need, tool->width());
            continue;
        }
        int room = 0;
        if (!buttonRoom(*button, &room))
            continue;
        // A text of 60 with a 16 pixel icon needs 80: a room of 78 is reported, a room of exactly
        // 80 is not.
        const int need = text + iconNeed(*button);
        if (need > room)
            found << cut(button, shown, need, room);
    }
    // A box the user cannot type in is read like a label.
    for (const QLineEdit *box : window.findChildren<QLineEdit *>()) {
        // With another echo mode the box does not draw its text as it is, so measuring that text
        // would say nothing about what is seen.
        if (!box->isReadOnly() || !box->isVisibleTo(&window) || box->text().isEmpty() ||
            box->echoMode() != QLineEdit::Normal)
            continue;
        const int need = QFontMetrics(box->font()).horizontalAdvance(box->text());
        const int room = lineEditRoom(*box);
        if (need > room)
            found << cut(box, box->text(), need, room);
    }
    return found;
}

namespace {

// Looks at the ancestors between the view and the window, leaving out both ends. It keeps
// CutGridTexts from judging the table a QCalendarWidget builds for its days, or a table nested in
// another.
bool insideCalendarOrGrid(const QWidget &view, const QWidget &window)
{
    for (const QWidget *up = view.parentWidget(); up && up != &window; up = up->parentWidget()) {
        if (qobject_cast<const QCalendarWidget *>(up) || qobject_cast<const QTableView *>(up))
            return true;
    }
    return false;
}

// The room a cell gives its text: its column less the item's margins each side.
int cellRoom(const QTableView &view, int column)
{
    // Item text is inset by the style's focus margin plus one pixel on each side. A style margin
    // of 2 makes 3 a side, so a column of 80 leaves 74.
    const int margin = view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
    return view.columnWidth(column) - 2 * margin;
}

} // namespace

QStringList CutGridTexts(const QWidget &window)
{
    QStringList found;
    const QSize room = ScreenKit::WindowRoom(window);
    // How much wider the window could still become. A window already wider than its room gives 0,
    // not a negative width.
    const int free = std::max(0, room.width() - window.width());
    for (const QTableView *view : window.findChildren<QTableView *>()) {
        // The model test must come before the model is dereferenced below.
        if (!view->isVisibleTo(&window) || !view->model() || insideCalendarOrGrid(*view, window))
            continue;
        const QAbstractItemModel &model = *view->model();
        const QHeaderView &columns = *view->horizontalHeader();
        const QString name = nameOf(view);
        // With the header hidden no captions are drawn and none are checked, but its section
        // lengths still serve the sideways check further down.
        if (columns.isVisibleTo(&window)) {
            const int margin = columns.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &columns);
            const QFontMetrics metrics(columns.font());
            for (int c = 0; c < model.columnCount(); ++c) {
                if (view->isColumnHidden(c) || columns.sectionSize(c) == 0)
                    continue;
                const QString caption = model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
                const int need = widestLine(metrics, caption) + 2 * margin;
                // The need includes the margins even for an empty caption, so the caption is
                // tested too; otherwise a very narrow column without one would be reported.
                if (!caption.isEmpty() && need > columns.sectionSize(c))
                    found << cut(view, caption, need, columns.sectionSize(c)) + QStringLiteral(" (column caption)");
            }
        }
        // The rows in sight: their texts are what the user reads.
        const QFontMetrics metrics(view->font());
        // rowAt gives -1 when no row lies at the top edge, as in an empty grid, and the loop then
        // starts from row 0.
        const int firstRow = std::max(0, view->rowAt(0));
        // Stops at the first row that begins below the viewport, so a long model costs no more
        // than the rows on screen.
        for (int r = firstRow; r < model.rowCount() && view->rowViewportPosition(r) < view->viewport()->height(); ++r) {
            if (view->isRowHidden(r))
                continue;
            for (int c = 0; c < model.columnCount(); ++c) {
                if (view->isColumnHidden(c) || view->columnWidth(c) == 0)
                    continue;
                const QModelIndex index = model.index(r, c);
                const QVariant display = model.data(index, Qt::DisplayRole);
                // As a string a bool would become the word "true" or "false", and the column would
                // be measured against that word.
                if (display.typeId() == QMetaType::Bool)
                    continue;
                const QString text = display.toString();
                // A cell may bring its own font, for instance a bold one, which then replaces the
                // view's font for the measurement.
                const QVariant font = model.data(index, Qt::FontRole);
                // A cell draws each line of its text on a line of its own (the review's "Monday",
                // date and time under each other).
                const int need = widestLine(font.isValid() ? QFontMetrics(font.value<QFont>()) : metrics, text);
                if (!text.isEmpty() && need > cellRoom(*view, c))
                    found << cut(view, text, need, cellRoom(*view, c))
                                 + QStringLiteral(" (row %1, column \"%2\")")
                                       .arg(r + 1)
                                       .arg(model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
            }
        }
        // Columns of 700 in a viewport of 600 hide 100. With 150 free this is reported, because a
        // wider window would show them all; with 80 free scrolling cannot be avoided and nothing
        // is said.
        const int hiddenWidth = columns.length() - view->viewport()->width();
        if (hiddenWidth > 0 && hiddenWidth <= free)
            found << QStringLiteral("%1 (%2) scrolls sideways over %3 px with %4 px of the screen free")
                         .arg(name, classOf(view))
                         .arg(hiddenWidth)
                         .arg(free);
        // A frame narrower than its grid cuts the grid's right part off, scroll bar and all.
        const QWidget *outer = qobject_cast<const QWidget *>(view->parent());
        // A view placed in a parent that has a layout is judged by that parent, so that what is
        // laid out around the view counts as part of the grid. A parent that is the window itself
        // is not used.
        const QWidget *grid = outer && !outer->isWindow() && outer->layout() ? outer : view;
        // The visible region is clipped by the ancestors, so a grid 500 wide in a frame that shows
        // 460 of it gives 460. It is empty while the window is not shown, and the test for more
        // than 0 then skips the check.
        if (const int shown = grid->visibleRegion().boundingRect().width(); shown > 0 && shown < grid->width())
            found << QStringLiteral("%1 (%2) shows %3 of its %4 px: its frame cuts it")
                         .arg(name, classOf(view))
                         .arg(shown)
                         .arg(grid->width());
    }
    return found;
}

bool DesktopFrames(const QWidget &window)
{
    const Qt::WindowType type = window.windowType();
    // The types are compared whole because Qt's popup and tool tip types contain the Qt::Window
    // bit too, and a test of that bit alone would let them through.
    return (type == Qt::Window || type == Qt::Dialog || type == Qt::Tool) &&
        !window.windowFlags().testFlag(Qt::FramelessWindowHint);
}

QStringList FrameFaults(const QWidget &window)
{
    if (!DesktopFrames(window))
        return {};
    QStringList found;
    // There is no window handle until the native window is created. The margins are then all 0,
    // and the title bar is reported as not drawn.
    const QMargins margins = window.windowHandle() ? window.windowHandle()->frameMargins() : QMargins();
    // geometry() leaves the frame out, so the margins are added back: a client area that starts at
    // y 30 under a 30 pixel title bar has its frame at y 0.
    const QRect frame = window.geometry().marginsAdded(margins);
    const QRect work = window.screen()->availableGeometry();
    const auto rect = [](const QRect &r) {
        return QStringLiteral("%1 x %2 at (%3, %4)").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
    };
    if (margins.top() <= 0)
        found << QStringLiteral("the desktop drew no title bar");
    // The two findings exclude each other, since a frame above the work area also leaves it; the
    // more telling one is tested first.
    if (frame.top() < work.top())
        found << QStringLiteral("its title bar is above the work area: frame %1, work area %2").arg(rect(frame), rect(work));
    else if (!work.contains(frame))
        found << QStringLiteral("its frame leaves the work area: frame %1, work area %2").arg(rect(frame), rect(work));
    // A main window opens in the middle of the work area, not where the desktop's own placement puts
    // it (dialogs are Qt's to place, over their parent). The frame it is placed by before the
    // desktop draws it may differ from the drawn one by a few pixels.
    const QPoint offCentre = frame.center() - work.center();
    // A centre 8 pixels off on either axis still passes, 9 is reported.
    if (window.windowType() == Qt::Window && (std::abs(offCentre.x()) > 8 || std::abs(offCentre.y()) > 8))
        found << QStringLiteral("it opens off the middle of the work area: frame %1, work area %2").arg(rect(frame), rect(work));
    return found;
}

namespace {

// Where a plain label draws its text, in the window's coordinates; empty for a rich text, a
// wrapped one or one that shows nothing.
QRect drawnText(const QLabel &label, const QWidget &window)
{
    const QString text = label.buddy() ? withoutMnemonics(label.text()) : label.text();
    if (!label.isVisibleTo(&window) || label.wordWrap() || text.trimmed().isEmpty() ||
        label.textFormat() == Qt::RichText || (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(text)))
        return {};
    int indent = label.indent();
    if (indent < 0)
        indent = label.frameWidth() > 0 ? QFontMetrics(label.font()).horizontalAdvance(QLatin1Char('x')) / 2 : 0;
    QRect room = label.contentsRect().adjusted(label.margin(), label.margin(), -label.margin(), -label.margin());
    // The indent moves the edge the text is aligned to. A centred text has no such edge and keeps
    // the whole room.
    if (label.alignment() & Qt::AlignLeft)
        room.setLeft(room.left() + indent);
    else if (label.alignment() & Qt::AlignRight)
        room.setRight(room.right() - indent);
    const QFontMetrics metrics(label.font());
    QRect drawn = metrics.boundingRect(room, int(label.alignment()), text);
    // Blanks at the end a text is aligned from are room, not ink.
    if (label.alignment() & Qt::AlignLeft && !text.contains(QLatin1Char('\n'))) {
        qsizetype end = text.size();
        while (end > 0 && text.at(end - 1).isSpace())
            --end;
        // The left edge stays where it is and the width shrinks to the last character that is not
        // a blank, so "Name:   " does not seem to run into a neighbour.
        drawn.setWidth(metrics.horizontalAdvance(text.left(end)));
    }
    // Only what the user sees: a row scrolled out of its panel is not beside what covers it.
    QRect seen = label.rect();
    for (const QWidget *w = &label; w && w != &window; w = w->parentWidget()) {
        const QWidget *parent = w->parentWidget();
        if (!parent)
            break;
        // Each step moves the rectangle into the parent's coordinates and clips it there, so it
        // ends in the window's. A label 20 high at y 190 of a panel 200 high keeps 10 rows.
        seen = seen.translated(w->pos()).intersected(parent->rect());
    }
    return drawn.translated(label.mapTo(&window, QPoint(0, 0))).intersected(seen);
}

} // namespace

QStringList RunTogetherTexts(const QWidget &window)
{
    QStringList found;
    QList<QPair<const QLabel *, QRect>> drawn;
    const QList<QLabel *> labels = window.findChildren<QLabel *>();
    for (const QLabel *label : labels) {
        // A child dialog's labels are found as well, but they lie in another window and cannot
        // collide with this one's.
        if (label->window() != &window)
            continue;
        if (const QRect text = drawnText(*label, window); !text.isEmpty())
            drawn.append({label, text});
    }
    // A label that fills its box hides what a sibling under it draws there.
    for (const auto &[label, text] : drawn) {
        const QWidget *parent = label->parentWidget();
        for (const QLabel *over : labels) {
            // Qt paints siblings in the order of children(), later ones on top, so a label earlier
            // in the list cannot cover this one.
            if (over == label || over->parentWidget() != parent || !over->autoFillBackground() ||
                !over->isVisibleTo(&window) || parent->children().indexOf(over) < parent->children().indexOf(label))
                continue;
            const QRect box(over->mapTo(&window, QPoint(0, 0)), over->size());
            if (box.intersects(text))
                found << QStringLiteral("%1 \"%2\" is covered by %3").arg(nameOf(label), label->text().simplified(), nameOf(over));
        }
    }
    // Side by side, a gap narrower than two pixels reads as one word.
    for (qsizetype i = 0; i < drawn.size(); ++i) {
        for (qsizetype j = i + 1; j < drawn.size(); ++j) {
            // Widening goes sideways only, so lines set closely under each other are not reported
            // unless they overlap. A text whose last pixel is at x 99 reaches 101: a neighbour
            // starting at 101 is reported, one starting at 102 is not.
            if (!drawn[i].second.adjusted(-2, 0, 2, 0).intersects(drawn[j].second))
                continue;
            found << QStringLiteral("%1 \"%2\" runs into %3 \"%4\"")
                         .arg(nameOf(drawn[i].first), drawn[i].first->text().simplified(), nameOf(drawn[j].first),
                              drawn[j].first->text().simplified());
        }
    }
    return found;
}

QStringList TabOrder(const QWidget &window)
{
    QHash<const QWidget *, QString> buddies;
    for (const QLabel *label : window.findChildren<QLabel *>()) {
        // If two labels share a buddy, the one found later replaces the earlier caption.
        if (label->buddy())
            buddies.insert(label->buddy(), withoutMnemonics(label->text()));
    }
    const QWidget *focus = window.focusWidget();
    QStringList lines;
    const QWidget *widget = window.nextInFocusChain();
    // The focus chain is a ring, so the walk ends when it is back at the window. The guard ends it
    // after 10000 steps should it never get there.
    for (int guard = 0; widget && widget != &window && guard < 10000; ++guard, widget = widget->nextInFocusChain()) {
        // The chain also holds widgets Tab passes over, so each is tested. The policy is masked
        // because Qt::StrongFocus contains the Tab bit along with others. A widget with a focus
        // proxy hands its focus on and is not listed itself.
        if (widget->window() != &window || !widget->isVisibleTo(&window) || !widget->isEnabled() ||
            (widget->focusPolicy() & Qt::TabFocus) != Qt::TabFocus || widget->focusProxy())
            continue;
        // A buddy's text comes first for boxes and lists, while a button's own text replaces it.
        // For a QLineEdit in another echo mode the placeholder is used, so a typed password is not
        // written out.
        QString caption = buddies.value(widget);
        if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
            caption = withoutMnemonics(button->text());
        else if (const auto *edit = qobject_cast<const QLineEdit *>(widget); edit && caption.isEmpty())
            caption = edit->text().isEmpty() || edit->echoMode() != QLineEdit::Normal ? edit->placeholderText()
                                                                                      : edit->text();
        else if (const auto *combo = qobject_cast<const QComboBox *>(widget); combo && caption.isEmpty())
            caption = combo->currentText();
        // An icon's button is known by its tip.
        if (caption.isEmpty())
            caption = widget->accessibleName().isEmpty() ? widget->toolTip() : widget->accessibleName();
        // Widgets without focus get two blanks in place of "* ", which keeps the names aligned,
        // and line breaks in a caption become blanks so that each widget keeps to one line.
        lines << QStringLiteral("%1%2 (%3)%4")
                     .arg(widget == focus ? QStringLiteral("* ") : QStringLiteral("  "), nameOf(widget), classOf(widget),
                          caption.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(caption.replace(u'\n', u' ')));
    }
    return lines;
}

} // namespace Corbalt::Gallery
