/*
 * Fills the company's members from a single joined row as soon as an ID is stored, so the getters
 * work from memory. SetID runs the load itself, which means the connection must have been handed
 * over before it is called. The outcome depends on the ID: 0 leaves the members alone, an
 * unmatched one empties them, and a matched one overwrites them.
 */
#include "productinfo/CCompany.h"

#include "productinfo/ProductInfoErrors.h"
#include "productinfo/ProductInfoRows.h"

namespace Corbalt {

using ProductInfoRows::IsOne;
using ProductInfoRows::Text;

namespace {

// Inner joins: a company whose state, or whose state's country, is missing reads as no company.
const QString kCompanySql = QStringLiteral(
    "SELECT C.*, S.StateCode, T.CountryCode FROM Company C "
    "INNER JOIN State S ON C.StateID = S.StateID "
    "INNER JOIN Country T ON S.CountryID = T.CountryID "
    "WHERE C.CompanyID = ?");

} // namespace

CCompany::CCompany()
{
    ClearCompany();
}

void CCompany::SetID(qint32 id)
{
    m_id = id;
    LoadCompany();
}

// Leaves the ID and the connection as they are, so after an unmatched ID the object still tells
// which number was asked for. A new text member has to join this list, or it would keep the
// previous company's value.
void CCompany::ClearCompany()
{
    for (QString *text : {&m_code, &m_name, &m_address1, &m_address2, &m_city, &m_state, &m_zipCode, &m_country,
                          &m_phone, &m_fax, &m_emailGeneral, &m_emailSupport, &m_emailSuggestions, &m_webSite,
                          &m_linksURL})
        *text = QString();
    m_active = false;
}

void CCompany::LoadCompany()
{
    // The values loaded earlier stay in place, although ID() now returns 0.
    if (m_id == 0)
        return;
    try {
        Platform::Recordset rst;
        rst.Open(kCompanySql, m_connection, QVariantList{m_id});
        if (rst.RecordCount() == 0) {
            ClearCompany();
            return;
        }
        m_code = Text(rst, QStringLiteral("CompanyCode"));
        m_name = Text(rst, QStringLiteral("Company"));
        m_address1 = Text(rst, QStringLiteral("Address1"));
        m_address2 = Text(rst, QStringLiteral("Address2"));
        m_city = Text(rst, QStringLiteral("City"));
        m_state = Text(rst, QStringLiteral("StateCode"));
        m_zipCode = Text(rst, QStringLiteral("ZipCode"));
        m_country = Text(rst, QStringLiteral("CountryCode"));
        m_phone = Text(rst, QStringLiteral("Phone"));
        m_fax = Text(rst, QStringLiteral("Fax"));
        m_emailGeneral = Text(rst, QStringLiteral("EmailGeneral"));
        m_emailSuggestions = Text(rst, QStringLiteral("EmailSuggestions"));
        m_emailSupport = Text(rst, QStringLiteral("EmailSupport"));
        m_webSite = Text(rst, QStringLiteral("WebSite"));
        // Derived from the web site just read, so it has to come after that assignment.
        m_linksURL = ProductInfoRows::LinksURL(m_webSite);
        m_active = IsOne(rst, QStringLiteral("Active"));
    } catch (const CorbaltError &e) {
        throw CorbaltError(kProductInfoFailed, QStringLiteral("Get Disclaimer"), e.Description());
    }
}

} // namespace Corbalt
