// The windows and controls of controls/ and platform/grid: the lookup's search window (plain and
// with every column a criterion), the date picker's calendar, and each control in a window of
// its own: the data grid, the lookup and date boxes, the scroll bar with buttons, the hyperlink
// label and list.

#include "testing/gallery/Gallery.h"

#include "app/screenkit/Icons.h"
#include "app/screenkit/QtPromptService.h"
#include "common/PromptService.h"
#include "controls/datepicker/DatePicker.h"
#include "controls/datepicker/frmDate.h"
#include "controls/hyperlink/HyperlinkLabel.h"
#include "controls/hyperlink/HyperlinkListBox.h"
#include "controls/lookup/Lookup.h"
#include "controls/lookup/frmLookup.h"
#include "controls/winscroll/WinScroll.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridLayout.h"
#include "platform/recordset/Recordset.h"
#include "testing/SmallBook.h"

#include <QLabel>
#include <QMessageBox>
#include <QLineEdit>
#include <QVBoxLayout>

#include <stdexcept>

namespace Corbalt::Gallery {

namespace {

// The search window of a player box, as the box opens it; with `full` every column of the list
// is a criterion. A search for "A" has run.
Window searchWindow(Demo &demo, bool full)
{
    auto host = std::make_unique<QWidget>();
    auto *box = new Controls::Lookup(host.get());
    box->SetActiveConnection(demo.connection());
    box->SetLookupTable(QStringLiteral("Player"));
    box->SetLookupField(QStringLiteral("Alias"));
    box->SetLookupIDField(QStringLiteral("PlayerID"));
    box->SetLookupResultListFields(QStringLiteral("Alias,FirstName AS [First Name],LastName As [Last Name]"));
    box->SetFilterBar(true);
    box->SetFullLookup(full);
    auto *window = new Controls::frmLookup(box);
    window->txtField(0)->setText(QStringLiteral("A"));
    window->RunSearch();
    return Window(std::move(host), window);
}

} // namespace

std::unique_ptr<QWidget> ControlWindow(const QString &title, QWidget *control, const QSize &size)
{
    auto window = std::make_unique<QWidget>();
    window->setObjectName(title);
    window->setWindowTitle(title);
    auto *layout = new QVBoxLayout(window.get());
    layout->addWidget(control);
    window->resize(size);
    return window;
}

namespace {

// Keeps one question for its picture, answered No; the others go to the gallery's own answerer.
class KeptQuestion final : public PromptService
{
public:
    explicit KeptQuestion(const QString &title) : m_title(title), m_before(InstalledPromptService()) { SetPromptService(this); }
    ~KeptQuestion() override { SetPromptService(m_before); }
    KeptQuestion(const KeptQuestion &) = delete;
    KeptQuestion &operator=(const KeptQuestion &) = delete;

    int Show(const QString &text, int style, const QString &title) override
    {
        if (title == m_title && !asked) {
            asked = true;
            this->text = text;
            this->style = style;
            return MsgBox::No;
        }
        return m_before->Show(text, style, title);
    }

    bool asked = false;
    QString text;
    int style = 0;

private:
    QString m_title;
    PromptService *m_before; // not owned
};

} // namespace

std::unique_ptr<QWidget> AskedQuestion(const QString &title, const std::function<void()> &step)
{
    KeptQuestion kept(title);
    step();
    if (!kept.asked)
        throw std::runtime_error("the question \"" + title.toStdString() + "\" was not asked");
    std::unique_ptr<QMessageBox> box = ScreenKit::PromptBox(kept.text, kept.style, title, nullptr);
    box->setObjectName(title);
    return box;
}

void OpenQuestion(QWidget &box)
{
    static_cast<QDialog &>(box).exec();
}

void AddControlEntries(Table &table)
{
    table.Add(QStringLiteral("frmLookup"), [](Demo &demo) { return searchWindow(demo, false); });
    table.Add(QStringLiteral("frmLookup-FullLookup"), [](Demo &demo) { return searchWindow(demo, true); });
    // The calendar of a date box holding the book's day, as the box's button opens it.
    table.Add(QStringLiteral("frmDate"), [](Demo &demo) {
        auto host = std::make_unique<QWidget>();
        auto *picker = new Controls::DatePicker(host.get());
        picker->SetValue(demo.book().Day());
        auto *calendar = new Controls::frmDate(picker);
        return Window(std::move(host), calendar);
    });
    // The players with a column layout: captions, widths, money and flag columns, inactive
    // players in grey.
    table.Add(QStringLiteral("DataGrid"), [](Demo &demo) {
        auto *grid = new Platform::DataGrid;
        grid->setObjectName(QStringLiteral("grdPlayers"));
        Platform::Recordset players;
        players.Open(QStringLiteral("SELECT PlayerID, Alias, FirstName, LastName, CreditLimit, Active FROM Player "
                                    "ORDER BY Alias"),
                     demo.connection());
        grid->SetRecordset(players);
        Platform::GridLayout layout;
        const auto column = [&layout](const char *field, const char *caption, int twips) -> Platform::GridColumn & {
            Platform::GridColumn c;
            c.field = QString::fromLatin1(field);
            c.caption = QString::fromLatin1(caption);
            c.widthTwips = twips;
            layout.columns.append(c);
            return layout.columns.last();
        };
        column("PlayerID", "", 0).hidden = true;
        column("Alias", "Alias", 1000);
        column("FirstName", "First Name", 1300);
        column("LastName", "Last Name", 1300);
        Platform::GridColumn &credit = column("CreditLimit", "Credit Limit", 1300);
        credit.format = QStringLiteral("#,##0.00");
        credit.alignment = Qt::AlignRight | Qt::AlignVCenter;
        column("Active", "Active", 700).editor = Platform::GridEditor::Check;
        layout.rowColours = [](const Platform::GridRow &row) {
            return row.Value(QStringLiteral("Active")).toInt() == 1 ? Platform::GridRowColours{}
                                                                    : Platform::GridRowColours{Qt::gray, QColor()};
        };
        grid->SetLayout(layout);
        grid->SetFilterBarVisible(true);
        return ControlWindow(QStringLiteral("DataGrid"), grid, QSize(520, 200));
    });
    // The two boxes of the record screens: a player chosen by alias, and a date.
    table.Add(QStringLiteral("Lookup"), [](Demo &demo) {
        auto *box = new Controls::Lookup;
        box->setObjectName(QStringLiteral("luPlayer"));
        box->SetActiveConnection(demo.connection());
        box->SetLookupTable(QStringLiteral("Player"));
        box->SetLookupField(QStringLiteral("Alias"));
        box->SetLookupIDField(QStringLiteral("PlayerID"));
        box->SetValue(demo.ann);
        return ControlWindow(QStringLiteral("Lookup"), box, QSize(220, 60));
    });
    table.Add(QStringLiteral("DatePicker"), [](Demo &demo) {
        auto *picker = new Controls::DatePicker;
        picker->setObjectName(QStringLiteral("dpGameDate"));
        picker->SetValue(demo.book().Day());
        return ControlWindow(QStringLiteral("DatePicker"), picker, QSize(220, 60));
    });
    // A vertical bar docked in its container, with buttons to the first and last rows.
    table.Add(QStringLiteral("WinScroll"), [](Demo &) {
        auto window = std::make_unique<QWidget>();
        window->setObjectName(QStringLiteral("WinScroll"));
        window->setWindowTitle(QStringLiteral("WinScroll"));
        window->resize(240, 260);
        auto *scroll = new Controls::WinScroll(window.get(), Controls::esbcVertical);
        scroll->setObjectName(QStringLiteral("wsVertical"));
        scroll->SetImageList({ScreenKit::Icon(QStringLiteral("undo")), ScreenKit::Icon(QStringLiteral("new"))});
        scroll->AddButton(QStringLiteral("First"), QStringLiteral("First row"), 0, -1,
                          Controls::esbcButtonPositionLeftTop);
        scroll->AddButton(QStringLiteral("Last"), QStringLiteral("Last row"), 1, -1,
                          Controls::esbcButtonPositionRightBottom);
        scroll->SetValue(64);
        return window;
    });
    table.Add(QStringLiteral("HyperlinkLabel"), [](Demo &) {
        auto *link = new Controls::HyperlinkLabel;
        link->setObjectName(QStringLiteral("hlInternet"));
        link->SetCaption(QStringLiteral("www.example.com"));
        link->SetHyperlink(QStringLiteral("https://www.example.com"));
        return ControlWindow(QStringLiteral("HyperlinkLabel"), link, QSize(220, 60));
    });
    table.Add(QStringLiteral("HyperlinkListBox"), [](Demo &) {
        auto *links = new Controls::HyperlinkListBox;
        links->setObjectName(QStringLiteral("hlLinks"));
        links->AddItem(QStringLiteral("Scores"), QStringLiteral("https://www.example.com/scores"));
        links->AddItem(QStringLiteral("Schedules"), QStringLiteral("https://www.example.com/schedules"));
        links->AddItem(QStringLiteral("Injury Report"), QStringLiteral("https://www.example.com/injuries"));
        return ControlWindow(QStringLiteral("HyperlinkListBox"), links, QSize(220, 120));
    });
}

} // namespace Corbalt::Gallery
