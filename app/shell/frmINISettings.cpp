/*
 * Shows the shared settings in a modal dialog and carries them between the screen and CAppConfig
 * as text. The constructor builds the controls first, then calls LoadDefaults to fill them, and
 * sizes the window last. LoadDefaults also keeps a read mark, which cmdOK_Click hands to a fresh
 * CAppConfig before saving, so a load has to come before a save. Each setting is tied by its key
 * string in both methods, and a new one needs a line in each as well as a control. Errors from
 * either direction end in a message here and do not reach the caller.
 */
#include "app/shell/frmINISettings.h"

#include "app/screenkit/MessageTexts.h"
#include "app/screenkit/WindowSize.h"
#include "business/datacore/CAppConfig.h"
#include "common/Conversion.h"
#include "common/PromptService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace Corbalt::Shell {

using ScreenKit::kCrLf;

namespace {

// Compared with the book's code after trimming and upper-casing, so this text has to stay in
// capitals: a stored "kt " matches it.
const QString kAutoInactivateBook = QStringLiteral("KT");

// Builds a box for a whole number without a sign. The pattern also accepts no digits at all, so an
// emptied box is valid and gives an empty string on save. The length is the one upper limit: 3
// allows up to 999, 1 allows up to 9.
QLineEdit *settingNumber(const QString &name, int maxLength, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMaxLength(maxLength);
    // Digits only, typed or pasted.
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), box));
    // Measured from four zeros in the box's own font, so the number boxes get equal widths
    // whatever their maxLength.
    box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 16);
    return box;
}

QCheckBox *settingCheck(const QString &name, QWidget *parent)
{
    auto *box = new QCheckBox(parent);
    box->setObjectName(name);
    return box;
}

// Ties the caption to the control it describes when buddy is given. Captions that merely follow a
// box, such as "seconds" or "day(s)", pass none.
QLabel *settingLabel(const QString &text, QWidget *parent, QWidget *buddy = nullptr)
{
    auto *caption = new QLabel(text, parent);
    if (buddy)
        caption->setBuddy(buddy);
    return caption;
}

// Ticks the box for any value whose whole part is not zero, so 2 shows as ticked just as 1 does.
// The cast drops a fraction before the comparison.
void showCheck(QCheckBox *box, const QString &value)
{
    box->setChecked(static_cast<int>(Conv::Val(value)) != 0);
}

// The way back from showCheck, with two possible results. A stored 2 is therefore shown as ticked
// and written as "1" on the next save.
QString checkText(const QCheckBox *box)
{
    return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
}

// Puts a blank line between the lead-in and the error's own description. It serves raised errors;
// a save that reports failure by returning false has its own message in cmdOK_Click.
void showSettingsError(const QString &leadIn, const CorbaltError &e)
{
    Prompts().Show(leadIn + kCrLf + kCrLf + e.Description(), MsgBox::Critical, ErrorTitle(e));
}

} // namespace

frmINISettings::frmINISettings(const Platform::Connection &connection, QWidget *parent)
    : QDialog(parent)
    , m_connection(connection)
{
    setObjectName(QStringLiteral("frmINISettings"));
    setWindowTitle(QStringLiteral("Advanced Settings"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);

    // Picks && Wagers: the wager entry screen's switches.
    auto *fraPicks = new QGroupBox(QStringLiteral("Picks && Wagers"), this);
    fraPicks->setObjectName(QStringLiteral("fraPicks"));
    auto *picks = new QGridLayout(fraPicks);
    chkAutoCopyOnLoad = settingCheck(QStringLiteral("chkAutoCopyOnLoad"), fraPicks);
    chkCopyPicks = settingCheck(QStringLiteral("chkCopyPicks"), fraPicks);
    chkPlayerAutoComplete = settingCheck(QStringLiteral("chkPlayerAutoComplete"), fraPicks);
    chkOnlyTodaysGames = settingCheck(QStringLiteral("chkOnlyTodaysGames"), fraPicks);
    chkCombineMultiStraight = settingCheck(QStringLiteral("chkCombineMultiStraight"), fraPicks);
    // Pairs each caption with its box in the order they appear on screen. The tab order further
    // down is a separate list, so a change of order here has to be repeated there.
    const std::pair<QString, QCheckBox *> checks[] = {
        {QStringLiteral("Enable Auto-Copy When Entering Screen:"), chkAutoCopyOnLoad},
        {QStringLiteral("Ask To Copy Picks When Auto-Copy Is Enabled:"), chkCopyPicks},
        {QStringLiteral("Auto-Complete Player Alias:"), chkPlayerAutoComplete},
        {QStringLiteral("Only Show Current Days Games When Season Is Multi Straight Wagers or Todays Games:"),
         chkOnlyTodaysGames},
        {QStringLiteral("Ask To Combine Multi Straight Wagers On Save:"), chkCombineMultiStraight},
    };
    // Outlives the loop on purpose: the five switches take rows 0 to 4, and the days row then uses
    // the 5 left in it.
    int row = 0;
    for (const auto &[text, box] : checks) {
        picks->addWidget(settingLabel(text, fraPicks, box), row, 0);
        // The increment sits in the second call so that caption and box share a row. The box spans
        // columns 1 and 2 because the days row below needs both, for its number and its unit.
        picks->addWidget(box, row++, 1, 1, 2);
    }
    txtDaysToShow = settingNumber(QStringLiteral("txtDaysToShow"), 1, fraPicks);
    auto *lblDaysToShow = settingLabel(QStringLiteral("Number Of Days To Show In Picks Grid:"), fraPicks, txtDaysToShow);
    lblDaysToShow->setObjectName(QStringLiteral("lblDaysToShow"));
    picks->addWidget(lblDaysToShow, row, 0);
    picks->addWidget(txtDaysToShow, row, 1);
    picks->addWidget(settingLabel(QStringLiteral("day(s)"), fraPicks), row, 2);
    // Column 3 holds nothing; it takes the spare width so that the boxes stay next to their
    // captions.
    picks->setColumnStretch(3, 1);
    layout->addWidget(fraPicks);

    // Lines && Odds: the HTML refresh first, the in-progress row (book KT) under it.
    auto *fraLines = new QGroupBox(QStringLiteral("Lines && Odds"), this);
    fraLines->setObjectName(QStringLiteral("fraLines"));
    auto *lines = new QGridLayout(fraLines);
    txtAutoRefresh = settingNumber(QStringLiteral("txtAutoRefresh"), 3, fraLines);
    auto *lblHTMLRefresh = settingLabel(QStringLiteral("HTML Lines Auto Refresh Interval:"), fraLines, txtAutoRefresh);
    lblHTMLRefresh->setObjectName(QStringLiteral("lblHTMLRefresh"));
    lines->addWidget(lblHTMLRefresh, 0, 0);
    lines->addWidget(txtAutoRefresh, 0, 1);
    auto *lblSeconds = settingLabel(QStringLiteral("seconds"), fraLines);
    lblSeconds->setObjectName(QStringLiteral("lblSeconds"));
    lines->addWidget(lblSeconds, 0, 2, 1, 2);
    chkAutoInactivate = settingCheck(QStringLiteral("chkAutoInactivate"), fraLines);
    lblAutoInactivate = settingLabel(QStringLiteral("Automatically Inactivate In-Progress Games:"), fraLines, chkAutoInactivate);
    lblAutoInactivate->setObjectName(QStringLiteral("lblAutoInactivate"));
    txtAutoInactivateDelay = settingNumber(QStringLiteral("txtAutoInactivateDelay"), 3, fraLines);
    lblAutoInactivateDelay = settingLabel(QStringLiteral("minute delay"), fraLines);
    lblAutoInactivateDelay->setObjectName(QStringLiteral("lblAutoInactivateDelay"));
    lines->addWidget(lblAutoInactivate, 1, 0);
    lines->addWidget(chkAutoInactivate, 1, 1);
    lines->addWidget(txtAutoInactivateDelay, 1, 2);
    lines->addWidget(lblAutoInactivateDelay, 1, 3);
    // Hidden until LoadDefaults has read the book's code. If loading fails before that point, the
    // row stays hidden.
    for (QWidget *w : std::initializer_list<QWidget *>{lblAutoInactivate, chkAutoInactivate, txtAutoInactivateDelay,
                                                      lblAutoInactivateDelay})
        w->setVisible(false);
    cboRoundLines = new QComboBox(fraLines);
    cboRoundLines->setObjectName(QStringLiteral("cboRoundLines"));
    // These words are also the stored values: LoadDefaults looks the saved text up among them and
    // cmdOK_Click writes the chosen one. Rewording an item would stop existing settings from
    // matching. The blank entry must stay first, as index 0 is the fallback.
    cboRoundLines->addItems({QString(), QStringLiteral("Up"), QStringLiteral("Down")});
    lines->addWidget(cboRoundLines, 2, 1, 1, 2);
    lines->addWidget(settingLabel(QStringLiteral("Round lines to the nearest whole number"), fraLines, cboRoundLines), 2, 0);
    lines->setColumnStretch(4, 1);
    layout->addWidget(fraLines);

    auto *fraMisc = new QGroupBox(QStringLiteral("Miscellaneous"), this);
    fraMisc->setObjectName(QStringLiteral("fraMisc"));
    auto *misc = new QGridLayout(fraMisc);
    txtCorbaltCode = new QLineEdit(fraMisc);
    txtCorbaltCode->setObjectName(QStringLiteral("txtCorbaltCode"));
    txtCorbaltCode->setMaxLength(4);
    txtCorbaltCode->setFixedWidth(txtCorbaltCode->fontMetrics().horizontalAdvance(QStringLiteral("WWWW")) + 16);
    txtCorbaltName = new QLineEdit(fraMisc);
    txtCorbaltName->setObjectName(QStringLiteral("txtCorbaltName"));
    txtCorbaltName->setMaxLength(50);
    misc->addWidget(settingLabel(QStringLiteral("Corbalt Code:"), fraMisc, txtCorbaltCode), 0, 0);
    misc->addWidget(txtCorbaltCode, 0, 1, Qt::AlignLeft);
    misc->addWidget(settingLabel(QStringLiteral("Corbalt Name:"), fraMisc, txtCorbaltName), 1, 0);
    misc->addWidget(txtCorbaltName, 1, 1);
    misc->setColumnStretch(1, 1);
    layout->addWidget(fraMisc);

    auto *buttons = new QHBoxLayout;
    auto *cmdHelp = new QPushButton(QStringLiteral("Help"), this);
    cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
    auto *cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setToolTip(QStringLiteral("Save changes and exit screen"));
    // Enter in one of the text boxes presses OK, and so saves.
    cmdOK->setDefault(true);
    auto *cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setToolTip(QStringLiteral("Exit screen without saving changes"));
    buttons->addWidget(cmdHelp);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);
    connect(cmdOK, &QPushButton::clicked, this, &frmINISettings::cmdOK_Click);
    // Goes straight to reject, so nothing is written; edits live in the controls alone until OK.
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The handler is looked up at the click, so SetOnHelp may be called after construction.
    // Without one, the button does nothing.
    connect(cmdHelp, &QPushButton::clicked, this, [this] {
        if (m_onHelp)
            m_onHelp(kHelpContext);
    });

    // Tab walks the frames top to bottom, then the buttons.
    QWidget *order[] = {chkAutoCopyOnLoad, chkCopyPicks, chkPlayerAutoComplete, chkOnlyTodaysGames,
                        chkCombineMultiStraight, txtDaysToShow, txtAutoRefresh, chkAutoInactivate,
                        txtAutoInactivateDelay, cboRoundLines, txtCorbaltCode, txtCorbaltName, cmdOK, cmdCancel,
                        cmdHelp};
    // Starts at 1 because each step links a control to the one before it: 15 controls make 14
    // links.
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    chkAutoCopyOnLoad->setFocus();

    // Needs every control above to exist, and runs before the sizing so that the in-progress row
    // is already shown or hidden when the layout is measured.
    LoadDefaults();
    ScreenKit::SizeFromLayout(*this, QSize(6000, 5000));
}

void frmINISettings::LoadDefaults()
{
    try {
        CAppConfig config;
        config.SetActiveConnection(m_connection);
        // Taken before the first value is read. Taken afterwards, it could be newer than the
        // values on screen, and the save would then rest on a state the user never saw.
        config.TakeReadMark();
        m_readMark = config.ReadMark();
        txtAutoRefresh->setText(config.GetValue(QStringLiteral("HTMLAutoRefreshInterval")));
        showCheck(chkAutoInactivate, config.GetValue(QStringLiteral("AutoInactivateInProgressGames"), QStringLiteral("0")));
        // findText gives -1 when nothing matches, and max turns that into 0, the blank entry.
        // "Down" gives 2, while "down" gives -1 and so blank, since the default match is
        // case-sensitive.
        const int round = cboRoundLines->findText(config.GetValue(QStringLiteral("RoundingOption")));
        cboRoundLines->setCurrentIndex(std::max(round, 0));
        showCheck(chkAutoCopyOnLoad, config.GetValue(QStringLiteral("AutoCopy"), QStringLiteral("1")));
        showCheck(chkPlayerAutoComplete, config.GetValue(QStringLiteral("PlayerAutoComplete"), QStringLiteral("1")));
        showCheck(chkCopyPicks, config.GetValue(QStringLiteral("CopyPicks"), QStringLiteral("0")));
        showCheck(chkOnlyTodaysGames, config.GetValue(QStringLiteral("OnlyTodaysGames"), QStringLiteral("0")));
        showCheck(chkCombineMultiStraight,
                   config.GetValue(QStringLiteral("AskToCombineMultiStraightOnSave"), QStringLiteral("1")));
        // The box holds one digit, so a longer stored value is cut to its first: "14" shows as
        // "1".
        txtDaysToShow->setText(config.GetValue(QStringLiteral("DaysToShow"), QStringLiteral("3")).left(1));
        // Tests the tick set from the stored value above, so this has to come after it. With the
        // switch off the delay is left blank, and a blank is what OK then writes unless something
        // is typed.
        if (chkAutoInactivate->isChecked())
            txtAutoInactivateDelay->setText(config.GetValue(QStringLiteral("AutoInactivateDelayMin"), QStringLiteral("0")));
        else
            txtAutoInactivateDelay->clear();
        txtCorbaltCode->setText(config.GetValue(QStringLiteral("CorbaltCode")));
        txtCorbaltName->setText(config.GetValue(QStringLiteral("CorbaltName")));
        // Decided from the code as loaded. Typing another code does not show or hide the row until
        // the settings are loaded again.
        const bool kt = txtCorbaltCode->text().trimmed().toUpper() == kAutoInactivateBook;
        for (QWidget *w : std::initializer_list<QWidget *>{lblAutoInactivate, chkAutoInactivate,
                                                          txtAutoInactivateDelay, lblAutoInactivateDelay})
            w->setVisible(kt);
    } catch (const CorbaltError &e) {
        showSettingsError(QStringLiteral("Error Loading Defaults: "), e);
    }
}

void frmINISettings::cmdOK_Click()
{
    // Reads hidden controls too, so the in-progress keys are written for every book with what
    // their controls hold. The code is trimmed and capitalised, in the form LoadDefaults compares;
    // the name goes as typed.
    const QList<std::pair<QString, QString>> values = {
        {QStringLiteral("HTMLAutoRefreshInterval"), txtAutoRefresh->text()},
        {QStringLiteral("AutoInactivateInProgressGames"), checkText(chkAutoInactivate)},
        {QStringLiteral("AutoInactivateDelayMin"), txtAutoInactivateDelay->text().trimmed()},
        {QStringLiteral("RoundingOption"), cboRoundLines->currentText()},
        {QStringLiteral("AutoCopy"), checkText(chkAutoCopyOnLoad)},
        {QStringLiteral("PlayerAutoComplete"), checkText(chkPlayerAutoComplete)},
        {QStringLiteral("OnlyTodaysGames"), checkText(chkOnlyTodaysGames)},
        {QStringLiteral("CopyPicks"), checkText(chkCopyPicks)},
        {QStringLiteral("AskToCombineMultiStraightOnSave"), checkText(chkCombineMultiStraight)},
        {QStringLiteral("DaysToShow"), txtDaysToShow->text()},
        {QStringLiteral("CorbaltCode"), txtCorbaltCode->text().trimmed().toUpper()},
        {QStringLiteral("CorbaltName"), txtCorbaltName->text()},
    };
    // All keys or none: a failure leaves the stored settings as they were, and the dialog open.
    CAppConfig config;
    config.SetActiveConnection(m_connection);
    // The mark from loading, not a new one: a mark taken now would describe the book at the time
    // of saving rather than when these values were read.
    config.SetReadMark(m_readMark);
    bool saved = false;
    try {
        saved = config.SaveValues(values);
    } catch (const CorbaltError &e) {
        showSettingsError(QStringLiteral("Error Saving Values: "), e);
        return;
    }
    // The second way a save can fail: no error raised, but false returned, with the reasons in
    // Errors(). They are shown one to a line.
    if (!saved) {
        Prompts().Show(QStringLiteral("Error Saving Values: ") + kCrLf + kCrLf + config.Errors().join(kCrLf),
                       MsgBox::Critical, QStringLiteral("Advanced Settings"));
        return;
    }
    // Reached after a successful save alone, so an accepted result tells the caller that the
    // settings were stored.
    accept();
}

} // namespace Corbalt::Shell
