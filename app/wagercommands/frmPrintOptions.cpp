/*
 * Offers up to five print choices as radio buttons and reports the chosen number in Selected. All
 * five buttons are created at once, and PositionControls later shows those whose caption is not
 * empty and fits the frame and window to them. It therefore has to run after the captions are set.
 * OK stores the checked button's number, while every cancelling path goes through reject and
 * leaves 0.
 */
#include "app/wagercommands/frmPrintOptions.h"

#include "app/screenkit/WindowSize.h"
#include "app/wagercommands/DialogButtons.h"
#include "common/widgets/Twips.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

#include <cmath>

namespace Corbalt::WagerCommands {

namespace {

// The least widths (twips) of an option, beside the caption: its round button and margins.
constexpr int kLeastOption = 2000;
// Added to a caption's text width to get the width of its whole option.
constexpr int kButtonRoom = 500;
// The distance in twips from one option to the next: a button height of 255 plus the 105 the
// constructor sets as layout spacing.
constexpr int kOptionPitch = 360;

} // namespace

frmPrintOptions::frmPrintOptions(QWidget *parent)
    : QDialog(parent)
    , m_fraOptions(new QGroupBox(QStringLiteral("Print Options"), this))
    , m_cmdOK(new QPushButton(QStringLiteral("&OK"), this))
    , m_cmdCancel(new QPushButton(QStringLiteral("&Cancel"), this))
{
    setObjectName(QStringLiteral("frmPrintOptions"));
    setWindowTitle(QStringLiteral("Print Options"));
    setModal(true);
    m_fraOptions->setObjectName(QStringLiteral("fraOptions"));
    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cmdOK->setDefault(true);

    auto *options = new QVBoxLayout(m_fraOptions);
    options->setSpacing(Widgets::TwipsToPixelsY(kOptionPitch - 255, this));
    for (int i = 1; i <= kOptions; ++i) {
        auto *option = new QRadioButton(m_fraOptions);
        option->setObjectName(QStringLiteral("optOption%1").arg(i));
        option->setMinimumHeight(Widgets::TwipsToPixelsY(255, this));
        // Only the first option shows until PositionControls decides by caption.
        option->setVisible(i == 1);
        options->addWidget(option);
        m_optOption << option;
    }
    // Radio buttons with the same parent exclude each other, so checking one here means there is a
    // choice from the start.
    m_optOption.first()->setChecked(true);
    options->addStretch();

    QHBoxLayout *buttons = CentredButtons({m_cmdOK, m_cmdCancel});
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_fraOptions);
    layout->addLayout(buttons);

    // The choices first, then the buttons.
    for (int i = 1; i < kOptions; ++i)
        setTabOrder(m_optOption.at(i - 1), m_optOption.at(i));
    setTabOrder(m_optOption.last(), m_cmdOK);
    setTabOrder(m_cmdOK, m_cmdCancel);
    m_optOption.first()->setFocus();

    connect(m_cmdOK, &QPushButton::clicked, this, &frmPrintOptions::cmdOK_Click);
    connect(m_cmdCancel, &QPushButton::clicked, this, &frmPrintOptions::reject);
}

QRadioButton *frmPrintOptions::optOption(int index) const
{
    // Callers count from 1 and the list from 0, so option 5 is element 4.
    return index >= 1 && index <= kOptions ? m_optOption.at(index - 1) : nullptr;
}

void frmPrintOptions::SetOptionCaption(int index, const QString &caption)
{
    if (QRadioButton *option = optOption(index))
        option->setText(caption);
}

// Works in twips and converts to pixels only when it sets a size. For three captions, the widest
// 2400 twips, widest is 2900, each option 2880, the frame 3100 wide and the window 3300.
void frmPrintOptions::PositionControls()
{
    int widest = kLeastOption;
    int shown = 0;
    for (QRadioButton *option : std::as_const(m_optOption)) {
        if (option->text().isEmpty()) {
            option->hide();
            continue;
        }
        option->show();
        ++shown;
        // Font metrics give pixels, so the caption is converted to twips before it is compared
        // with the twip constants.
        const int caption = static_cast<int>(std::lround(
            Widgets::PixelsToTwipsX(QFontMetrics(option->font()).horizontalAdvance(option->text()), this)));
        widest = std::max(widest, caption + kButtonRoom);
    }
    m_optionWidth = widest - 20;
    for (QRadioButton *option : std::as_const(m_optOption)) {
        if (!option->text().isEmpty())
            option->setMinimumWidth(Widgets::TwipsToPixelsX(m_optionWidth, this));
    }
    const int frameWidth = widest + 200;
    // Three options give 3 * 360 + 255 + 120 = 1455 for the frame, and the window adds 975 to
    // reach 2430. Hidden options take no room.
    const int frameHeight = shown * kOptionPitch + 255 + 120;
    m_fraOptions->setMinimumSize(Widgets::TwipsToPixelsX(frameWidth, this), Widgets::TwipsToPixelsY(frameHeight, this));
    const int windowHeight = frameHeight + 100 + 375 + 500;
    ScreenKit::SizeFromLayout(*this, QSize(frameWidth + 200, windowHeight));
    // Centred across the screen, a little above its middle.
    if (const QScreen *screen = this->screen()) {
        // The available area leaves out space the desktop keeps for itself, such as a taskbar. The
        // window is sized before this, because its width and height enter the sum. Taking off 1000
        // twips before halving raises it by 500.
        const QRect area = screen->availableGeometry();
        move(area.left() + (area.width() - width()) / 2,
             area.top() + (area.height() - height() - Widgets::TwipsToPixelsY(1000, this)) / 2);
    }
}

void frmPrintOptions::cmdOK_Click()
{
    Selected = 0;
    for (int i = 1; i <= kOptions; ++i) {
        // At most one button is checked, so the first hit ends the search; without a hit Selected
        // stays 0.
        if (optOption(i)->isChecked()) {
            Selected = static_cast<qint16>(i);
            break;
        }
    }
    accept();
}

// The Cancel button is connected here too, so a choice left by an earlier OK is cleared however
// the user backs out.
void frmPrintOptions::reject()
{
    Selected = 0;
    QDialog::reject();
}

} // namespace Corbalt::WagerCommands
