#pragma once

// The scores screen's tests share this book and the way they open the screen: every right
// granted, the lists of the message window recorded, the clock at noon of the book's day.

#include "app/scores/frmScores.h"
#include "business/datacore/CField.h"
#include "common/widgets/Twips.h"
#include "platform/recordset/Command.h"
#include "testing/DbFixture.h"
#include "testing/PromptRecorder.h"
#include "testing/SmallBook.h"
#include "testing/TestClock.h"

#include <QCheckBox>
#include <QComboBox>

#include <gtest/gtest.h>

namespace Corbalt::Scores {

inline const QDate kToday(2026, 12, 14);

class ScoresFixture : public Testing::BackendTest
{
protected:
    // adjust changes the context before the screen is made (a fake download, a printer ...).
    std::unique_ptr<frmScores> openScreen(const std::function<void(ScoresContext &)> &adjust = {})
    {
        ScoresContext context;
        context.connection = db();
        context.permissions = [](const QString &) { return true; };
        context.loading = &loading;
        context.showMessage = [this](const QString &caption, const QString &text, int width) {
            messages.append({caption, text, width});
        };
        if (adjust)
            adjust(context);
        auto window = std::make_unique<frmScores>(std::move(context));
        window->resize(window->width(), Widgets::TwipsToPixelsY(10000, window.get()));
        window->Form_Load();
        return window;
    }
    void exec(const QString &sql, const QVariantList &params = {}) { Platform::Command(db()).Execute(sql, params); }

    static QComboBox *box(frmScores &window, const char *name) { return window.findChild<QComboBox *>(QLatin1String(name)); }
    static void choose(frmScores &window, int seasonID)
    {
        QComboBox *seasons = box(window, "cboData_0");
        const int index = seasons->findData(seasonID);
        ASSERT_GE(index, 0) << seasonID;
        seasons->setCurrentIndex(index);
    }
    static void choosePeriod(frmScores &window, int period)
    {
        QComboBox *periods = box(window, "cboPeriod");
        const int index = periods->findData(period);
        ASSERT_GE(index, 0) << period;
        periods->setCurrentIndex(index);
    }
    // Games of a season on the day, named "Away n" at "Home n" so that they sort by n.
    QList<int> games(int season, int count, const QString &prefix = QString())
    {
        QList<int> ids;
        for (int n = 1; n <= count; ++n)
            ids << book()
                       .Game()
                       .Season(season)
                       .Teams(prefix + QStringLiteral("Away %1").arg(n, 2, 10, QLatin1Char('0')),
                              prefix + QStringLiteral("Home %1").arg(n, 2, 10, QLatin1Char('0')))
                       .On(kToday)
                       .Add();
        return ids;
    }
    static CFields &gameFields(frmScores &window, int scheduleID)
    {
        return window.oSchedules().Item(QString::number(scheduleID))->Fields();
    }
    static CFields &periodFields(frmScores &window, int scheduleID, int period)
    {
        return window.oSchedules().Item(QString::number(scheduleID))->PeriodScores().Item(QString::number(period))->Fields();
    }
    static QCheckBox *mark(QWidget *row, const char *name) { return row->findChild<QCheckBox *>(QLatin1String(name)); }

    struct Message
    {
        QString caption, text;
        int width;
    };
    QList<Message> messages; // the lists the shared message window was given
    Testing::FixedClock clock{QDateTime(kToday, QTime(12, 0))};
    Testing::PromptRecorder prompts;
    bool loading = false;
};

} // namespace Corbalt::Scores
