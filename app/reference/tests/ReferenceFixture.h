#pragma once

// What the tests of the sports and teams screens share: a book on either back-end, the prompts
// answered from a script, and the program's loading flag.

#include "platform/recordset/Command.h"
#include "platform/recordset/Recordset.h"
#include "testing/DbFixture.h"
#include "testing/PromptRecorder.h"
#include "testing/SmallBook.h"
#include "testing/TestSupport.h"
#include "testing/WagerBookRemover.h"

#include <QApplication>
#include <QTest>

namespace Corbalt::Testing {

class ReferenceScreenTest : public BackendTest
{
protected:
    QVariant scalar(const QString &sql, const QVariantList &values = {})
    {
        Platform::Recordset rst;
        rst.Open(sql, db(), values);
        return rst.IsEOF() ? QVariant() : rst.Field(0).Value();
    }
    void run(const QString &sql, const QVariantList &values = {}) { Platform::Command(db()).Execute(sql, values); }

    // Shown and active, so that leaving a field writes it as a user's leaving does.
    static void showActive(QWidget &window)
    {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    PromptRecorder prompts;
    bool loading = false;
    // Handed to the screens, as the program hands them its wager book.
    WagerBookRemover wagerBook;
};

} // namespace Corbalt::Testing
