// The clerk's save on the wager entry screen, headless (offscreen), on the generated book: a
// straight wager entered on the board of the book's first day, then the screen's Save command.
// The figure the clerk feels is the wait from Save to the Confirm Wager window (p50 and p99);
// the pass is the whole save, the confirmed wager written and shown again.

#include "app/screenkit/frmMessage.h"
#include "app/wagerboard/frmPicks.h"
#include "app/wagercommands/frmConfirmWager.h"
#include "app/wagercommands/picks/PicksCommands.h"
#include "benchmarks/BenchSupport.h"
#include "benchmarks/WagerRoad.h"
#include "controls/lookup/Lookup.h"
#include "platform/pickcontrols/XBLinesPick.h"
#include "platform/pickcontrols/XBWagrex.h"
#include "platform/recordset/Command.h"
#include "testing/PromptRecorder.h"
#include "testing/TestClock.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace Corbalt::Bench {

using Platform::Backend;
using Platform::Connection;

namespace {

// The most the wait to the Confirm Wager window may be, in milliseconds.
constexpr double kConfirmTargetMs = 200;

double nearestRank(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<size_t>(std::ceil(p * static_cast<double>(values.size())));
    return values[std::min(values.size() - 1, rank == 0 ? 0 : rank - 1)];
}

void clerkSaveCase(benchmark::State &state, Backend backend)
{
    const Testing::GeneratedBook &book = GradedBook(backend);
    const Connection &db = Database(Purpose::Book, backend);
    // Another player than the tickets' one, with room for every wager the case saves.
    const qint32 player = book.firstPlayerId + 1;
    Platform::Command(db).Execute(QStringLiteral("UPDATE Player SET CreditLimit = ?, WagerLimit = ? WHERE PlayerID = ?"),
                                  QVariantList{QVariant::fromValue(*Currency::FromText(QStringLiteral("100000000"))),
                                               QVariant::fromValue(*Currency::FromText(QStringLiteral("1000"))), player});
    const QDate day = Platform::Command(db)
                          .ExecuteScalar(QStringLiteral("SELECT MIN(GameDate) FROM Schedule WHERE SeasonID = ?"),
                                         QVariantList{book.seasonId})
                          .toDate();
    // Noon of the book's first day: its games (at 7 PM) have not begun.
    Testing::FixedClock clock(QDateTime(day, QTime(12, 0)));
    Testing::PromptRecorder prompts;

    QElapsedTimer watch;
    std::vector<double> toConfirm;
    int confirmations = 0;
    bool loading = false;
    WagerCommands::PicksCommands *commands = nullptr;
    WagerBoard::PicksContext context;
    context.connection = db;
    context.permissions = [](const QString &) { return true; };
    context.loading = &loading;
    context.userName = [] { return QStringLiteral("clerk"); };
    context.showAccessDenied = [](const QString &) {};
    context.runDialog = [&](QDialog &dialog) {
        if (auto *review = qobject_cast<WagerCommands::frmConfirmWager *>(&dialog)) {
            toConfirm.push_back(static_cast<double>(watch.nsecsElapsed()) / 1e6);
            ++confirmations;
            review->cmdOK_Click();
            return review->result();
        }
        return int(QDialog::Rejected);
    };
    context.makeCommands = [&commands](WagerBoard::frmPicks &screen) -> std::unique_ptr<WagerBoard::IPicksCommands> {
        WagerCommands::PicksEnvironment environment;
        environment.multiUser = [] { return true; };
        environment.fullAccess = [] { return true; };
        environment.userMatchesPlayer = [](qint32, qint32) { return true; };
        environment.productName = QStringLiteral("Corbalt");
        auto made = std::make_unique<WagerCommands::PicksCommands>(screen, std::move(environment));
        commands = made.get();
        return made;
    };
    auto window = std::make_unique<WagerBoard::frmPicks>(std::move(context));
    window->Form_Load();
    window->State().bConfirmWager = true;
    window->State().bShowWagerResult = false;
    window->findChild<QCheckBox *>(QStringLiteral("chkAutoCopy"))->setChecked(false);
    // A refusal's message window is read, not shown.
    QString refusal;
    commands->ShowMessageWindow = [&refusal](ScreenKit::frmMessage &shown) { refusal = shown.Text(); };

    const auto saved = [&] {
        return Platform::Command(db)
            .ExecuteScalar(QStringLiteral("SELECT COUNT(*) FROM Wager WHERE PlayerID = ?"), QVariantList{player})
            .toLongLong();
    };
    const qint64 before = saved();
    int passes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (passes > 0)
            commands->tlbSearch_ButtonClick(QStringLiteral("New"));
        auto *games = window->findChild<QComboBox *>(QStringLiteral("cboData_0"));
        games->setCurrentIndex(games->findData(book.seasonId));
        window->findChild<Controls::Lookup *>(QStringLiteral("luPlayer"))->SetValue(player);
        window->RunValidate(QStringLiteral("luPlayer"));
        auto *bets = window->findChild<QComboBox *>(QStringLiteral("cboCustomBet"));
        bets->setCurrentIndex(bets->findData(book.straight));
        window->RunValidate(QStringLiteral("cboCustomBet"));
        window->findChild<Platform::XBWagrex *>(QStringLiteral("txtWager"))->SetValue(QStringLiteral("100"));
        window->RunValidate(QStringLiteral("txtWager"));
        window->LinesPick(1)->ClickAway();
        // The book's first games carry final scores (the grading cases read them): the clerk
        // enters the ticket after the game and says Yes to the question that follows.
        prompts.Answer(MsgBox::Yes);
        state.ResumeTiming();
        watch.start();
        commands->SaveWagerCommand();
        state.PauseTiming();
        ++passes;
        if (saved() != before + passes || confirmations != passes) {
            QString why = QStringLiteral("the save wrote no wager");
            if (!refusal.isEmpty())
                why += QStringLiteral(": ") + refusal;
            else if (!prompts.empty())
                why += QStringLiteral(": ") + prompts.last().title + QStringLiteral(" - ") + prompts.last().text;
            state.SkipWithError(why.toUtf8().constData());
            return;
        }
        state.ResumeTiming();
    }
    window.reset();
    CountRows(state, passes);
    CountAnswer(state, passes);
    const double p50 = nearestRank(toConfirm, 0.5);
    state.counters["p50ms"] = p50;
    state.counters["p99ms"] = nearestRank(toConfirm, 0.99);
    // The library runs a case more than once; the note is of every save timed so far.
    static std::map<Backend, std::vector<double>> timed;
    std::vector<double> &all = timed[backend];
    all.insert(all.end(), toConfirm.begin(), toConfirm.end());
    const double allP50 = nearestRank(all, 0.5);
    const QString lead = Platform::BackendName(backend) + QStringLiteral(": the clerk's save,");
    Notes().removeIf([&lead](const QString &note) { return note.startsWith(lead); });
    Notes().append(QStringLiteral("%1 Save to the Confirm Wager window: p50 %2 ms over %3 saves "
                                  "(target %4 ms: %5)")
                       .arg(lead)
                       .arg(allP50, 0, 'f', 1)
                       .arg(all.size())
                       .arg(kConfirmTargetMs, 0, 'f', 0)
                       .arg(allP50 <= kConfirmTargetMs ? QStringLiteral("met") : QStringLiteral("MISSED")));
}

} // namespace

QList<Case> ClerkSaveCases()
{
    return {{"ClerkSave", "Screen", clerkSaveCase, 0}};
}

} // namespace Corbalt::Bench
