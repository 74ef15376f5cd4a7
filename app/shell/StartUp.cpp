/*
 * Decides whether windows can be seen, reports start-up failures accordingly, and creates the
 * progress window only on demand. DisplayOf works from the arguments and environment alone, and
 * its result later tells ReportStartUpError whether to add a message box to the line on standard
 * error.
 */
#include "app/shell/StartUp.h"

#include "app/screenkit/QtProgressWindow.h"
#include "common/PromptService.h"

#include <cstdio>

namespace Corbalt::Shell {

Display DisplayOf(const QStringList &arguments, const QProcessEnvironment &environment)
{
    QString platform = environment.value(QStringLiteral("QT_QPA_PLATFORM"));
    const qsizetype option = arguments.indexOf(QStringLiteral("-platform"));
    const bool chosenByArgument = option >= 0 && option + 1 < arguments.size();
    // The argument wins over the environment variable. A trailing -platform with no value after it
    // is ignored.
    if (chosenByArgument)
        platform = arguments.at(option + 1);
    // Only the name before the first colon counts, so "Offscreen:size=1" is compared as
    // "offscreen".
    platform = platform.section(QLatin1Char(':'), 0, 0).trimmed().toLower();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return Display::Hidden;
    if (chosenByArgument)
        return Display::Visible;
    // Only an unset platform, xcb or wayland is checked for a display. Another platform named in
    // the environment counts as visible.
    const bool desktopPlatform = platform.isEmpty() || platform == QLatin1String("xcb") ||
        platform.startsWith(QLatin1String("wayland"));
    if (desktopPlatform && environment.value(QStringLiteral("DISPLAY")).isEmpty() &&
        environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty())
        return Display::Missing;
    return Display::Visible;
}

QString StartUpErrorText(const CorbaltError &e)
{
    QString description = e.Description();
    // Pairs go first; replacing lone carriage returns first would turn each "\r\n" into two line
    // breaks.
    description.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QString text = QStringLiteral("Corbalt: ");
    if (!e.Source().isEmpty())
        text += e.Source().trimmed() + QStringLiteral(": ");
    return text + description.trimmed();
}

void ReportStartUpError(const CorbaltError &e, Display display)
{
    // Written before the box opens, so the text is out even while the box waits for an answer.
    const QByteArray line = StartUpErrorText(e).toLocal8Bit() + '\n';
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);
    std::fflush(stderr);
    if (display == Display::Visible)
        Prompts().Show(e.Description(), MsgBox::Critical, ErrorTitle(e));
}

ProgressWindowOnDemand::ProgressWindowOnDemand() = default;

ProgressWindowOnDemand::~ProgressWindowOnDemand() = default;

ScreenKit::QtProgressWindow &ProgressWindowOnDemand::window()
{
    if (!m_window)
        m_window = std::make_unique<ScreenKit::QtProgressWindow>();
    return *m_window;
}

void ProgressWindowOnDemand::Start(const QString &caption, int maximum)
{
    window().Start(caption, maximum);
}

void ProgressWindowOnDemand::SetValue(int value)
{
    window().SetValue(value);
}

void ProgressWindowOnDemand::SetCaption(const QString &caption)
{
    window().SetCaption(caption);
}

void ProgressWindowOnDemand::Finish()
{
    window().Finish();
}

bool ProgressWindowOnDemand::Cancelled() const
{
    // Asking does not create the window; until something has been reported the answer is false.
    return m_window && m_window->Cancelled();
}

} // namespace Corbalt::Shell
