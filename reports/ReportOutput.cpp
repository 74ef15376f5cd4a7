/*
 * Writes a report's text output through a temporary file, keeps the host's default presenter and
 * looks up procedure parameters by name. Text from Write and WriteLine is encoded into a memory
 * buffer, which goes to the temporary file in large pieces. Commit writes the rest and renames the
 * temporary over the target; without it, the destructor deletes the temporary.
 */
#include "reports/ReportPresenter.h"
#include "reports/ReportVariant.h"

#include "common/CorbaltError.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace Corbalt::Reports {

namespace {
ReportPresenter *g_defaultPresenter = nullptr; // not owned
}

ReportPresenter *ReportPresenter::Default() { return g_defaultPresenter; }
void ReportPresenter::SetDefault(ReportPresenter *presenter) { g_defaultPresenter = presenter; }

ReportTextFile::ReportTextFile(const QString &path)
    : m_path(path)
{
    if (path.trimmed().isEmpty())
        throw CorbaltError(kFileErrorNumber, QStringLiteral("Report File"), QStringLiteral("No output file was given."));
    const QFileInfo info(path);
    // A link is followed to its target, since a rename over the link itself would replace the link
    // with a plain file.
    m_target = info.isSymLink() ? info.symLinkTarget() : path;
    // An earlier file keeps its permissions; a new one gets the user's usual ones.
    const QFileDevice::Permissions permissions =
        QFile::exists(m_target) ? QFile::permissions(m_target)
                                : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                      QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    // Beside the target, so that the rename stays on its file system; a name taken is tried again.
    for (int attempt = 0;; ++attempt) {
        m_file.setFileName(m_target + QStringLiteral(".%1.part").arg(QRandomGenerator::global()->generate(), 8, 16,
                                                                        QLatin1Char('0')));
        if (m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly, permissions))
            break;
        // Only a name already taken is worth another try, and the ninth failed try throws. If no
        // such file exists, the open failed for another reason, such as a folder that cannot be
        // written.
        if (attempt >= 8 || !m_file.exists())
            fail(QStringLiteral("written"), m_file.errorString());
    }
}

ReportTextFile::~ReportTextFile()
{
    if (m_committed)
        return;
    m_file.close();
    m_file.remove();
}

void ReportTextFile::fail(const QString &what, const QString &why) const
{
    throw CorbaltError(kFileErrorNumber, QStringLiteral("Report File"),
                       QStringLiteral("The file %1 could not be %2: %3").arg(QDir::toNativeSeparators(m_path), what, why));
}

namespace {
constexpr qsizetype kPendingBytes = 64 * 1024;
}

void ReportTextFile::Write(const QString &text)
{
    append(text);
}

void ReportTextFile::WriteLine(const QString &line)
{
    append(line);
    m_pending.append("\r\n", 2);
}

void ReportTextFile::append(QStringView text)
{
    // A UTF-16 unit takes at most three bytes.
    const qsizetype at = m_pending.size();
    // Room is made for the worst case and the unused end is cut off below: "é" is one unit,
    // reserves three bytes and keeps two.
    m_pending.resize(at + 3 * text.size());
    char *end = m_utf8.appendToBuffer(m_pending.data() + at, text);
    m_pending.truncate(end - m_pending.constData());
    if (m_pending.size() >= kPendingBytes)
        writePending();
}

void ReportTextFile::writePending()
{
    if (m_pending.isEmpty())
        return;
    if (m_file.write(m_pending) != m_pending.size())
        fail(QStringLiteral("written"), m_file.errorString());
    m_pending.resize(0); // keeps its room for the next piece
}

QString ReportTextFile::Column(const QString &text, int width)
{
    // At width 5, "Al" gains three blanks and "Roberts" becomes "Rober".
    return width <= 0 ? QString() : text.left(width).leftJustified(width, QLatin1Char(' '));
}

void ReportTextFile::Commit()
{
    if (m_committed)
        return;
    writePending();
    // Write errors held back by buffering must show here, before the rename replaces the earlier
    // file.
    if (!m_file.flush())
        fail(QStringLiteral("saved"), m_file.errorString());
    m_file.close();
    // rename(2) puts the whole file in the old one's place at once.
    if (std::rename(QFile::encodeName(m_file.fileName()).constData(), QFile::encodeName(m_target).constData()) != 0)
        fail(QStringLiteral("saved"), QString::fromLocal8Bit(std::strerror(errno)));
    // Set last, so that a failure in a step above still lets the destructor remove the temporary.
    m_committed = true;
}

QVariant ProcedureCall::Value(const QString &parameter) const
{
    // When a name was appended twice, the first value is the one returned.
    for (const auto &[name, value] : m_parameters)
        if (name.compare(parameter, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

} // namespace Corbalt::Reports
