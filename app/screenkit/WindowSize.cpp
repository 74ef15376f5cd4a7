#include "app/screenkit/WindowSize.h"

#include "common/widgets/Twips.h"

#include <QApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>

namespace Corbalt::ScreenKit {

namespace {

const char *const kDesignSize = "DesignSizeTwips";

// Watches its window's showings; a child of the window, so it goes with it.
class LayoutSizer final : public QObject
{
public:
    explicit LayoutSizer(QWidget &window)
        : QObject(&window)
        , m_window(window)
    {
        setObjectName(QStringLiteral("LayoutSizer"));
        window.installEventFilter(this);
    }

    // The next showing sizes the window afresh rather than only widening it.
    void Restart() { m_fresh = true; }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The show event comes before the window is mapped: no flicker from the resize.
        if (watched == &m_window && event->type() == QEvent::Show && m_window.isWindow()) {
            const QSize wanted = LayoutSize(m_window, DesignSize(m_window));
            m_window.resize(m_fresh ? wanted : m_window.size().expandedTo(wanted));
            m_fresh = false;
        }
        return false;
    }

private:
    QWidget &m_window; // the parent
    bool m_fresh = true;
};

QSize WorkArea(const QWidget &window)
{
    const QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().size() : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

} // namespace

QSize LayoutSize(const QWidget &window, QSize leastTwips)
{
    auto &widget = const_cast<QWidget &>(window);
    widget.ensurePolished();
    if (QLayout *layout = widget.layout())
        layout->activate();
    const QSize least(Widgets::TwipsToPixelsX(std::max(0, leastTwips.width()), &window),
                      Widgets::TwipsToPixelsY(std::max(0, leastTwips.height()), &window));
    QSize wanted = widget.sizeHint().expandedTo(least).expandedTo(widget.minimumSizeHint());
    // Never past the screen; the layout's minimum still wins over that.
    wanted = wanted.boundedTo(WorkArea(window)).expandedTo(widget.minimumSize());
    return wanted.boundedTo(widget.maximumSize());
}

void SizeFromLayout(QWidget &window, QSize leastTwips)
{
    window.setProperty(kDesignSize, leastTwips);
    LayoutSizer *sizer = nullptr;
    for (QObject *child : window.children()) {
        if ((sizer = dynamic_cast<LayoutSizer *>(child)))
            break;
    }
    if (!sizer)
        sizer = new LayoutSizer(window);
    sizer->Restart();
    window.resize(LayoutSize(window, leastTwips));
}

QSize DesignSize(const QWidget &window)
{
    return window.property(kDesignSize).toSize();
}

QFont FixedPitchFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const QFont application = QApplication::font();
    if (application.pointSizeF() > 0)
        font.setPointSizeF(application.pointSizeF());
    else if (application.pixelSize() > 0)
        font.setPixelSize(application.pixelSize());
    // Some desktops answer with a family that is not listed as fixed pitch (fontconfig's
    // "monospace" may be Noto Sans Mono, which it does not mark so): a listed one then, the one
    // our packages install first.
    if (QFontInfo(font).fixedPitch())
        return font;
    const QStringList families = QFontDatabase::families();
    QString chosen;
    for (const QString &preferred : {QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")}) {
        if (families.contains(preferred, Qt::CaseInsensitive) && QFontDatabase::isFixedPitch(preferred)) {
            chosen = preferred;
            break;
        }
    }
    for (auto it = families.cbegin(); chosen.isEmpty() && it != families.cend(); ++it) {
        if (QFontDatabase::isFixedPitch(*it) && !QFontDatabase::isPrivateFamily(*it))
            chosen = *it;
    }
    font.setFamilies({chosen.isEmpty() ? QStringLiteral("monospace") : chosen});
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    return font;
}

bool IsFixedPitchName(const QString &fontName)
{
    static const QStringList names{QStringLiteral("Courier"),  QStringLiteral("Courier New"),
                                   QStringLiteral("Lucida Console"), QStringLiteral("Consolas"),
                                   QStringLiteral("Fixedsys"), QStringLiteral("Terminal")};
    return names.contains(fontName.trimmed(), Qt::CaseInsensitive);
}

} // namespace Corbalt::ScreenKit
