/*
 * Runs WebTransfer against a loopback server that is started anew for each test, and checks a
 * followed redirect, refused addresses and an error status. Get returns only when the request has
 * ended, so the result can be checked right after the call.
 */
#include "platform/web/WebTransfer.h"

#include "testing/LoopbackFeedServer.h"

#include <gtest/gtest.h>

using namespace Corbalt::Platform;
using Corbalt::Testing::LoopbackFeedServer;

class WebTransferTest : public ::testing::Test
{
protected:
    // A fatal failure here keeps the test body from running against a server that did not start.
    void SetUp() override { ASSERT_TRUE(server.Start()); }

    LoopbackFeedServer server{QStringLiteral(CORBALT_FEEDS_DIR)};
    WebTransfer transfer;
};

TEST_F(WebTransferTest, FollowsARedirectOnTheSameServer)
{
    const TransferResult result = transfer.Get(server.Url(QStringLiteral("/redirect?to=/target.html")));
    ASSERT_TRUE(result.Completed()) << result.errorText.toStdString();
    EXPECT_EQ(result.Text(), QStringLiteral("<html><body>moved here</body></html>"));
    // One request for the redirect and one for its target. ASSERT guards the index on the next
    // line.
    ASSERT_EQ(server.Requests().size(), 2);
    EXPECT_EQ(server.Requests()[1].path, QStringLiteral("/target.html"));
}

TEST_F(WebTransferTest, FetchesOnlyHttpAndHttpsAddresses)
{
    // The third address has a host and a path but no scheme, and is refused like the empty one.
    for (const QString &address : {QStringLiteral("file:///etc/passwd"), QStringLiteral("ftp://127.0.0.1/x"),
                                   QStringLiteral("127.0.0.1/lines.xml"), QString()}) {
        const TransferResult result = transfer.Get(address);
        EXPECT_EQ(result.outcome, TransferResult::Outcome::Failed) << address.toStdString();
        EXPECT_EQ(result.errorNumber, TransferError::kBadUrl) << address.toStdString();
    }
    // A site cannot send the fetch on to such an address either.
    const TransferResult redirected =
        transfer.Get(server.Url(QStringLiteral("/redirect?to=file%3A%2F%2F%2Fetc%2Fpasswd")));
    EXPECT_EQ(redirected.outcome, TransferResult::Outcome::Failed);
    EXPECT_EQ(redirected.errorNumber, TransferError::kBadUrl);
    // Nothing of the local file may reach the caller.
    EXPECT_TRUE(redirected.body.isEmpty());
}

TEST_F(WebTransferTest, AnErrorStatusIsNoContent)
{
    const TransferResult result = transfer.Get(server.Url(QStringLiteral("/missing.html")));
    EXPECT_EQ(result.outcome, TransferResult::Outcome::HttpError);
    EXPECT_EQ(result.httpStatus, 404);
}
