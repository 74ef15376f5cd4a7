/*
 * Builds small Qt windows, runs the Gallery checks on them and compares the answers. The checks
 * that look for faults return a list of strings, so an empty list is a pass, and where faults are
 * planted the tests also fix their number, usually before indexing into the list. Widths that
 * decide whether text fits are mostly taken from font metrics, so the tests hold whatever font the
 * machine has. Texts are mostly matched by their opening or a fragment, which leaves out
 * measurements that vary between machines.
 */
#include "testing/gallery/GalleryChecks.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <QWindow>

using namespace Corbalt;

namespace {

// A window of fixed-size widgets, shown, so that their widths are what the test gave them.
class Window : public ::testing::Test
{
protected:
    // Returns the widget as its own type, so a call can be chained or the pointer kept for further
    // setup. The window becomes the owner and deletes the widget with itself.
    template <class W>
    W *add(W *widget, int width)
    {
        widget->setParent(&window);
        widget->setFixedWidth(width);
        // Has to follow setParent, which puts the widget back at 0,0. Rows are 30 pixels apart:
        // the first widget sits at y 0, the second at 30, the third at 60.
        widget->move(0, 30 * count++);
        return widget;
    }
    // Call it after the last add: a child given to a window that is already visible stays hidden
    // until it is shown itself, and hidden text is not reported.
    QStringList cuts()
    {
        window.resize(400, 300);
        window.show();
        return Gallery::CutTexts(window);
    }

    // Googletest makes a new fixture for each test, so window and row count start afresh.
    QWidget window;
    int count = 0;
};

} // namespace

TEST_F(Window, TextWiderThanItsWidgetIsCut)
{
    const QString caption = QStringLiteral("A caption far too long for its place");
    // Half the caption's own width, so it cannot fit in any font: a caption 200 pixels wide gets
    // 100.
    const int room = QFontMetrics(window.font()).horizontalAdvance(caption) / 2;
    add(new QLabel(caption), room)->setObjectName(QStringLiteral("lblCut"));
    add(new QPushButton(caption), room)->setObjectName(QStringLiteral("cmdCut"));
    add(new QCheckBox(caption), room)->setObjectName(QStringLiteral("chkCut"));
    auto *box = add(new QLineEdit(caption), room);
    box->setObjectName(QStringLiteral("txtCut"));
    // Needed for the box to be reported, since an editable one can be scrolled by the user and is
    // left alone.
    box->setReadOnly(true);
    const QStringList found = cuts();
    // Stops the test here on a wrong count, because the lines below index up to found[3]. The
    // entries are expected in the order the widgets were added.
    ASSERT_EQ(found.size(), 4) << found.join(u'\n').toStdString();
    EXPECT_TRUE(found[0].startsWith(QStringLiteral("lblCut (QLabel) \"A caption far too long for its place\": needs ")))
        << found[0].toStdString();
    EXPECT_TRUE(found[1].startsWith(QStringLiteral("cmdCut (QPushButton)"))) << found[1].toStdString();
    EXPECT_TRUE(found[2].startsWith(QStringLiteral("chkCut (QCheckBox)"))) << found[2].toStdString();
    EXPECT_TRUE(found[3].startsWith(QStringLiteral("txtCut (QLineEdit)"))) << found[3].toStdString();
}

TEST_F(Window, TextThatFitsWrapsOrIsHiddenIsNotCut)
{
    const QString caption = QStringLiteral("A caption far too long for its place");
    // The extra 60 pixels leave room for what a widget draws around its text, such as a button's
    // padding or a check box's indicator.
    const int wide = QFontMetrics(window.font()).horizontalAdvance(caption) + 60;
    add(new QLabel(caption), wide);
    add(new QPushButton(caption), wide);
    add(new QCheckBox(caption), wide);
    add(new QLabel(QStringLiteral("Line one\nLine two")), wide);
    add(new QLineEdit(caption), wide)->setReadOnly(true);
    add(new QLineEdit(caption), 40); // a box the user types in scrolls its text
    auto *wrapped = add(new QLabel(caption), 40);
    wrapped->setWordWrap(true);
    // Wrapping at 40 pixels makes many short lines, so the label gets the height to show them.
    wrapped->setFixedHeight(200);
    // An explicit hide outlasts the later show of the window, so this label stays out of sight
    // although its text is far too wide.
    add(new QLabel(caption), 40)->hide();
    // A buddied label shows its mnemonic as an underline, not as an ampersand.
    const QString name = QStringLiteral("Name");
    // The width is exactly that of "Name", so measuring "&Name" with its ampersand would report a
    // cut.
    auto *buddied = add(new QLabel(QStringLiteral("&") + name), QFontMetrics(window.font()).horizontalAdvance(name));
    buddied->setBuddy(add(new QLineEdit, 100));
    EXPECT_EQ(cuts(), QStringList());
}

// A grid of two columns, "Team" and "NotRegGame", in a window of the given width.
struct GridWindow
{
    explicit GridWindow(int width, const QString &team = QStringLiteral("Bills"))
    {
        model.setHorizontalHeaderLabels({QStringLiteral("Team"), QStringLiteral("NotRegGame")});
        model.appendRow({new QStandardItem(team), new QStandardItem(QStringLiteral("0"))});
        view = new QTableView(&window);
        view->setObjectName(QStringLiteral("grdSchedule"));
        view->setModel(&model);
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(view);
        window.resize(width, 200);
        window.show();
    }
    QWidget window;
    // setModel does not take ownership, so the model is kept here beside the view, while the view
    // belongs to the window.
    QStandardItemModel model;
    QTableView *view;
};

TEST(Grids, ACutCaptionOrCellOrASidewaysScrollWithRoomToSpareIsFound)
{
    GridWindow fits(500);
    EXPECT_EQ(Gallery::CutGridTexts(fits.window), QStringList());

    // A column narrower than its caption and than its cell's text.
    GridWindow narrow(500, QStringLiteral("Los Angeles Chargers of the West"));
    narrow.view->setColumnWidth(1, 20);
    narrow.view->setColumnWidth(0, 20);
    const QStringList cut = Gallery::CutGridTexts(narrow.window);
    // Both captions are cut at 20 pixels, and so is the long team name, but the "0" cell fits,
    // which makes three. Captions come before cells, and rows are counted from 1, so model row 0
    // is reported as "row 1".
    ASSERT_EQ(cut.size(), 3) << cut.join(u'\n').toStdString();
    EXPECT_TRUE(cut[0].startsWith(QStringLiteral("grdSchedule (QTableView) \"Team\"")) && cut[0].endsWith(QStringLiteral("(column caption)")))
        << cut[0].toStdString();
    EXPECT_TRUE(cut[1].contains(QStringLiteral("\"NotRegGame\""))) << cut[1].toStdString();
    EXPECT_TRUE(cut[2].contains(QStringLiteral("\"Los Angeles Chargers of the West\"")) && cut[2].contains(QStringLiteral("row 1")))
        << cut[2].toStdString();

    // The last column past the grid's edge though the screen has room for the window to widen.
    GridWindow scrolled(120);
    // Captions and cells still fit their columns here, so the single entry is for the scrolling
    // alone.
    const QStringList sideways = Gallery::CutGridTexts(scrolled.window);
    ASSERT_EQ(sideways.size(), 1) << sideways.join(u'\n').toStdString();
    EXPECT_TRUE(sideways[0].contains(QStringLiteral("scrolls sideways"))) << sideways[0].toStdString();
}

// Two column headers whose boxes overlap: centred, their words touch; apart, or one scrolled out
// of its panel, they do not.
TEST(Texts, HeadersWhoseWordsRunTogetherAreFound)
{
    QWidget window;
    window.resize(300, 100);
    auto *panel = new QWidget(&window);
    panel->setGeometry(0, 0, 300, 40);
    // The labels live on the stack but have a parent. Declared after the window, they are
    // destroyed first and detach themselves, so the window does not try to delete them.
    QLabel active(QStringLiteral("Active"), panel), history(QStringLiteral("History"), panel);
    for (QLabel *header : {&active, &history})
        header->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    const int a = active.fontMetrics().horizontalAdvance(active.text());
    const int h = history.fontMetrics().horizontalAdvance(history.text());
    // Each box is 4 pixels wider than its word, so centring leaves 2 on either side. If "Active"
    // is 40 wide, its word covers 2 to 41 and "History", in a box at 41, starts at 43. Moved to a
    // + 12, its box is at 52 and its word at 54, leaving a clear gap.
    active.setGeometry(0, 0, a + 4, 20);
    history.setGeometry(a + 1, 0, h + 4, 20); // its word starts a pixel after "Active" ends
    const QStringList together = Gallery::RunTogetherTexts(window);
    ASSERT_EQ(together.size(), 1) << together.join(u'\n').toStdString();
    EXPECT_TRUE(together[0].contains(QStringLiteral("\"Active\" runs into")) && together[0].contains(QStringLiteral("\"History\"")))
        << together[0].toStdString();
    history.move(a + 12, 0);
    EXPECT_EQ(Gallery::RunTogetherTexts(window), QStringList());
    history.move(a + 1, 50); // below the panel's edge: out of sight
    EXPECT_EQ(Gallery::RunTogetherTexts(window), QStringList());
}

TEST(Frames, AFrameAboveOrPastTheWorkAreaOrOffItsMiddleFailsAPopupIsNotJudged)
{
    QWidget window;
    window.resize(200, 100);
    window.show();
    const QRect work = window.screen()->availableGeometry();
    // windowHandle is null until the native window exists, so the show above has to come first.
    const QMargins frame = window.windowHandle()->frameMargins();
    QRect centred(QPoint(), window.size().grownBy(frame));
    centred.moveCenter(work.center());
    window.move(centred.marginsRemoved(frame).topLeft());
    EXPECT_TRUE(Gallery::DesktopFrames(window));
    EXPECT_EQ(Gallery::FrameFaults(window), QStringList());
    const QString offMiddle = QStringLiteral("it opens off the middle of the work area");
    // Fully inside the work area, so being off the middle is the only fault expected.
    window.move(work.left() + 20, work.top() + 20);
    const QStringList corner = Gallery::FrameFaults(window);
    ASSERT_EQ(corner.size(), 1) << corner.join(u'\n').toStdString();
    EXPECT_TRUE(corner[0].startsWith(offMiddle)) << corner[0].toStdString();
    window.move(work.left() + 20, work.top() - 60);
    const QStringList above = Gallery::FrameFaults(window);
    // The position breaks two rules at once, an edge and the middle, and the edge fault is listed
    // first.
    ASSERT_EQ(above.size(), 2) << above.join(u'\n').toStdString();
    EXPECT_TRUE(above[0].startsWith(QStringLiteral("its title bar is above the work area"))) << above[0].toStdString();
    // Only about 50 of the window's 200 pixels remain inside the right edge.
    window.move(work.right() - 50, work.top() + 20);
    const QStringList past = Gallery::FrameFaults(window);
    ASSERT_EQ(past.size(), 2) << past.join(u'\n').toStdString();
    EXPECT_TRUE(past[0].startsWith(QStringLiteral("its frame leaves the work area"))) << past[0].toStdString();
    // A dialog is Qt's to place: only the work area's edges are judged.
    QDialog dialog;
    dialog.resize(200, 100);
    dialog.show();
    dialog.move(work.left() + 20, work.top() + 20);
    EXPECT_EQ(Gallery::FrameFaults(dialog), QStringList());

    QWidget popup(nullptr, Qt::Popup);
    EXPECT_FALSE(Gallery::DesktopFrames(popup));
    EXPECT_EQ(Gallery::FrameFaults(popup), QStringList());
}

TEST(Pictures, OneColourAllOverIsBlank)
{
    QImage image(20, 10, QImage::Format_ARGB32);
    image.fill(Qt::white);
    EXPECT_TRUE(Gallery::IsBlank(image));
    // The last pixel of the 20 by 10 image, so a scan that stopped a row or column early would
    // still call it blank.
    image.setPixel(19, 9, qRgb(0, 0, 0));
    EXPECT_FALSE(Gallery::IsBlank(image));
    // A null image has no pixels at all and counts as blank.
    EXPECT_TRUE(Gallery::IsBlank(QImage()));
}

TEST(Pictures, TheCaptionIsDrawnAboveTheWindow)
{
    QWidget window;
    window.setWindowTitle(QStringLiteral("Lookup Alias"));
    window.resize(200, 100);
    window.show();
    const QImage picture = Gallery::PictureWithTitle(window);
    // QImage comparison also requires equal formats, so the grab is converted before it is
    // compared with the picture.
    const QImage grab = window.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(picture.width(), grab.width());
    // The picture is as wide as the grab and taller by the caption bar: 124 rows against 100 would
    // mean a bar of 24. Below the bar it must match the grab pixel for pixel.
    const int bar = picture.height() - grab.height();
    EXPECT_GT(bar, 10);
    EXPECT_EQ(picture.copy(0, bar, grab.width(), grab.height()), grab);
    EXPECT_FALSE(Gallery::IsBlank(picture.copy(0, 0, picture.width(), bar))) << "the caption is drawn";
}

// Tab walks the enabled, shown widgets in the window's focus chain; a field is named by its
// label, and the focused widget is marked.
TEST(TabOrder, ListsTheWidgetsTabReachesWithTheirCaptions)
{
    QWidget window;
    auto *layout = new QHBoxLayout(&window);
    auto *label = new QLabel(QStringLiteral("&Alias"));
    auto *alias = new QLineEdit;
    alias->setObjectName(QStringLiteral("txtAlias"));
    label->setBuddy(alias);
    // The box holds text, yet its expected entry ends after the class name: a password's content
    // must not appear in the list.
    auto *password = new QLineEdit(QStringLiteral("secret"));
    password->setObjectName(QStringLiteral("txtPassword"));
    password->setEchoMode(QLineEdit::Password);
    auto *disabled = new QPushButton(QStringLiteral("&Delete"));
    disabled->setEnabled(false);
    auto *ok = new QPushButton(QStringLiteral("&OK"));
    ok->setObjectName(QStringLiteral("cmdOK"));
    // The casts give the list one element type. Adding to the layout also makes the window the
    // parent of these widgets, and that order sets the default Tab order.
    for (QWidget *widget : {static_cast<QWidget *>(label), static_cast<QWidget *>(alias),
                            static_cast<QWidget *>(password), static_cast<QWidget *>(disabled),
                            static_cast<QWidget *>(ok)})
        layout->addWidget(widget);
    window.show();
    alias->setFocus();
    // The label and the disabled button are missing because Tab does not stop on them. Mnemonic
    // ampersands are dropped, so "&OK" is listed as "OK", and unfocused entries start with two
    // spaces to line up with the "* " mark.
    EXPECT_EQ(Gallery::TabOrder(window), (QStringList{QStringLiteral("* txtAlias (QLineEdit) \"Alias\""),
                                                      QStringLiteral("  txtPassword (QLineEdit)"),
                                                      QStringLiteral("  cmdOK (QPushButton) \"OK\"")}));
}
