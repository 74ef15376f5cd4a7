/*
 * Loads a product's row by its code, then the company that row points to, and last expands the
 * description from both. Expansion happens once, during the load, and the result is stored. The
 * connection and the program information must therefore be set before SetCode; information that
 * arrives later does not alter a description already loaded.
 */
#include "productinfo/CProduct.h"

#include "common/Clock.h"
#include "common/Conversion.h"
#include "common/Variant.h"
#include "productinfo/ProductInfoErrors.h"
#include "productinfo/ProductInfoRows.h"


namespace Corbalt {

using ProductInfoRows::IsOne;
using ProductInfoRows::Text;

namespace {

// The code is bound, and compared as the names users type are: without case and outer blanks.
const QString kProductSql =
    QStringLiteral("SELECT * FROM Product WHERE lower(trim(ProductCode)) = lower(trim(?))");

} // namespace

CProduct::CProduct()
{
    ClearProduct();
}

// The company gets the same connection because LoadProduct makes it run a query of its own.
void CProduct::SetActiveConnection(const Platform::Connection &connection)
{
    m_connection = connection;
    m_company.SetActiveConnection(connection);
}

void CProduct::SetCode(const QString &code)
{
    m_code = code;
    LoadProduct();
}

// The code, company, connection and program information are kept.
void CProduct::ClearProduct()
{
    for (QString *text :
         {&m_name, &m_description, &m_emailGeneral, &m_emailSuggestions, &m_emailSupport, &m_webSite, &m_linksURL})
        *text = QString();
    m_active = false;
}

void CProduct::LoadProduct()
{
    // SetCode has already stored the blank code, so Code() returns it while the other members
    // still describe the product loaded before.
    if (Conv::Trim(m_code).isEmpty())
        return;
    try {
        Platform::Recordset rst;
        rst.Open(kProductSql, m_connection, QVariantList{m_code});
        if (rst.RecordCount() == 0) {
            ClearProduct();
            return;
        }
        m_name = Text(rst, QStringLiteral("Product"));
        m_emailGeneral = Text(rst, QStringLiteral("EmailGeneral"));
        m_emailSuggestions = Text(rst, QStringLiteral("EmailSuggestions"));
        m_emailSupport = Text(rst, QStringLiteral("EmailSupport"));
        m_webSite = Text(rst, QStringLiteral("WebSite"));
        m_linksURL = ProductInfoRows::LinksURL(m_webSite);
        m_active = IsOne(rst, QStringLiteral("Active"));
        // The company is loaded before the description, whose tokens take its values.
        m_company.SetID(Conv::CLng(rst.Value(QStringLiteral("CompanyID"))));
        // The name and web site are tokens too, so they also have to be assigned before this
        // point.
        m_description = ExpandTemplateTokens(Variant::Text(rst.Value(QStringLiteral("Description"))));
    } catch (const CorbaltError &e) {
        // A failure while loading the company arrives here as well and is raised again under this
        // source, with its description kept.
        throw CorbaltError(kProductInfoFailed, QStringLiteral("Set Product Info"), e.Description());
    }
}

QString CProduct::ExpandTemplateTokens(const QString &sMsg) const
{
    const QString year = QString::number(Clock::Now().date().year());
    // An empty optional means unknown and keeps the token in the text, whereas a known but empty
    // value removes it.
    std::optional<QString> version;
    std::optional<QString> copyright;
    if (m_appInfo) {
        // Major 2, Minor 5 and Revision 1 give "Version 2.5.1".
        version = QStringLiteral("Version %1.%2.%3").arg(m_appInfo->Major).arg(m_appInfo->Minor).arg(m_appInfo->Revision);
        copyright = QString(m_appInfo->LegalCopyright).replace(QStringLiteral("{Year}"), year);
    }

    // Each token with its value; the "_U" form of a value is the same text in upper case.
    struct Step
    {
        const char *token;
        std::optional<QString> value;
        bool upper;
    };
    QList<Step> steps;
    // The order within a pair does not matter: the closing ">>" keeps "<<TITLE>>" from matching
    // inside "<<TITLE_U>>".
    const auto both = [&steps](const char *token, const char *upperToken, const std::optional<QString> &value) {
        steps.append({token, value, false});
        steps.append({upperToken, value, true});
    };
    both("<<TITLE>>", "<<TITLE_U>>", m_name);
    both("<<VERSION>>", "<<VERSION_U>>", version);
    both("<<COPYRIGHT>>", "<<COPYRIGHT_U>>", copyright);
    both("<<COMPANY>>", "<<COMPANY_U>>", m_company.Name());
    both("<<ADDRESS1>>", "<<ADDRESS1_U>>", m_company.Address1());
    both("<<ADDRESS2>>", "<<ADDRESS2_U>>", m_company.Address2());
    both("<<CITY>>", "<<CITY_U>>", m_company.City());
    both("<<STATE>>", "<<STATE_U>>", m_company.State());
    both("<<ZIPCODE>>", "<<ZIPCODE_U>>", m_company.ZipCode());
    both("<<WEBSITE>>", "<<WEBSITE_U>>", m_company.WebSite());
    both("<<PRODUCT_WEBSITE>>", "<<PRODUCT_WEBSITE_U>>", m_webSite);
    both("<<EMAILGENERAL>>", "<<EMAILGENERAL_U>>", m_company.EmailGeneral());
    both("<<EMAILSUPPORT>>", "<<EMAILSUPPORT_U>>", m_company.EmailSupport());
    both("<<EMAILSUGGESTIONS>>", "<<EMAILSUGGESTIONS_U>>", m_company.EmailSuggestions());
    both("<<PHONE>>", "<<PHONE_U>>", m_company.Phone());
    both("<<FAX>>", "<<FAX_U>>", m_company.Fax());
    both("<<COUNTRY>>", "<<COUNTRY_U>>", m_company.Country());
    steps.append({"<<YEAR>>", year, false});
    steps.append({"{{crlf}}", QStringLiteral("\r\n"), false});

    // Trimmed before the replacing, so blanks or line breaks that values bring to either end are
    // kept.
    QString text = Conv::Trim(sMsg);
    for (const Step &step : steps) {
        if (!step.value)
            continue; // unknown: the token stays as written
        // Replaces every occurrence; a token in another case, such as "<<title>>", is left as
        // written.
        text.replace(QLatin1String(step.token), step.upper ? step.value->toUpper() : *step.value, Qt::CaseSensitive);
    }
    return text;
}

} // namespace Corbalt
