/*
 * Runs one row of the report parameter panel and converts between its inputs and the text a report
 * receives. The constructor builds all six inputs once; the stored control kind then decides which
 * one is shown, read and filled. SetControl drives the rest: it empties and hides the inputs,
 * shows the matching one, lays the row out and, for product XQB, fills lists from the name, query
 * and report key held at that moment, so those three have to be set before it. Sizes are kept in
 * twips and become pixels in place().
 */
#include "reporting/rptParameter.h"

#include "app/screenkit/RecordScreen.h"
#include "business/reference/CSeason.h"
#include "common/Clock.h"
#include "common/CorbaltError.h"
#include "common/PromptService.h"
#include "common/widgets/Twips.h"
#include "reports/ReportDataHelpers.h"

#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>

#include <algorithm>
#include <cmath>

namespace Corbalt::Reporting {

namespace {

const QString kTextBox = QStringLiteral("TextBox");
const QString kComboBox = QStringLiteral("ComboBox");
const QString kDatePicker = QStringLiteral("DatePicker");
const QString kLookUp = QStringLiteral("LookUp");
const QString kMultiValue = QStringLiteral("MultiValue");
const QString kDateRange = QStringLiteral("DateRange");
const QString kGrey = QStringLiteral("background-color: #E0E0E0;");

// The option lists the catalogue's query fills, from the maker's database.
bool IsOptionName(const QString &upperName)
{
    // The entries are upper case because the caller passes the name through toUpper(); an entry
    // with lower-case letters would not match.
    static const QStringList names = {QStringLiteral("GROUP BY"),          QStringLiteral("GROUP ACTIVITY BY"),
                                      QStringLiteral("SUMMARIZE BY"),      QStringLiteral("DISPLAY ACTIVITY BY"),
                                      QStringLiteral("PERIOD"),            QStringLiteral("ACTIVE GAMES ONLY"),
                                      QStringLiteral("DISPLAY VIG")};
    return names.contains(upperName);
}

QLineEdit *greyBox(const QString &name, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    // The box is a backdrop only: disabled and without focus, it takes no typing and the Tab key
    // passes it.
    box->setEnabled(false);
    box->setFocusPolicy(Qt::NoFocus);
    box->setStyleSheet(QStringLiteral("QLineEdit { background-color: #E0E0E0; border: 1px solid #A0A0A0; }"));
    return box;
}

} // namespace

rptParameter::rptParameter(ParameterSources sources, QWidget *parent)
    : QWidget(parent)
    , m_sources(std::move(sources))
{
    setObjectName(QStringLiteral("rptParameter"));
    setProperty("Tag", QStringLiteral("Parameter"));
    // The two grey boxes are made first because Qt stacks later siblings above earlier ones; made
    // after the label and inputs they would cover them.
    m_txtParameterBox = greyBox(QStringLiteral("txtParameterBox"), this);
    m_txtValueBox = greyBox(QStringLiteral("txtValueBox"), this);
    m_lblParameter = new QLabel(this);
    m_lblParameter->setObjectName(QStringLiteral("lblParameter"));
    m_lblParameter->setAutoFillBackground(true);
    m_lblParameter->setStyleSheet(QStringLiteral("QLabel { ") + kGrey + QStringLiteral(" }"));
    // A QLabel has no click signal, so the row watches the label's events and eventFilter turns a
    // mouse release into lblParameter_Click.
    m_lblParameter->installEventFilter(this);

    m_txtValue = new QLineEdit(this);
    m_txtValue->setObjectName(QStringLiteral("txtValue"));
    m_cboValue = new QComboBox(this);
    m_cboValue->setObjectName(QStringLiteral("cboValue"));
    m_cboValue->setEditable(false);
    m_dpValue = new Controls::DatePicker(this);
    m_dpValue->setObjectName(QStringLiteral("dpValue"));
    m_luValue = new Controls::Lookup(this);
    m_luValue->setObjectName(QStringLiteral("luValue"));
    // This reads the member, not the constructor's argument, which was moved from in the
    // initialiser list.
    m_mltValue = new RptMultiValue(m_sources, this);
    m_dpDateRange = new RptDateRange(this);
    // A fresh row shows its name area but no input, and keeps the design height of 465 until
    // SetControl is given a known kind.
    reset();
    place();
}

QWidget *rptParameter::Input() const
{
    if (m_control == kTextBox)
        return m_txtValue;
    if (m_control == kComboBox)
        return m_cboValue;
    if (m_control == kDatePicker)
        return m_dpValue;
    if (m_control == kLookUp)
        return m_luValue;
    if (m_control == kMultiValue)
        return m_mltValue;
    if (m_control == kDateRange)
        return m_dpDateRange;
    return nullptr;
}

void rptParameter::reset()
{
    m_txtValue->clear();
    m_cboValue->clear();
    m_dpValue->SetValue(0);
    m_dpValue->SetText(QString());
    // With both sides empty, a DateRange row reads as a lone comma, not as an empty text.
    m_dpDateRange->SetStartDate(QString());
    m_dpDateRange->SetEndDate(QString());
    for (QWidget *input : std::initializer_list<QWidget *>{m_txtValue, m_cboValue, m_dpValue, m_dpDateRange, m_luValue, m_mltValue})
        input->hide();
    m_standardHeight = kStandardHeight;
    m_multiValueHeight = kMultiValueHeight;
}

void rptParameter::place()
{
    const auto px = [this](int x) { return Widgets::TwipsToPixelsX(x, this); };
    const auto py = [this](int y) { return Widgets::TwipsToPixelsY(y, this); };
    // The row is sized first because the combo box limit below reads width().
    setFixedSize(px(m_widthTwips), py(m_heightTwips));
    m_txtParameterBox->setGeometry(0, 0, px(kNameColumnTwips), py(m_heightTwips));
    m_txtValueBox->setGeometry(px(kNameColumnTwips), 0, std::max(0, px(m_widthTwips) - px(kNameColumnTwips)), py(m_heightTwips));
    // The design's one-line inputs, never lower than the program's font needs.
    const int left = px(1980);
    const int top = py(60);
    const auto oneLine = [&](QWidget *input, int widthTwips) {
        input->setGeometry(left, top, px(widthTwips), std::max(py(315), input->sizeHint().height()));
    };
    oneLine(m_txtValue, 2535);
    oneLine(m_cboValue, 2535);
    // A list as wide as its longest entry ("2026 NCAA Football"), within the parameter's row.
    m_cboValue->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The list may grow from its 2535 twips up to the row's right margin: a 6825 wide row leaves
    // 6825 - 1980 - 60 = 4785. In a 1860 wide row that sum is negative, so the inner max lifts the
    // upper bound to the current width; std::clamp is undefined when its upper bound lies below
    // its lower one.
    m_cboValue->resize(std::clamp(m_cboValue->sizeHint().width(), m_cboValue->width(),
                                  std::max(m_cboValue->width(), width() - left - px(60))),
                       m_cboValue->height());
    oneLine(m_luValue, 2535);
    oneLine(m_dpValue, 1395);
    m_dpValue->resize(std::max(m_dpValue->width(), DateBoxWidth(*m_dpValue)), m_dpValue->height());
    // The range and the picker are only moved; their sizes are left as they are.
    m_dpDateRange->move(left, top);
    m_mltValue->move(left, top);
    sizeLabel();
}

void rptParameter::sizeLabel()
{
    // Measured with the row's font, not the label's, which may already be bold. The width
    // therefore comes out the same whether the name or the required mark is set first.
    const QFontMetrics normal(font());
    const int textWidth = normal.horizontalAdvance(m_parameterName);
    int width = textWidth;
    if (m_required) {
        // Room for the bold face; never less than the bold text itself.
        QFont bold = font();
        bold.setBold(true);
        // A name 101 pixels wide gets ceil(131.3) = 132 pixels, or the bold text's own width where
        // that is larger.
        width = std::max(static_cast<int>(std::ceil(1.3 * textWidth)), QFontMetrics(bold).horizontalAdvance(m_parameterName));
    }
    // In twips, a text 195 high gives (435 - 195) / 2 = 120, the design's top. A text 315 high
    // moves up to 60, and one taller than 435 stays at 0. The standard height is used for
    // multi-value rows too, so their name stays level with the first line.
    const int height = std::max(Widgets::TwipsToPixelsY(195, this), normal.height());
    // Centred in a standard row when the font is taller than the design's.
    const int top = std::min(Widgets::TwipsToPixelsY(120, this),
                             std::max(0, (Widgets::TwipsToPixelsY(kStandardHeight, this) - height) / 2));
    m_lblParameter->setGeometry(Widgets::TwipsToPixelsX(60, this), top, width, height);
}

// Only the label changes here; a list chosen by name is filled in SetControl.
void rptParameter::SetParameterName(const QString &sParameterName)
{
    m_parameterName = sParameterName;
    m_lblParameter->setText(sParameterName);
    sizeLabel();
}

void rptParameter::SetRequired(bool required)
{
    m_required = required;
    QFont font = m_lblParameter->font();
    font.setBold(required);
    m_lblParameter->setFont(font);
    sizeLabel();
}

void rptParameter::SetPrompt(const QString &sPrompt)
{
    m_prompt = sPrompt;
    // The question-mark cursor shows that a click on the name has something to explain.
    m_lblParameter->setCursor(sPrompt.isEmpty() ? Qt::ArrowCursor : Qt::WhatsThisCursor);
}

// The type is passed on to the picker only while the kind is already MultiValue, so for such a row
// this call has to follow SetControl. Value() reads m_dataType directly for a combo box, where the
// order does not matter.
void rptParameter::SetDataType(const QString &sDataType)
{
    m_dataType = sDataType;
    if (m_control == kMultiValue)
        m_mltValue->SetDataType(sDataType);
}

void rptParameter::SetWidthTwips(int twips)
{
    m_widthTwips = std::max(twips, static_cast<int>(kNameColumnTwips));
    place();
}

void rptParameter::SetControl(const QString &sControl)
{
    m_control = sControl;
    reset();
    // An unknown kind, including one in another letter case, shows no input and keeps the previous
    // height: "combobox" after "MultiValue" leaves the row at 1755.
    if (QWidget *input = Input()) {
        input->show();
        m_heightTwips = m_control == kMultiValue ? m_multiValueHeight : m_standardHeight;
        place();
    }
    if (m_sources.IsXQB())
        fillBuiltInList();
}

// Names are compared without regard to case, control kinds exactly. The option lists read the
// maker's connection; seasons, players, wager results and bet types read the product's. A name
// outside these branches fills nothing.
void rptParameter::fillBuiltInList()
{
    const QString name = m_parameterName.toUpper();
    if (IsOptionName(name)) {
        if (m_control == kComboBox) {
            if (!m_sourceSQL.trimmed().isEmpty())
                FillList(*m_cboValue, WithReportID(m_sourceSQL, m_reportID), m_sources.maker);
            // Qt selects the first entry added to an empty combo box. Clearing that makes Value()
            // empty until the user chooses.
            m_cboValue->setCurrentIndex(-1);
        } else if (m_control == kMultiValue) {
            m_mltValue->SetActiveConnection(m_sources.maker);
            m_mltValue->SetSourceSQL(WithReportID(m_sourceSQL, m_reportID));
            m_mltValue->SetParameterName(m_parameterName);
        }
    } else if (name == QLatin1String("YEAR")) {
        // The entries carry no key: a "Long" row reads 0.
        for (int year = Clock::Now().date().year(); year >= kFirstYear; --year)
            m_cboValue->addItem(QString::number(year), 0);
        // In 2026 the list runs from 2026 down to 2005, 22 entries with the current year chosen. A
        // clock set before 2005 leaves it empty, hence the count check.
        m_cboValue->setCurrentIndex(m_cboValue->count() > 0 ? 0 : -1);
    } else if (name == QLatin1String("SEASON")) {
        if (m_control == kComboBox) {
            CSeason season;
            season.SetActiveConnection(m_sources.product);
            ScreenKit::ComboListBox box(*m_cboValue);
            season.GetSeasons(0, &box, true, false, false, false, true);
            // The blank entry lets the user take a choice back. As a "Long" it reads "0", while no
            // selection at all reads as an empty text.
            m_cboValue->insertItem(0, QString(), 0);
            m_cboValue->setCurrentIndex(-1);
        } else if (m_control == kMultiValue) {
            m_mltValue->SetActiveConnection(m_sources.product);
            m_mltValue->SetParameterName(m_parameterName);
        }
    } else if (name == QLatin1String("PLAYER ALIAS")) {
        if (m_control == kLookUp) {
            m_luValue->SetActiveConnection(m_sources.product);
            m_luValue->SetDataField(QStringLiteral("PlayerID"));
            m_luValue->SetLookupField(QStringLiteral("Alias"));
            m_luValue->SetLookupIDField(QStringLiteral("PlayerID"));
            m_luValue->SetLookupTable(QStringLiteral("Player"));
            m_luValue->SetLookupResultListFields(kPlayerResultList);
            // Key 0 stands for no player, and Value() then returns "0".
            m_luValue->SetValue(0);
            m_luValue->SetText(QString());
        } else if (m_control == kMultiValue) {
            m_mltValue->SetActiveConnection(m_sources.product);
            m_mltValue->SetParameterName(m_parameterName);
        }
    } else if (name == QLatin1String("WAGER RESULT") || name == QLatin1String("BET TYPE")) {
        if (m_control == kMultiValue) {
            m_mltValue->SetActiveConnection(m_sources.product);
            m_mltValue->SetSourceSQL(m_sourceSQL);
            m_mltValue->SetParameterName(m_parameterName);
        }
    }
    // Laid out again because the combo box's size hint has changed with its new entries.
    place();
}

void rptParameter::FillList(QComboBox &list, const QString &sql, const Platform::Connection &connection)
{
    ScreenKit::ComboListBox box(list);
    FillOptionList(box, sql, connection);
}

// TextBox and DatePicker rows return an empty text whatever they show, as does a combo box whose
// data type is not exactly "String" or "Long".
QString rptParameter::Value() const
{
    if (m_control == kLookUp)
        return QString::number(std::max(0, m_luValue->Value()));
    if (m_control == kMultiValue)
        return m_mltValue->Value();
    if (m_control == kDateRange)
        return m_dpDateRange->StartDate() + QLatin1Char(',') + m_dpDateRange->EndDate();
    if (m_control == kComboBox) {
        const int chosen = m_cboValue->currentIndex();
        if (m_dataType == QLatin1String("String"))
            return chosen < 0 ? QString() : m_cboValue->currentText();
        if (m_dataType == QLatin1String("Long"))
            return chosen < 0 ? QString() : QString::number(m_cboValue->itemData(chosen).toInt());
    }
    return {};
}

// Only DateRange and ComboBox inputs take the value; with the other kinds no input changes.
void rptParameter::SetValue(const QString &sValue)
{
    m_value = sValue;
    if (!sValue.isEmpty()) {
        if (m_control == kDateRange) {
            Reports::DateRangeSides sides;
            try {
                // The split comes before either setter, so a text without a comma raises here and
                // cannot leave one date changed and the other not.
                sides = Reports::SplitDateRange(sValue);
            } catch (const CorbaltError &) {
                return; // both dates keep what they showed
            }
            m_dpDateRange->SetStartDate(sides.start.value_or(QString()));
            m_dpDateRange->SetEndDate(sides.end.value_or(QString()));
        } else if (m_control == kComboBox) {
            // The match is on the entry's text, not its key. An unmatched text keeps the present
            // choice: with "No" chosen, "Maybe" leaves "No".
            const int found = m_cboValue->findText(sValue, Qt::MatchExactly | Qt::MatchCaseSensitive);
            if (found >= 0)
                m_cboValue->setCurrentIndex(found);
        }
    } else if (m_control == kDateRange) {
        // An empty value clears a range but does not touch a combo box's choice.
        m_dpDateRange->SetStartDate(QString());
        m_dpDateRange->SetEndDate(QString());
    }
}

void rptParameter::lblParameter_Click()
{
    if (m_prompt.isEmpty())
        return;
    QString text = m_prompt;
    text.replace(QStringLiteral("{crlf}"), QStringLiteral("\n"));
    Prompts().Show(text, MsgBox::Question | MsgBox::OKOnly, m_parameterName);
}

bool rptParameter::eventFilter(QObject *watched, QEvent *event)
{
    // A release of any mouse button counts as a click, and returning true keeps the event from the
    // label itself.
    if (watched == m_lblParameter && event->type() == QEvent::MouseButtonRelease) {
        lblParameter_Click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace Corbalt::Reporting
