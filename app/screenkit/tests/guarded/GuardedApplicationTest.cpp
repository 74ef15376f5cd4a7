// The programs' last line against an error that escapes an event handler. A program of its own:
// its application object is the one the programs use, so that events reach the handlers through it.

#include "app/screenkit/GuardedApplication.h"
#include "app/screenkit/WheelGuard.h"
#include "common/CorbaltError.h"
#include "common/PromptService.h"
#include "testing/PromptRecorder.h"

#include <QComboBox>
#include <QEventLoop>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace Corbalt;

namespace {

TEST(GuardedApplicationTest, AnErrorRaisedInASlotIsShownAndTheProgramGoesOn)
{
    const struct
    {
        const char *name;
        std::function<void()> raise;
        QString title, text;
    } cases[] = {
        {"the program's error",
         [] { throw CorbaltError(6, QStringLiteral("Wager Result"), QStringLiteral("Overflow")); },
         QStringLiteral("Wager Result (Error: 6)"), QStringLiteral("The following error has occurred:\r\n\r\nOverflow")},
        {"another error", [] { throw std::runtime_error("bad_alloc of a kind"); },
         QStringLiteral("Corbalt Guard Test (Error: 0)"),
         QStringLiteral("The following error has occurred:\r\n\r\nbad_alloc of a kind")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Testing::PromptRecorder prompts;
        QObject receiver;
        bool after = false;
        QEventLoop loop;
        // Queued, so that the slot runs from the event loop as a clicked or typed one does.
        QMetaObject::invokeMethod(&receiver, c.raise, Qt::QueuedConnection);
        QMetaObject::invokeMethod(
            &receiver,
            [&] {
                after = true;
                loop.quit();
            },
            Qt::QueuedConnection);
        loop.exec();
        EXPECT_TRUE(after) << "the events after the error are still handled";
        ASSERT_EQ(prompts.prompts().size(), 1);
        EXPECT_EQ(prompts.last().style, MsgBox::Critical);
        EXPECT_EQ(prompts.last().title, c.title);
        EXPECT_EQ(prompts.last().text, c.text);
    }
}

// One notch toward the user over the middle of `widget`, as the mouse sends it.
void turnWheel(QWidget &widget)
{
    const QPointF at(widget.width() / 2.0, widget.height() / 2.0);
    QWheelEvent wheel(at, widget.mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&widget, &wheel);
}

TEST(GuardedApplicationTest, TheWheelOverABoxWithoutTheFocusScrollsTheWindow)
{
    EXPECT_EQ(ScreenKit::GuardWheel(*qApp), ScreenKit::GuardWheel(*qApp)) << "one guard for the application";
    QScrollArea window;
    auto *page = new QWidget;
    auto *rows = new QVBoxLayout(page);
    auto *betType = new QComboBox;
    betType->addItems({QStringLiteral("Straight"), QStringLiteral("2 Team Parlay"), QStringLiteral("3 Team Parlay")});
    auto *amount = new QSpinBox;
    amount->setRange(0, 1000);
    amount->setValue(100);
    auto *players = new QListWidget;
    for (int i = 0; i < 40; ++i)
        players->addItem(QStringLiteral("Player %1").arg(i));
    players->setCurrentRow(0);
    auto *other = new QSpinBox; // holds the focus at first
    for (QWidget *w : {static_cast<QWidget *>(other), static_cast<QWidget *>(betType),
                       static_cast<QWidget *>(amount), static_cast<QWidget *>(players)})
        rows->addWidget(w);
    rows->addSpacing(2000); // a page taller than the window, so the window has something to scroll
    window.setWidget(page);
    window.resize(300, 300);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    other->setFocus();

    const struct
    {
        const char *name;
        QWidget *box;
        std::function<int()> value;
    } boxes[] = {
        {"combo box", betType, [&] { return betType->currentIndex(); }},
        {"spin box", amount, [&] { return amount->value(); }},
        {"list box", players->viewport(), [&] { return players->verticalScrollBar()->value(); }},
    };
    for (const auto &b : boxes) {
        SCOPED_TRACE(b.name);
        const int before = b.value();
        const int scrolled = window.verticalScrollBar()->value();
        turnWheel(*b.box);
        EXPECT_EQ(b.value(), before) << "unchanged without the focus";
        EXPECT_GT(window.verticalScrollBar()->value(), scrolled) << "the window scrolled instead";
    }
    // The mouse's own wheel event (not one sent by code, as above) focuses a box of WheelFocus before
    // any filter sees it, so the boxes keep only Tab and click focus.
    for (const auto &b : boxes) {
        SCOPED_TRACE(b.name);
        QWidget *box = b.box == players->viewport() ? players : b.box;
        EXPECT_EQ(box->focusPolicy(), Qt::StrongFocus);
    }
    // Given the focus, the box takes the wheel.
    betType->setFocus();
    turnWheel(*betType);
    EXPECT_EQ(betType->currentIndex(), 1);
    amount->setFocus();
    turnWheel(*amount);
    EXPECT_NE(amount->value(), 100);
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ScreenKit::GuardedApplication app(argc, argv);
    ScreenKit::GuardedApplication::setApplicationName(QStringLiteral("Corbalt Guard Test"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
