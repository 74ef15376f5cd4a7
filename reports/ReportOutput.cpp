#include "reports/ReportPresenter.h"
#include "reports/ReportVariant.h"

#include "common/CorbaltError.h"

#include <QDir>

namespace Corbalt::Reports {

namespace {
ReportPresenter *g_defaultPresenter = nullptr; // not owned
}

ReportPresenter *ReportPresenter::Default() { return g_defaultPresenter; }
void ReportPresenter::SetDefault(ReportPresenter *presenter) { g_defaultPresenter = presenter; }

ReportTextFile::ReportTextFile(const QString &path)
    : m_file(path)
{
    if (path.trimmed().isEmpty())
        throw CorbaltError(kFileErrorNumber, QStringLiteral("Report File"), QStringLiteral("No output file was given."));
    if (!m_file.open(QIODevice::WriteOnly))
        throw CorbaltError(kFileErrorNumber, QStringLiteral("Report File"),
                           QStringLiteral("The file %1 could not be written: %2")
                               .arg(QDir::toNativeSeparators(path), m_file.errorString()));
}

void ReportTextFile::Write(const QString &text)
{
    writeBytes(text.toUtf8());
}

void ReportTextFile::WriteLine(const QString &line)
{
    QByteArray bytes = line.toUtf8();
    bytes.append("\r\n", 2);
    writeBytes(bytes);
}

void ReportTextFile::writeBytes(const QByteArray &bytes)
{
    if (m_file.write(bytes) != bytes.size())
        throw CorbaltError(kFileErrorNumber, QStringLiteral("Report File"),
                           QStringLiteral("The file %1 could not be written: %2")
                               .arg(QDir::toNativeSeparators(m_file.fileName()), m_file.errorString()));
}

QString ReportTextFile::Column(const QString &text, int width)
{
    return width <= 0 ? QString() : text.left(width).leftJustified(width, QLatin1Char(' '));
}

void ReportTextFile::Commit()
{
    if (!m_file.commit())
        throw CorbaltError(kFileErrorNumber, QStringLiteral("Report File"),
                           QStringLiteral("The file %1 could not be saved: %2")
                               .arg(QDir::toNativeSeparators(m_file.fileName()), m_file.errorString()));
}

QVariant ProcedureCall::Value(const QString &parameter) const
{
    for (const auto &[name, value] : m_parameters)
        if (name.compare(parameter, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

} // namespace Corbalt::Reports
