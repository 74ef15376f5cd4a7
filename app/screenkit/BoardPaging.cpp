/*
 * Builds, places and refreshes the parts of a paged board screen: the scrolling area, row windows,
 * paging line, status bar, column headers and date list. The Make functions create widgets under a
 * given parent, and the Place functions lay them out in twips converted against the screen. The
 * paging arithmetic is kept in plain functions that touch no widget, so a screen measures itself,
 * works out heights and page links, and then applies the results. List entries carry either a date
 * or a week text, and the lookup functions rely on that same form.
 */
#include "app/screenkit/BoardPaging.h"

#include "app/screenkit/KeyedStatusBar.h"
#include "app/screenkit/ScreenControls.h"
#include "business/datacore/CCorbalt.h"
#include "common/Conversion.h"
#include "common/Variant.h"
#include "common/widgets/Twips.h"
#include "controls/hyperlink/HyperlinkLabel.h"
#include "controls/winscroll/WinScroll.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>

namespace Corbalt::ScreenKit {

namespace {

// Shared by DateOrWeekOf, which writes dates in this form, and FindDateOrWeek, which parses them;
// a text from the first finds its entry again only while both use one format.
const QString kDateOrWeekFormat = QStringLiteral("MM/dd/yyyy");

// Division rounded up: 25 games at 10 a page give 34 / 10 = 3. Given a first position instead of a
// count, it yields that position's page number, so 11 gives 2. The divisor must be at least 1.
qint64 pagesFor(qint64 n, qint64 perPage)
{
    return (n + perPage - 1) / perPage;
}

} // namespace

QScrollArea *MakeBoardArea(QWidget *screen, const QString &name, const QString &hostName, QWidget *&host)
{
    auto *area = new QScrollArea(screen);
    area->setObjectName(name);
    area->setFrameShape(QFrame::NoFrame);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The area sizes the host to its viewport, so the host needs no geometry of its own.
    area->setWidgetResizable(true);
    area->setFocusPolicy(Qt::NoFocus);
    host = new QWidget(area);
    host->setObjectName(hostName);
    // The area takes ownership of the host here; the caller's reference is only for filling it.
    area->setWidget(host);
    return area;
}

Controls::WinScroll *MakeBoardScrollBar(QWidget *pageHost, QWidget *&scrollHost)
{
    scrollHost = new QWidget(pageHost);
    scrollHost->setObjectName(QStringLiteral("vsrScrollHost"));
    auto *bar = new Controls::WinScroll(scrollHost, Controls::esbcVertical);
    bar->setObjectName(QStringLiteral("vsrScroll"));
    bar->setFocusPolicy(Qt::NoFocus);
    // The inner scroll bar is a separate widget with its own focus policy, so both must refuse
    // focus to keep the keyboard on the board.
    bar->scrollBar()->setFocusPolicy(Qt::NoFocus);
    bar->SetVisible(false);
    return bar;
}

RowsWindow MakeRowsWindow(QWidget *frame, int index)
{
    RowsWindow window;
    window.outer = new QFrame(frame);
    window.outer->setObjectName(ControlArrayName("picOutter", index));
    window.outer->setFrameShape(QFrame::NoFrame);
    // Being a child of the outer frame, the inner widget is clipped to it, so rows outside the
    // frame's bounds are not seen.
    window.inner = new QWidget(window.outer);
    window.inner->setObjectName(ControlArrayName("picInner", index));
    window.inner->setFocusPolicy(Qt::StrongFocus);
    return window;
}

ScheduleNotices MakeScheduleNotices(QWidget *frame, int index)
{
    return {NoticeLabel(frame, ControlArrayName("lblLoadingSchedule", index), QStringLiteral("Loading Schedule...")),
            NoticeLabel(frame, ControlArrayName("lblNoSchedule", index), QStringLiteral("No Schedule Available"))};
}

void PlacePagingLine(const PagingLine &line, const QWidget *screen, int left, int top, int width, int height)
{
    // The live link and its grey label share one spot at each end, so only one of each pair should
    // be visible; PageLinksOf never sets both flags of a pair. With left 0 and width 10000 the
    // page text spans 4100 to 5900 and the next link starts at 9000.
    PlaceTwips(line.hlPrev, screen, left, top, 1000, height);
    PlaceTwips(line.lblPrev, screen, left, top, 1000, height);
    PlaceTwips(line.lblPage, screen, left + width / 2 - 900, top, 1800, height);
    PlaceTwips(line.hlNext, screen, left + width - 1000, top, 1000, height);
    PlaceTwips(line.lblNext, screen, left + width - 1000, top, 1000, height);
}

KeyedStatusBar *MakeBoardStatusBar(QWidget *screen, const QString &dateText)
{
    auto *status = new KeyedStatusBar(screen);
    status->setObjectName(QStringLiteral("stbStatus"));
    status->AddPanel(QStringLiteral("Prompt"), QString(), {.spring = true});
    status->AddPanel(QStringLiteral("GameCount"), QString(), {.widthTwips = 2200, .visible = false});
    status->AddPanel(QStringLiteral("Date"), dateText, {.widthTwips = 2400, .centred = true});
    return status;
}

void PlaceTwips(QWidget *widget, const QWidget *screen, int left, int top, int width, int height)
{
    const int x = Widgets::TwipsToPixelsX(left, screen);
    const int y = Widgets::TwipsToPixelsY(top, screen);
    // The size is the difference between two converted edges, not a converted width, so controls
    // that meet in twips also meet in pixels without a rounding gap. Adding as double keeps a
    // large sum from overflowing int.
    widget->setGeometry(x, y, Widgets::TwipsToPixelsX(double(left) + width, screen) - x,
                        Widgets::TwipsToPixelsY(double(top) + height, screen) - y);
}

void PlaceColumnHeader(QLabel *header, const QWidget *screen, int left, int top, int width, int height)
{
    // The geometry must be set first, because the room for the text is read from the label's
    // contents rectangle.
    PlaceTwips(header, screen, left, top, width, height);
    // A framed label keeps half an "x" from its frame unless told otherwise.
    const auto room = [header](const QFontMetrics &metrics) {
        int indent = header->indent();
        if (indent < 0)
            indent = header->frameWidth() > 0 ? metrics.horizontalAdvance(QLatin1Char('x')) / 2 : 0;
        // A pixel clear each side, so that two headers side by side never touch.
        return header->contentsRect().width() - 2 * header->margin() - indent - 2;
    };
    // The widest single line decides, since a caption may hold line breaks.
    const auto need = [header](const QFontMetrics &metrics) {
        int widest = 0;
        for (const QString &line : header->text().split(QLatin1Char('\n')))
            widest = std::max(widest, metrics.horizontalAdvance(line));
        return widest;
    };
    // The box stays where its column is, so that no neighbour is covered: a face with wider letters
    // gets a smaller size, half a point at a time.
    QFont font = header->font();
    // Both sides are measured again for each size, as the indent also depends on the font.
    // Shrinking stops at 4.5 points or just below, even if the text still does not fit. A font set
    // in pixels reports a point size of -1 and is left alone.
    while (need(QFontMetrics(font)) > room(QFontMetrics(font)) && font.pointSizeF() > 4.5)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    if (font != header->font())
        header->setFont(font);
}

BoardMeasures MeasureBoard(const QWidget *screen, const QWidget *boardArea, const QWidget *statusBar)
{
    BoardMeasures measures;
    measures.formHeight = int(Widgets::PixelsToTwipsY(screen->height(), screen));
    // A pending layout would leave the board area at an old position, so it is carried out before
    // y() is read.
    if (screen->layout())
        screen->layout()->activate();
    measures.frameTop = int(Widgets::PixelsToTwipsY(boardArea->y(), screen));
    // The size hint is used rather than the current height, so the result does not depend on the
    // bar having been laid out.
    measures.statusHeight = int(Widgets::PixelsToTwipsY(statusBar->sizeHint().height(), screen));
    return measures;
}

// Both callbacks must be callable, since a click invokes them unchecked. Everything starts hidden;
// the caller shows what PageLinksOf asks for.
PagingLine MakePagingLine(QWidget *frame, int index, std::function<void()> prev, std::function<void()> next)
{
    PagingLine line;
    const auto link = [frame, index](const char *name, const QString &caption, std::function<void()> follow) {
        auto *label = new Controls::HyperlinkLabel(frame);
        label->setObjectName(ControlArrayName(name, index));
        label->SetCaption(caption);
        // The label is also the context object, so the connection and the callback it holds go
        // away with the label.
        QObject::connect(label, &Controls::HyperlinkLabel::Click, label,
                         [follow = std::move(follow)](const QString &, bool &open) {
                             open = false;
                             follow();
                         });
        return label;
    };
    const auto label = [frame, index](const char *name, const QString &text) {
        auto *shown = new QLabel(text, frame);
        shown->setObjectName(ControlArrayName(name, index));
        return shown;
    };
    line.hlPrev = link("hlPrev", QStringLiteral("<-- Prev"), std::move(prev));
    line.hlNext = link("hlNext", QStringLiteral("Next -->"), std::move(next));
    line.lblPrev = label("lblPrev", QStringLiteral("<-- Prev"));
    line.lblNext = label("lblNext", QStringLiteral("Next -->"));
    for (QLabel *grey : {line.lblPrev, line.lblNext})
        grey->setForegroundRole(QPalette::PlaceholderText);
    line.lblPage = label("lblPage", QStringLiteral("Page 1 of 1"));
    line.lblPage->setAlignment(Qt::AlignCenter);
    for (QWidget *w : {static_cast<QWidget *>(line.hlPrev), static_cast<QWidget *>(line.hlNext),
                       static_cast<QWidget *>(line.lblPrev), static_cast<QWidget *>(line.lblNext),
                       static_cast<QWidget *>(line.lblPage)})
        w->hide();
    return line;
}

// With 25 games at 10 a page, first game 1 ends at 10 with the previous link greyed, 11 ends at 20
// with both links live, and 21 ends at 25 with the next link greyed, captioned as pages 1, 2 and 3
// of 3. When everything fits on the first page, only the last position is set and no paging line
// is wanted.
PageLinks PageLinksOf(qint32 firstGame, qint32 gamesPerPage, qint32 count)
{
    PageLinks links;
    const qint64 f = firstGame;
    // Without a usable page size all games count as one page; the minimum of 1 keeps the divisor
    // valid for an empty list.
    const qint64 p = gamesPerPage > 0 ? gamesPerPage : std::max<qint64>(count, 1);
    const qint64 n = count;
    if (f == 1) {
        if (n > p) {
            links.last = qint32(p);
            links.prevOff = links.next = links.page = true;
        } else {
            links.last = qint32(n);
        }
    } else if (n - f + 1 > p) {
        // Worked out in 64 bits, and in this branch the result is below the count, so narrowing it
        // is harmless.
        links.last = qint32(f + p - 1);
        links.prev = links.next = links.page = true;
    } else {
        // The last page; a first position beyond the count (fewer games after a period change)
        // gives an empty page numbered past the count.
        links.last = qint32(n);
        links.prev = links.nextOff = links.page = true;
    }
    if (links.page)
        links.caption = QStringLiteral("Page %1 of %2").arg(pagesFor(f, p)).arg(pagesFor(n, p));
    return links;
}

// All heights are in one unit, twips as MeasureBoard supplies them. A form of 9000, top 1000,
// status 300 and rows of 600 leave 6200, which becomes a window of 6000, a frame of 7100 and 10
// visible rows.
PageHeights PageHeightsOf(int formHeight, int frameTop, int statusHeight, int rowHeight)
{
    PageHeights heights;
    const int room = formHeight - frameTop - statusHeight - 1500;
    // Whole rows only; a screen too short for one row leaves the room as it is (negative), which
    // the screen does not apply.
    heights.window = room > 0 && rowHeight > 0 ? room / rowHeight * rowHeight : room;
    heights.frame = heights.window + 1100;
    heights.visibleRows = rowHeight > 0 && heights.window > 0 ? heights.window / rowHeight : 0;
    return heights;
}

// Brings a first row beyond the count back to the start of the last page. Row 41 with 20 a page
// and 35 rows gives 34 / 20 * 20 + 1 = 21. A row still within the count is kept, even if it does
// not start a page.
int FirstRowWithin(int firstRow, int rowsPerPage, int count)
{
    if (firstRow <= 1 || rowsPerPage <= 0 || firstRow <= count)
        return firstRow < 1 ? 1 : firstRow;
    if (count <= 0)
        return 1;
    // Subtracting 1 first keeps a full last page: 40 rows at 20 a page give 21, not 41.
    return (count - 1) / rowsPerPage * rowsPerPage + 1;
}

int WheelValue(int value, int smallChange, int rotation, int min, int max)
{
    const int moved = rotation < 0 ? value + smallChange : value - smallChange;
    // std::clamp requires the lower bound not to exceed the upper, so a maximum below the minimum
    // is raised to it. Value 95 with step 10, turned down against a maximum of 100, gives 100.
    return std::clamp(moved, min, std::max(min, max));
}

QString CountText(int pageKind, qint64 count)
{
    const QString label = pageKind == 1 ? QStringLiteral("Propositions: ") : QStringLiteral("Games Scheduled: ");
    return QStringLiteral("  ") + label + QString::number(count) + QStringLiteral("  ");
}

QString StatusDateText(const QDate &day)
{
    return QStringLiteral("  ") + Conv::Format(day, QStringLiteral("mmmm d, yyyy")) + QStringLiteral("  ");
}

qint32 RowColour(qint32 position)
{
    // Compared with 0 because the remainder of a negative odd number is -1.
    return position % 2 != 0 ? kOddRowColour : kEvenRowColour;
}

void FillDateList(QComboBox &list, Platform::Recordset &dates)
{
    // Filling chooses nothing: only a chosen entry loads a board.
    const QSignalBlocker quiet(&list);
    list.clear();
    if (dates.IsOpen() && dates.RecordCount() > 0) {
        for (dates.MoveFirst(); !dates.IsEOF(); dates.MoveNext()) {
            const QVariant value = dates.Field(0).Value();
            if (Conv::IsDate(value)) {
                const QDate day = Conv::CDate(value).date();
                // The entry's data is a QDate for a day and the trimmed text for a week;
                // DateOrWeekOf tells them apart by that type.
                list.addItem(Conv::Format(day, QStringLiteral("mmmm dd, yyyy")), day);
            } else {
                const QString week = Variant::TrimmedText(value);
                list.addItem(week, week);
            }
        }
        // Leaves the recordset on its first record rather than past the end.
        dates.MoveFirst();
    }
    // A combo box selects its first entry by itself when filled, so the choice is cleared while
    // signals are still blocked.
    list.setCurrentIndex(-1);
}

void FillSeasonDateList(QComboBox &list, const Platform::Connection &connection, qint32 seasonID)
{
    CCorbalt data;
    data.SetActiveConnection(connection);
    Platform::Recordset dates = data.GetData(GetDataType::GameDates, nullptr, QVariant(seasonID));
    FillDateList(list, dates);
}

// Only the first entry is examined, in any letter case, so a list is taken to be all weeks or all
// dates.
bool IsWeekList(const QString &firstEntry)
{
    return firstEntry.toUpper().startsWith(QLatin1String("WEEK"));
}

QString DateOrWeekOf(const QComboBox &list, int index)
{
    // An index of -1, meaning nothing chosen, gives an empty text.
    if (index < 0 || index >= list.count())
        return QString();
    const QVariant data = list.itemData(index);
    if (data.typeId() == QMetaType::QDate)
        return data.toDate().toString(kDateOrWeekFormat);
    return data.toString();
}

int FindDateOrWeek(const QComboBox &list, const QString &sDateOrWeek)
{
    const QDate day = QDate::fromString(sDateOrWeek.trimmed(), kDateOrWeekFormat);
    if (day.isValid())
        return list.findData(day);
    // Text that does not parse as a date is matched whole but without regard to case, so "week 3"
    // finds "WEEK 3". No match gives -1.
    return list.findData(sDateOrWeek.trimmed(), Qt::UserRole, Qt::MatchFixedString);
}

// Signals are not blocked here, so a changed choice reaches the combo box's listeners as usual. A
// text not in the list leaves the present choice alone.
bool SelectByText(QComboBox &combo, const QString &text)
{
    const int index = combo.findText(text, Qt::MatchExactly);
    if (index < 0)
        return false;
    combo.setCurrentIndex(index);
    return true;
}

} // namespace Corbalt::ScreenKit
