// The maker's database connection, the product with its message templates, and its company.

#include "productinfo/CQZV.h"
#include "productinfo/MakerConnection.h"
#include "productinfo/tests/MakerTestDatabase.h"
#include "testing/TestClock.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

using namespace Corbalt;
using Corbalt::Testing::MakerTest;

namespace {

// Runs the call and compares all three parts of the error, so the wording shown to the user is
// under test as well. A call that returns normally is recorded as a failure, and an exception of
// another type is not caught here but passes on to the test framework.
void expectError(const std::function<void()> &call, std::uint32_t number, const QString &source,
                 const QString &description)
{
    try {
        call();
        ADD_FAILURE() << "no error";
    } catch (const CorbaltError &e) {
        EXPECT_EQ(e.Number(), number);
        EXPECT_EQ(e.Source(), source);
        EXPECT_EQ(e.Description(), description);
    }
}

const ApplicationInfo kApp{4, 10, 27, QStringLiteral("Copyright {Year} QZV Systems, {Year}")};

// Every company token gets a value of its own, and the product's addresses differ from the
// company's, so a token that takes the wrong one shows.
void fillCompanyAndProduct(Testing::MakerTestDatabase &maker)
{
    // The blanks around "1 Main St" test the trimming, and the slash that ends the web site tests
    // that a page is appended without a look at the site's ending. The tests call this before
    // SetCode, which loads the rows.
    maker.Exec(QStringLiteral("UPDATE Company SET Address1 = ?, Address2 = ?, City = ?, ZipCode = ?, Phone = ?, Fax = ?, "
                              "EmailGeneral = ?, EmailSupport = ?, EmailSuggestions = ?, WebSite = ? WHERE CompanyID = 1"),
               {QStringLiteral(" 1 Main St "), QStringLiteral("Suite 2"), QStringLiteral("Reno"), QStringLiteral("89501"),
                QStringLiteral("775-555-0100"), QStringLiteral("775-555-0101"), QStringLiteral("info@co.test"),
                QStringLiteral("help@co.test"), QStringLiteral("ideas@co.test"), QStringLiteral("http://co.test/")});
    maker.Exec(QStringLiteral("UPDATE Product SET EmailGeneral = ?, WebSite = ? WHERE ProductCode = 'XQB'"),
               {QStringLiteral("book@product.test"), QStringLiteral("http://product.test")});
}

} // namespace

// The constructor alone settles the answer from QZVSystems.ini in the folder it is given:
// ClientServer is asked without any connection being opened.
TEST(CQZV, TheCompanyIniFileChoosesClientServer)
{
    struct Row
    {
        const char *name;
        const char *ini; // nullptr: no file
        bool clientServer;
    };
    // Only a DataPath that is filled in and stands under [QZV Systems] makes it client/server. The
    // third row would fail if the key were looked up without regard to its section.
    const Row rows[] = {
        {"no file", nullptr, false},
        {"empty DataPath", "[QZV Systems]\r\nDataPath=\r\n", false},
        {"DataPath of another section only", "[Corbalt]\r\nDataPath=book-host\r\n", false},
        {"a server named", "[QZV Systems]\r\nDataPath=maker-host:5433\r\n", true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets a new folder, so the row without a file cannot find one written by another
        // row.
        QTemporaryDir root;
        if (row.ini) {
            QFile file(root.filePath(QStringLiteral("QZVSystems.ini")));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(row.ini);
        }
        CQZV qzv(root.path());
        EXPECT_EQ(qzv.ClientServer(), row.clientServer);
    }
}

// The defaults are checked before the setting is written, so this relies on settings that hold no
// values under "Database" yet. The key is removed at the end so that the empty default applies
// again to whatever runs next in the process.
TEST(CQZV, TheLoginIsASettingAndNoPasswordIsBuiltIn)
{
    EXPECT_EQ(MakerServerLogin(), QStringLiteral("sa"));
    EXPECT_EQ(MakerPassword(), QString());
    EXPECT_EQ(MakerServerDatabase(), QStringLiteral("qzv"));
    QSettings().setValue(QStringLiteral("Database/MakerPassword"), QStringLiteral("other"));
    EXPECT_EQ(MakerPassword(), QStringLiteral("other"));
    QSettings().remove(QStringLiteral("Database/MakerPassword"));
}

// The program's way in (CQZV with MakerPassword(), nothing in the settings): the login role's
// password comes from the pgpass file alone.
TEST(CQZV, OnAServerThePasswordComesFromThePgpassFile)
{
    CORBALT_REQUIRE_POSTGRES();
    // Declared first and so destroyed last: its destructor drops the database through a login of
    // its own, which happens after the environment has been put back at the end of the test.
    Testing::MakerTestDatabase maker(Platform::Backend::PostgreSQL);
    const Platform::ServerLogin admin = Testing::PostgresAdminLogin();
    // libpq prefers PGPASSWORD to the password file, so with the variable left in place the file
    // would not be consulted and the wrong password written below would go unnoticed. The old
    // value is kept for the end of the test.
    const QByteArray pgpassword = qgetenv("PGPASSWORD");
    qunsetenv("PGPASSWORD");
    QTemporaryDir home;
    const QString pgpass = home.filePath(QStringLiteral("pgpass"));
    qputenv("PGPASSFILE", QFile::encodeName(pgpass));
    // Writes one line in libpq's order of host, port, database, login and password, with * for any
    // database. For host db, port 5432 and login u with password p the line is "db:5432:*:u:p". An
    // ASSERT in a lambda ends only the lambda, not the test.
    const auto writePgpass = [&](const QString &password) {
        QFile file(pgpass);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The last arg call fills %3 and %4 in one step, so a percent sign in the login's name is
        // not mistaken for the place of the password.
        file.write(QStringLiteral("%1:%2:*:%3:%4\n").arg(admin.host).arg(admin.port).arg(admin.user, password).toUtf8());
        file.close();
        // libpq ignores a file others may read.
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    };

    // First the right password: MakerPassword() is empty here, so a successful login can only have
    // taken its password from the file.
    writePgpass(admin.password);
    {
        CQZV qzv(QDir::tempPath());
        qzv.OpenConnection(maker.dataSource(), MakerPassword(), true);
        ASSERT_NE(qzv.Product(), nullptr);
        EXPECT_TRUE(qzv.ActiveConnection().IsOpen());
        qzv.CloseConnection();
    }
    // Truncate replaces the earlier line. libpq reads the file at each new connection, so the next
    // attempt meets the wrong password without any restart.
    writePgpass(QStringLiteral("not-the-password"));
    {
        CQZV qzv(QDir::tempPath());
        // The login named in ~/.pgpass, and what to do, not libpq's text.
        expectError([&] { qzv.OpenConnection(maker.dataSource(), MakerPassword(), true); }, kMakerInvalidLogin,
                    QStringLiteral("Open Connection"),
                    QStringLiteral("The server at %1:%2 refused the login \"%3\" named in ~/.pgpass of this computer "
                                   "account (or PGPASSWORD): its password is wrong.\r\n\r\nAsk the administrator for "
                                   "the login's password and correct the line %1:%2:*:%3:<password> in ~/.pgpass "
                                   "(readable by you alone: chmod 600 ~/.pgpass); then try again.")
                        .arg(admin.host)
                        .arg(admin.port)
                        .arg(admin.user));
    }
    // Puts the environment back for the rest of the process. A null value means that PGPASSWORD
    // was not set before, and then it stays unset instead of becoming an empty variable.
    qunsetenv("PGPASSFILE");
    if (!pgpassword.isNull())
        qputenv("PGPASSWORD", pgpassword);
}

// Start-up's order: open, hand over the program's information, write the code.
TEST_P(MakerTest, TheInstalledProductLoadsWithItsCompany)
{
    // Thirty seconds into the new year, so a year taken from the day before would appear as 2030
    // in the description below.
    Testing::FixedClock clock(QDateTime(QDate(2031, 1, 1), QTime(0, 0, 30)));
    CQZV qzv(QDir::tempPath());
    // The product exists only while a connection is held: Product() is null before the open, and
    // right after it the product is there with an empty code and nothing loaded.
    EXPECT_EQ(qzv.Product(), nullptr);
    maker().Open(qzv);
    ASSERT_NE(qzv.Product(), nullptr);
    EXPECT_TRUE(qzv.ActiveConnection().IsOpen());
    EXPECT_EQ(qzv.Product()->Code(), QString());

    qzv.SetAppInfo(kApp);
    qzv.Product()->SetCode(QStringLiteral("XQB"));
    // This reference is used across all the SetCode calls below, which load into the same object
    // and do not replace it.
    const CProduct &product = *qzv.Product();
    EXPECT_EQ(product.Name(), QStringLiteral("Corbalt"));
    EXPECT_EQ(QString(product), QStringLiteral("Corbalt"));
    EXPECT_TRUE(product.Active());
    EXPECT_EQ(product.WebSite(), QString());
    // The installed product has no web site, so its address is just the appended page. Compare the
    // product without a row further down, whose LinksURL is empty altogether.
    EXPECT_EQ(product.LinksURL(), QStringLiteral("/XQBMLinks.htm"));
    EXPECT_EQ(product.Description(),
              QStringLiteral("Corbalt Version 4.10.27\r\nCopyright 2031 QZV Systems, 2031\r\nQZV Systems"));

    const CCompany &company = product.Company();
    EXPECT_EQ(company.ID(), 1);
    EXPECT_EQ(company.Code(), QStringLiteral("QZV"));
    EXPECT_EQ(QString(company), QStringLiteral("QZV Systems"));
    EXPECT_EQ(company.State(), QStringLiteral("NV")); // the codes, not the keys
    EXPECT_EQ(company.Country(), QStringLiteral("US"));
    EXPECT_TRUE(company.Active());

    // The code compares without case and outer blanks; a blank code changes nothing; a code
    // without a row clears the product but keeps its company.
    qzv.Product()->SetCode(QStringLiteral(" xqb "));
    // " xqb " loads the same row as "XQB", although the installed code has neither the blanks nor
    // the small letters.
    EXPECT_EQ(product.Name(), QStringLiteral("Corbalt"));
    qzv.Product()->SetCode(QStringLiteral("   "));
    EXPECT_EQ(product.Code(), QStringLiteral("   "));
    EXPECT_EQ(product.Name(), QStringLiteral("Corbalt"));
    qzv.Product()->SetCode(QStringLiteral("NONE"));
    EXPECT_EQ(product.Code(), QStringLiteral("NONE"));
    EXPECT_EQ(product.Name(), QString());
    EXPECT_EQ(product.Description(), QString());
    EXPECT_EQ(product.LinksURL(), QString());
    EXPECT_FALSE(product.Active());
    EXPECT_EQ(company.Name(), QStringLiteral("QZV Systems"));
}

TEST_P(MakerTest, TemplateTokensTakeTheProductsTheCompanysAndTheProgramsValues)
{
    // The last second of the year, the counterpart of the clock in the test above: a year taken
    // from the next day would show as 2032.
    Testing::FixedClock clock(QDateTime(QDate(2031, 12, 31), QTime(23, 59, 59)));
    fillCompanyAndProduct(maker());
    CQZV qzv(QDir::tempPath());
    qzv.SetAppInfo(kApp); // before the product exists: it reaches the product when made
    maker().Open(qzv);
    qzv.Product()->SetCode(QStringLiteral("XQB"));
    const CProduct &product = *qzv.Product();
    // The two sites differ in their ending on purpose. The product's has no slash and gives one
    // before the page, while the company's ends in a slash and gives two.
    EXPECT_EQ(product.LinksURL(), QStringLiteral("http://product.test/XQBMLinks.htm"));
    EXPECT_EQ(product.Company().LinksURL(), QStringLiteral("http://co.test//XQBMLinks.htm"));

    struct Row
    {
        const char *name;
        const char *text;
        const char *expanded;
    };
    // Each row holds the text before and after. The brackets around ADDRESS1 make any blank left
    // from the stored " 1 Main St " visible. In the year row the closing CR LF survives, because
    // only spaces are trimmed from the ends of the result, as the row with the tabs shows too.
    const Row rows[] = {
        {"title", "<<TITLE>>/<<TITLE_U>>", "Corbalt/CORBALT"},
        {"version", "<<VERSION>>|<<VERSION_U>>", "Version 4.10.27|VERSION 4.10.27"},
        {"copyright, every {Year}", "<<COPYRIGHT_U>>", "COPYRIGHT 2031 QZV SYSTEMS, 2031"},
        {"company", "<<COMPANY>> <<COMPANY_U>>", "QZV Systems QZV SYSTEMS"},
        {"address, trimmed", "[<<ADDRESS1>>] <<ADDRESS2_U>>, <<CITY_U>> <<STATE>> <<ZIPCODE>> <<COUNTRY_U>>",
         "[1 Main St] SUITE 2, RENO NV 89501 US"},
        {"company's web site and mail, not the product's", "<<WEBSITE>> <<EMAILGENERAL>> <<EMAILSUPPORT_U>>",
         "http://co.test/ info@co.test HELP@CO.TEST"},
        {"suggestions, phone, fax", "<<EMAILSUGGESTIONS>> <<PHONE>> <<FAX_U>>", "ideas@co.test 775-555-0100 775-555-0101"},
        {"product's web site", "<<PRODUCT_WEBSITE>> <<PRODUCT_WEBSITE_U>>", "http://product.test HTTP://PRODUCT.TEST"},
        {"year and line breaks", "a{{crlf}}<<YEAR>>{{crlf}}", "a\r\n2031\r\n"},
        {"tokens are case-sensitive", "<<title>> <<Title>> {{CRLF}}", "<<title>> <<Title>> {{CRLF}}"},
        {"every occurrence", "<<TITLE>><<TITLE>>", "CorbaltCorbalt"},
        {"spaces go, tabs stay", "  \tx\t  ", "\tx\t"},
        {"no tokens", "", ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(product.ExpandTemplateTokens(QString::fromUtf8(row.text)), QString::fromUtf8(row.expanded));
    }

    // A value that holds a later token has it replaced too: each step works on the last one's text.
    maker().Exec(QStringLiteral("UPDATE Company SET Company = ? WHERE CompanyID = 1"), {QStringLiteral("<<YEAR>> Co")});
    // Setting the same code again is not skipped: it reads the rows anew, and that is how the
    // changed company name reaches the product.
    qzv.Product()->SetCode(QStringLiteral("XQB"));
    // Traced: "<<COMPANY_U>>" becomes "<<YEAR>> CO", and the later year step turns that into "2031
    // CO". The inner token survives the change to capitals because it is written in capitals
    // already. Moving the year step before the company step would break this.
    EXPECT_EQ(product.ExpandTemplateTokens(QStringLiteral("<<COMPANY_U>>")), QStringLiteral("2031 CO"));

    // Without the program's information its tokens stay as written; the rest are replaced.
    qzv.SetAppInfo(std::nullopt);
    EXPECT_EQ(product.ExpandTemplateTokens(QStringLiteral("<<VERSION>> <<VERSION_U>> <<COPYRIGHT>> <<COPYRIGHT_U>> <<TITLE>>")),
              QStringLiteral("<<VERSION>> <<VERSION_U>> <<COPYRIGHT>> <<COPYRIGHT_U>> Corbalt"));
}

// The code is a bound value: an apostrophe is part of it, never of the statement.
TEST_P(MakerTest, AProductCodeWithAnApostropheIsSearchedForAsItIs)
{
    // Company 1 is the installed one. A product needs a company number that can be read, or its
    // load fails.
    maker().Exec(QStringLiteral("INSERT INTO Product (ProductCode, Product, CompanyID) VALUES (?, ?, 1)"),
                 {QStringLiteral("O'B"), QStringLiteral("Quoted")});
    CQZV qzv(QDir::tempPath());
    maker().Open(qzv);
    qzv.Product()->SetCode(QStringLiteral("O'B"));
    EXPECT_EQ(qzv.Product()->Name(), QStringLiteral("Quoted"));
    // As a bound value the whole text is one code, which no row has, so the name is empty. As part
    // of the statement its OR would be true for every row and some product would load.
    qzv.Product()->SetCode(QStringLiteral("XQB' OR '1'='1"));
    EXPECT_EQ(qzv.Product()->Name(), QString());
}

// The company's details depend on both its state and that state's country. Each row below breaks
// this chain at a different link.
TEST_P(MakerTest, ACompanyWhoseStateOrCountryIsMissingReadsAsNoCompany)
{
    maker().Exec(QStringLiteral("INSERT INTO State (StateID, StateCode) VALUES (2, 'ZZ')")); // no country
    struct Row
    {
        const char *name;
        QVariant stateID;
    };
    // The first value is a null of type int, bound as NULL. The second is the key of the state
    // added above, which exists but names no country.
    const Row rows[] = {
        {"no state", QVariant(QMetaType::fromType<int>())},
        {"a state without a country", 2},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        maker().Exec(QStringLiteral("UPDATE Company SET StateID = ? WHERE CompanyID = 1"), {row.stateID});
        // A new CQZV for each row, so nothing loaded for the row before can be taken for this
        // one's result.
        CQZV qzv(QDir::tempPath());
        maker().Open(qzv);
        qzv.Product()->SetCode(QStringLiteral("XQB"));
        const CCompany &company = qzv.Product()->Company();
        // ID stays 1 while name, code and state are empty, so a filled ID does not prove that the
        // company was loaded. The product itself still loads, as the last check shows.
        EXPECT_EQ(company.ID(), 1);
        EXPECT_EQ(company.Name(), QString());
        EXPECT_EQ(company.Code(), QString());
        EXPECT_EQ(company.State(), QString());
        EXPECT_FALSE(company.Active());
        EXPECT_EQ(qzv.Product()->Name(), QStringLiteral("Corbalt"));
    }
}

// A product whose company number cannot be read fails its load under the product's name; what
// the load had set before stays.
TEST_P(MakerTest, AProductWithoutACompanyFailsItsLoad)
{
    // Active is set to 0 together with the missing company, so the checks after the failure can
    // tell what the load had read by then.
    maker().Exec(QStringLiteral("UPDATE Product SET CompanyID = NULL, Active = 0 WHERE ProductCode = 'XQB'"));
    CQZV qzv(QDir::tempPath());
    maker().Open(qzv);
    // Number and source are compared here without the description, which expectError would demand
    // as well.
    try {
        qzv.Product()->SetCode(QStringLiteral("XQB"));
        ADD_FAILURE() << "a product without a company loaded";
    } catch (const CorbaltError &e) {
        EXPECT_EQ(e.Number(), kProductInfoFailed);
        EXPECT_EQ(e.Source(), QStringLiteral("Set Product Info"));
    }
    EXPECT_EQ(qzv.Product()->Name(), QStringLiteral("Corbalt"));
    EXPECT_FALSE(qzv.Product()->Active());
    EXPECT_EQ(qzv.Product()->Company().Name(), QString());
}

TEST_P(MakerTest, ASecondOpenKeepsTheFirstConnectionAndProduct)
{
    // One object goes through the whole cycle of refused open, open, ignored second open, close
    // and open again.
    CQZV qzv(QDir::tempPath());
    // A blank data source fails before anything is held: the next call opens.
    expectError([&] { qzv.OpenConnection(QStringLiteral("  "), MakerPassword(), maker().clientServer()); },
                kMakerInvalidLogin, QStringLiteral("Open Connection"),
                QStringLiteral("Invalid QZV Systems username/password supplied."));
    maker().Open(qzv);
    qzv.Product()->SetCode(QStringLiteral("XQB"));
    // The pointer and the connection's name are kept to prove identity: an equal product name
    // alone would also be found after a silent reopening.
    const CProduct *first = qzv.Product();
    const QString connectionName = qzv.ActiveConnection().database().connectionName();

    // This folder and back-end could not give the same connection. The call neither throws nor
    // changes anything, because a held connection makes OpenConnection leave its arguments unused.
    qzv.OpenConnection(QStringLiteral("/nowhere/"), MakerPassword(), false);
    EXPECT_EQ(qzv.Product(), first);
    EXPECT_EQ(qzv.Product()->Name(), QStringLiteral("Corbalt"));
    EXPECT_EQ(qzv.ActiveConnection().database().connectionName(), connectionName);

    // Closing drops the product along with the connection, so first must not be used from here on.
    // The product made by the next open starts without a code.
    qzv.CloseConnection();
    EXPECT_EQ(qzv.Product(), nullptr);
    EXPECT_FALSE(qzv.ActiveConnection().IsOpen());
    maker().Open(qzv);
    ASSERT_NE(qzv.Product(), nullptr);
    EXPECT_EQ(qzv.Product()->Code(), QString());
    EXPECT_TRUE(qzv.ActiveConnection().IsOpen());
}

// A missing database names its data source; the failed attempt is held until closed.
TEST_P(MakerTest, AMissingDatabaseIsReportedAndTheAttemptHeld)
{
    // SQLite gets a folder that exists but has no QZV.db. The server keeps its real address and is
    // asked for a database name that does not exist.
    QTemporaryDir empty;
    const QString source = maker().clientServer() ? maker().dataSource() : empty.path() + QLatin1Char('/');
    if (maker().clientServer())
        QSettings().setValue(QStringLiteral("Database/MakerDatabase"), QStringLiteral("corbalt_qzv_never_made"));
    CQZV qzv(QDir::tempPath());
    expectError([&] { qzv.OpenConnection(source, maker().password(), maker().clientServer()); },
                kMakerDatabaseNotFound, QStringLiteral("Open Connection"),
                QStringLiteral("Could not find QZV Systems database.\r\n\r\nData Source = ") + source);
    EXPECT_EQ(qzv.Product(), nullptr);
    // SQLite by default creates a missing file when it opens one. A failed open must not leave an
    // empty QZV.db behind, which a later start would find in the database's place.
    EXPECT_FALSE(QFile::exists(empty.filePath(QStringLiteral("QZV.db"))));

    if (maker().clientServer())
        QSettings().remove(QStringLiteral("Database/MakerDatabase"));
    // For SQLite this call has the right folder and would succeed on a fresh object. It does
    // nothing here because the failed attempt still counts as held, and CloseConnection has to
    // come first.
    maker().Open(qzv);
    EXPECT_FALSE(qzv.ActiveConnection().IsOpen());
    qzv.CloseConnection();
    // The server's database name must be the real one again before the last open. Without this
    // setting the default name "qzv" would be used, not the test's own database.
    if (maker().clientServer())
        QSettings().setValue(QStringLiteral("Database/MakerDatabase"), maker().connection().database().databaseName());
    maker().Open(qzv);
    EXPECT_TRUE(qzv.ActiveConnection().IsOpen());
}

// Gives the TEST_P cases above the back-ends they run on; MakerTest's SetUp reads the chosen one
// through GetParam.
CORBALT_INSTANTIATE_BACKENDS(MakerTest);

// Here the password is passed as an argument, unlike the test above in which it comes from the
// pgpass file.
TEST(CQZV, AWrongServerPasswordIsAnInvalidLoginAndNeverShown)
{
    CORBALT_REQUIRE_POSTGRES();
    Testing::MakerTestDatabase maker(Platform::Backend::PostgreSQL);
    const QString secret = QStringLiteral("not-the-password-42");
    CQZV qzv(QDir::tempPath());
    try {
        qzv.OpenConnection(maker.dataSource(), secret, true);
        ADD_FAILURE() << "a wrong password was accepted";
    } catch (const CorbaltError &e) {
        EXPECT_EQ(e.Number(), kMakerInvalidLogin);
        EXPECT_EQ(e.Source(), QStringLiteral("Open Connection"));
        // Which server refused which login, and what to do: not libpq's text nor a bare "invalid".
        EXPECT_TRUE(e.Description().startsWith(QStringLiteral("The server at ")))
            << e.Description().toStdString();
        // "FATAL" is how the server's own message begins, so its absence shows that the text was
        // replaced. The password is looked for in what() too, since that text can end up in logs.
        EXPECT_TRUE(e.Description().contains(QStringLiteral("its password is wrong")));
        EXPECT_FALSE(e.Description().contains(QStringLiteral("FATAL")));
        EXPECT_FALSE(QString::fromUtf8(e.what()).contains(secret));
    }
}

// Another program's file in the maker's place is refused and not kept open.
TEST(CQZV, AnotherProgramsFileIsRefused)
{
    QTemporaryDir folder;
    {
        // Makes a real SQLite database under the maker's file name, so the refusal has to come
        // from what is in the file and not from a missing or unreadable one.
        Platform::Connection other =
            Platform::Connection::CreateSQLite(folder.filePath(QStringLiteral("QZV.db")), nullptr);
        // SQLite stores application_id in the file's header, where a program can mark a file as
        // its own. The table added next means the file is not merely an empty database.
        Platform::Command(other).Execute(QStringLiteral("PRAGMA application_id = 12345"));
        Platform::Command(other).Execute(QStringLiteral("CREATE TABLE Foreign1 (x INTEGER)"));
        other.Close();
    }
    CQZV qzv(QDir::tempPath());
    try {
        qzv.OpenConnection(folder.path() + QLatin1Char('/'), MakerPassword());
        ADD_FAILURE() << "another program's file was opened";
    } catch (const CorbaltError &e) {
        EXPECT_EQ(e.Number(), kMakerOpenFailed);
        EXPECT_EQ(e.Source(), QStringLiteral("Open Connection - QZV Systems"));
    }
    EXPECT_FALSE(qzv.ActiveConnection().IsOpen());
    EXPECT_EQ(qzv.Product(), nullptr);
}
