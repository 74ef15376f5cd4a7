/*
 * Keeps controls in place on a form that changes size. Registering a control records its position,
 * its distances to the far edges and the form's size, all in twips; each later resize works out
 * new positions from that record and the form's present size. The anchor combination picks which
 * of position and size change on each axis. Controls must therefore be registered while the layout
 * still has its designed size, before the first resize is handled. Bounding the form's own size is
 * separate and is undone when the object goes.
 */
#include "common/widgets/CAnchor.h"

#include "common/RuntimeErrors.h"
#include "common/widgets/Twips.h"

#include <cmath>
#include <limits>

namespace Corbalt {

namespace {

using Widgets::PixelsToTwipsX;
using Widgets::PixelsToTwipsY;
using Widgets::TwipsToPixelsX;
using Widgets::TwipsToPixelsY;

const QString kSource = QStringLiteral("CAnchor");

// Every value is a 16-bit whole number of twips; an overflow raises error 6.
qint16 Whole16(double twips)
{
    // The range is tested on the rounded value and before the cast, because casting a double that
    // does not fit is undefined. 32767.4 still passes as 32767, while 32767.5 rounds to 32768 and
    // raises; NaN and infinity fail the finite test.
    const double rounded = std::nearbyint(twips);
    if (!std::isfinite(rounded) || rounded < std::numeric_limits<qint16>::min()
        || rounded > std::numeric_limits<qint16>::max())
        RuntimeError::Raise(RuntimeError::Overflow, kSource);
    return static_cast<qint16>(rounded);
}

// The outer size of the control's form, border and title bar included.
QSize FormSize(const QWidget *control)
{
    // Both registration and resize measure this outer size while positions are relative to the
    // control's parent. An unchanged border and title bar thus cancel out when the two sizes are
    // subtracted.
    const QWidget *form = control->window();
    return form->frameGeometry().size();
}

// What changes on each axis: a move recomputes the near edge from the form's growth, a stretch
// recomputes the size from the recorded distance to the far edge.
struct Moves
{
    bool moveX = false;
    bool stretchX = false;
    bool moveY = false;
    bool stretchY = false;
};

// Combinations are sums of the enum's values, so each case is one exact number. Top with left has
// no case and falls to the default, which leaves the control alone. Top alone and left alone never
// get here, as the resize handler deals with them first.
Moves MovesFor(int anchorPoints)
{
    switch (anchorPoints) {
    case apBottom: return {true, false, true, true};
    case apTop + apBottom: return {true, false, false, true};
    case apLeft + apBottom: return {false, false, true, true};
    case apTop + apLeft + apBottom: return {false, false, false, true};
    case apRight: return {true, true, true, false};
    case apTop + apRight: return {true, true, false, false};
    case apLeft + apRight: return {false, true, true, false};
    case apTop + apLeft + apRight: return {false, true, false, false};
    case apBottom + apRight: return {true, true, true, true};
    case apTop + apBottom + apRight: return {true, true, false, true};
    case apLeft + apBottom + apRight: return {false, true, true, false};
    case apAll: return {false, true, false, true};
    default: return {};
    }
}

} // namespace

CAnchor::~CAnchor()
{
    // m_form turns null by itself when the form is destroyed first, and then there is nothing to
    // restore.
    if (m_limited && m_form) {
        m_form->setMinimumSize(m_savedMinimum);
        m_form->setMaximumSize(m_savedMaximum);
    }
}

void CAnchor::SetFormDimensions(QWidget *yourForm, qint32 formMinTwipWidth, qint32 formMaxTwipWidth,
                                qint32 formMinTwipHeight, qint32 formMaxTwipHeight)
{
    if (!yourForm)
        return;
    // A second call gives the first form its own limits back before taking the new ones.
    if (m_limited && m_form && m_form != yourForm) {
        m_form->setMinimumSize(m_savedMinimum);
        m_form->setMaximumSize(m_savedMaximum);
        m_limited = false;
    }
    // Saved only on the first call for a form: a repeated call would otherwise take the limits set
    // here for the form's own and restore those at the end.
    if (!m_limited) {
        m_savedMinimum = yourForm->minimumSize();
        m_savedMaximum = yourForm->maximumSize();
        m_limited = true;
    }
    m_form = yourForm;
    yourForm->setMinimumSize(TwipsToPixelsX(formMinTwipWidth, yourForm), TwipsToPixelsY(formMinTwipHeight, yourForm));
    yourForm->setMaximumSize(TwipsToPixelsX(formMaxTwipWidth, yourForm), TwipsToPixelsY(formMaxTwipHeight, yourForm));
}

void CAnchor::Anchor(QWidget *Control, int anchorPoints)
{
    if (!Control)
        RuntimeError::Raise(RuntimeError::InvalidProcedureCall, kSource);
    const QSize form = FormSize(Control);
    const QRect geometry = Control->geometry();
    const double formWidth = PixelsToTwipsX(form.width(), Control);
    const double formHeight = PixelsToTwipsY(form.height(), Control);
    const double left = PixelsToTwipsX(geometry.x(), Control);
    const double top = PixelsToTwipsY(geometry.y(), Control);
    const double width = PixelsToTwipsX(geometry.width(), Control);
    const double height = PixelsToTwipsY(geometry.height(), Control);

    Entry entry;
    entry.control = Control;
    // The resize handler reads these by index: 0 the anchors, 1 and 2 the distances to the right
    // and bottom edges, 3 and 4 left and top, 5 and 6 the form's size. For a control at 40 pixels,
    // 100 wide, on a 400 pixel form at 15 twips a pixel, the right distance is 6000 - (600 + 1500)
    // = 3900.
    entry.values = {Whole16(anchorPoints),      Whole16(formWidth - (left + width)),
                    Whole16(formHeight - (top + height)), Whole16(left),
                    Whole16(top),               Whole16(formWidth),
                    Whole16(formHeight)};
    m_controls.append(entry);
}

void CAnchor::Parent_Resize_Event()
{
    for (const Entry &entry : std::as_const(m_controls)) {
        QWidget *control = entry.control;
        if (!control)
            continue; // a control the form has already destroyed
        const auto &v = entry.values;
        const int anchors = v[0];
        const QSize form = FormSize(control);
        const double formWidth = PixelsToTwipsX(form.width(), control);
        const double formHeight = PixelsToTwipsY(form.height(), control);
        QRect geometry = control->geometry();

        // Top alone and left alone are used by no screen; they keep the rule of
        // carrying the control part of the way along the other axis.
        if (anchors == apTop) {
            // The factor applies to the recorded left as well as to the growth, so left moves even
            // on a form of unchanged size.
            const qint16 left = Whole16((v[3] + formWidth - v[5]) * 0.5);
            geometry.moveLeft(TwipsToPixelsX(left, control));
            control->setGeometry(geometry);
            continue;
        }
        if (anchors == apLeft) {
            const qint16 top = Whole16((v[4] + formHeight - v[6]) * 0.6);
            geometry.moveTop(TwipsToPixelsY(top, control));
            control->setGeometry(geometry);
            continue;
        }

        const Moves moves = MovesFor(anchors);
        // Values that no rule changes keep the control's present geometry; the rules below replace
        // the others from the record, so rounding does not build up over many resizes.
        double left = PixelsToTwipsX(geometry.x(), control);
        double top = PixelsToTwipsY(geometry.y(), control);
        double width = PixelsToTwipsX(geometry.width(), control);
        double height = PixelsToTwipsY(geometry.height(), control);
        // Left comes before width, which is measured from the new left. With the right anchor
        // alone and a form grown from 6000 to 7500, left goes from 600 to 2100 and width is 7500 -
        // 2100 - 3900 = 1500, the same as before.
        if (moves.moveX)
            left = Whole16(v[3] + formWidth - v[5]);
        if (moves.stretchX)
            width = std::max<double>(0, Whole16(formWidth - left - v[1]));
        if (moves.moveY)
            top = Whole16(v[4] + formHeight - v[6]);
        if (moves.stretchY)
            height = std::max<double>(0, Whole16(formHeight - top - v[2]));
        // An unanchored control is not set at all, which spares it a round trip through twips.
        if (moves.moveX || moves.stretchX || moves.moveY || moves.stretchY)
            control->setGeometry(TwipsToPixelsX(left, control), TwipsToPixelsY(top, control),
                                 TwipsToPixelsX(width, control), TwipsToPixelsY(height, control));
    }
}

} // namespace Corbalt
