// Draws the program's icons (32 x 32 PNG files) into a folder. The screen kit ships the files
// this program made (app/screenkit/icons/); run it again only to change a picture, then look at
// the files before committing them:
//
//     g++ -std=c++20 -fPIC tools/icons/DrawIcons.cpp -o /tmp/DrawIcons $(pkg-config --cflags --libs Qt6Gui)
//     QT_QPA_PLATFORM=offscreen /tmp/DrawIcons app/screenkit/icons
//
// Simple shapes in a few clear colours, so that each reads at a glance and greys well when its
// button is disabled.

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstdio>
#include <functional>
#include <utility>

namespace {

// Shared palette for the helpers and the icon functions below. A change here recolours each icon
// that uses the colour, along with the darker outlines derived from it through darker().
const QColor kInk(40, 44, 52);
const QColor kBlue(33, 99, 186);
const QColor kLightBlue(120, 170, 230);
const QColor kGreen(46, 139, 60);
const QColor kRed(200, 40, 40);
const QColor kYellow(242, 190, 30);
const QColor kOrange(230, 120, 30);
const QColor kPaper(252, 252, 248);
const QColor kGrey(150, 155, 160);
const QColor kBrown(140, 90, 50);

// Round caps reach half the pen width past each end of a line, so a stroke needs that much room
// inside the 32 pixel canvas. The 6 wide cross of "delete" runs from 7 to 25 but paints from about
// 4 to 28.
QPen Outline(const QColor &colour, qreal width = 1.5)
{
    QPen pen(colour, width);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

// Leaves its font and pen set on the painter, so a caller that draws outlines afterwards must set
// its own pen again.
void Letter(QPainter &p, const QRectF &box, const QString &text, const QColor &colour, int pixels)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    // Sized in pixels, not points, so that the letter keeps its proportion to the fixed canvas
    // whatever the screen resolution.
    font.setPixelSize(pixels);
    font.setBold(true);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(box, Qt::AlignCenter, text);
}

void Disc(QPainter &p, const QColor &fill, const QString &text, const QColor &ink)
{
    // darker(140) divides the brightness by 1.4, so the rim keeps the hue of the fill: kBlue's
    // strongest channel goes from 186 to about 133.
    p.setPen(Outline(fill.darker(140)));
    p.setBrush(fill);
    p.drawEllipse(QRectF(2, 2, 28, 28));
    Letter(p, QRectF(2, 2, 28, 28), text, ink, 20);
}

// A sheet of paper with its top right corner folded.
void Page(QPainter &p, const QRectF &r)
{
    // The outline skips the corner and cuts across it, 7 units in and 7 down, so the sheet must be
    // wider and taller than 7. For the "new" icon, QRectF(5, 3, 19, 26) ends at x = 24, and the
    // cut runs from (17, 3) to (24, 10).
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - 7, r.top());
    path.lineTo(r.right(), r.top() + 7);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setPen(Outline(kInk, 1.2));
    p.setBrush(kPaper);
    p.drawPath(path);
    p.setBrush(QColor(220, 220, 215));
    // The folded flap fills the inner side of the cut with a darker tone. It shares the cut's two
    // end points, so the 7 here must change together with the 7 in the outline above.
    QPainterPath fold;
    fold.moveTo(r.right() - 7, r.top());
    fold.lineTo(r.right() - 7, r.top() + 7);
    fold.lineTo(r.right(), r.top() + 7);
    fold.closeSubpath();
    p.drawPath(fold);
}

// Draws count rules, step apart, with the first one at top: top 12, count 3 and the default step
// give y = 12, 16 and 20. It replaces the painter's pen, so shapes that need another pen must set
// it after this call.
void TextLines(QPainter &p, qreal left, qreal right, qreal top, int count, qreal step = 4)
{
    p.setPen(Outline(kGrey, 1.5));
    for (int i = 0; i < count; ++i)
        p.drawLine(QPointF(left, top + i * step), QPointF(right, top + i * step));
}

// A person: head and shoulders, centred on x.
void Person(QPainter &p, qreal x, qreal top, qreal scale, const QColor &colour)
{
    // The figure is 20 * scale wide and ends at top + 26 * scale, and callers must fit that into
    // 32 pixels. With top 3 and scale 1.1 the body ends at 31.6, which leaves no room to grow.
    p.setPen(Outline(colour.darker(150), 1.2));
    p.setBrush(colour);
    p.drawEllipse(QPointF(x, top + 6 * scale), 5.5 * scale, 5.5 * scale);
    QPainterPath body;
    body.moveTo(x - 10 * scale, top + 26 * scale);
    // Both control points lie 12 * scale above the base, but a cubic curve covers only three
    // quarters of that height, so the shoulders peak at top + 17 * scale, below the head, which
    // ends at top + 11.5 * scale.
    body.cubicTo(x - 10 * scale, top + 14 * scale, x + 10 * scale, top + 14 * scale, x + 10 * scale, top + 26 * scale);
    body.closeSubpath();
    p.drawPath(body);
}

// The two points must differ, because the direction is found by dividing by the distance between
// them. The tip goes 2 units past the end point, so leave room for it.
void Arrow(QPainter &p, QPointF from, QPointF to, const QColor &colour, qreal width = 3)
{
    p.setPen(Outline(colour, width));
    p.drawLine(from, to);
    const QPointF d = to - from;
    const qreal length = std::hypot(d.x(), d.y());
    // u is the unit vector along the arrow and n the one at right angles to it; the head is built
    // from these, so it turns with the arrow. From (14, 16) to (27, 16), u is (1, 0) and n is (0,
    // 1), which puts the tip at (29, 16) and the back corners at (21, 21) and (21, 11).
    const QPointF u = d / length;
    const QPointF n(-u.y(), u.x());
    QPolygonF head;
    head << to + u * 2 << to - u * 6 + n * 5 << to - u * 6 - n * 5;
    p.setBrush(colour);
    p.setPen(Outline(colour, 1));
    p.drawPolygon(head);
}

using Draw = std::function<void(QPainter &)>;

// Pairs a file name, without its extension, with the function that paints that picture. Names must
// be unique, since a second one would overwrite the first file, and plain Latin-1, as main
// converts them that way. Each function starts on a transparent canvas with a new painter, so it
// must set its own pen and brush; within a function, later shapes cover earlier ones.
const std::pair<const char *, Draw> kIcons[] = {
    {"save",
     [](QPainter &p) {
         p.setPen(Outline(kBlue.darker(160)));
         p.setBrush(kBlue);
         p.drawRoundedRect(QRectF(3, 3, 26, 26), 2, 2);
         p.setBrush(kPaper);
         p.drawRect(QRectF(8, 4, 16, 10));
         p.setBrush(QColor(60, 60, 70));
         p.drawRect(QRectF(9, 20, 14, 9));
         p.setBrush(kPaper);
         p.drawRect(QRectF(18, 21, 3, 6));
     }},
    {"undo",
     [](QPainter &p) {
         QPainterPath arc;
         arc.moveTo(10, 12);
         arc.cubicTo(22, 8, 29, 14, 27, 21);
         arc.cubicTo(25, 27, 17, 28, 13, 26);
         p.setPen(Outline(kBlue, 3.5));
         // Without this, drawPath would fill the open curve as if its ends were joined.
         p.setBrush(Qt::NoBrush);
         p.drawPath(arc);
         QPolygonF head;
         // The head is a hand-placed triangle, since Arrow draws straight shafts only. Its base at
         // x = 13 lies beyond the curve's start at x = 10, so it hides the round end of the
         // stroke.
         head << QPointF(3, 12) << QPointF(13, 4) << QPointF(13, 19);
         p.setPen(Outline(kBlue, 1));
         p.setBrush(kBlue);
         p.drawPolygon(head);
     }},
    {"new",
     [](QPainter &p) {
         Page(p, QRectF(5, 3, 19, 26));
         TextLines(p, 8, 18, 12, 3);
         p.setPen(Outline(kGreen.darker(130), 1));
         p.setBrush(kGreen);
         // Drawn after the page, so that the badge covers its lower right corner.
         p.drawEllipse(QPointF(23, 23), 7.5, 7.5);
         p.setPen(Outline(Qt::white, 2.5));
         p.drawLine(QPointF(23, 19), QPointF(23, 27));
         p.drawLine(QPointF(19, 23), QPointF(27, 23));
     }},
    {"delete",
     [](QPainter &p) {
         p.setPen(Outline(kRed, 6));
         p.drawLine(QPointF(7, 7), QPointF(25, 25));
         p.drawLine(QPointF(25, 7), QPointF(7, 25));
     }},
    {"help", [](QPainter &p) { Disc(p, kBlue, QStringLiteral("?"), Qt::white); }},
    {"about",
     [](QPainter &p) {
         // A rounded square, which sets this "i" apart from the round one of "information".
         p.setPen(Outline(QColor(20, 120, 120).darker(140)));
         p.setBrush(QColor(20, 140, 140));
         p.drawRoundedRect(QRectF(3, 3, 26, 26), 6, 6);
         Letter(p, QRectF(3, 3, 26, 26), QStringLiteral("i"), Qt::white, 22);
     }},
    {"exit",
     [](QPainter &p) {
         p.setPen(Outline(kBrown.darker(150)));
         p.setBrush(kBrown);
         p.drawRect(QRectF(4, 3, 15, 26));
         p.setBrush(kYellow);
         p.drawEllipse(QPointF(16, 17), 1.5, 1.5);
         Arrow(p, QPointF(14, 16), QPointF(27, 16), kGreen);
     }},
    {"print",
     [](QPainter &p) {
         p.setPen(Outline(kInk, 1.2));
         p.setBrush(kPaper);
         // The rear sheet comes first, so that the printer's body hides its lower edge; the front
         // sheet is drawn over the body and seems to come out of it.
         p.drawRect(QRectF(9, 3, 14, 10));
         p.setBrush(kGrey);
         p.drawRoundedRect(QRectF(3, 12, 26, 12), 2, 2);
         p.setBrush(kPaper);
         p.drawRect(QRectF(9, 19, 14, 10));
         TextLines(p, 11, 21, 23, 2, 3);
         p.setBrush(kGreen);
         p.setPen(Qt::NoPen);
         p.drawEllipse(QPointF(25, 15.5), 1.5, 1.5);
     }},
    {"email",
     [](QPainter &p) {
         p.setPen(Outline(kInk, 1.2));
         p.setBrush(kPaper);
         p.drawRect(QRectF(3, 7, 26, 18));
         p.setPen(Outline(kBlue, 2));
         p.drawLine(QPointF(4, 8), QPointF(16, 18));
         p.drawLine(QPointF(28, 8), QPointF(16, 18));
     }},
    {"lines",
     [](QPainter &p) {
         p.setPen(Outline(kInk, 1.2));
         p.setBrush(kPaper);
         p.drawRect(QRectF(3, 4, 26, 24));
         p.setPen(Outline(kGrey, 1));
         // Gives rules at y = 10, 16 and 22; 28 is left out because it is the frame's lower edge.
         for (int y = 10; y < 28; y += 6)
             p.drawLine(QPointF(4, y), QPointF(28, y));
         p.setPen(Outline(kGreen, 2.5));
         p.setBrush(Qt::NoBrush);
         QPolygonF line;
         line << QPointF(6, 23) << QPointF(12, 15) << QPointF(18, 19) << QPointF(26, 8);
         p.drawPolyline(line);
     }},
    {"wagers",
     [](QPainter &p) {
         // A betting slip with its torn stub.
         QPainterPath slip;
         slip.addRoundedRect(QRectF(3, 7, 26, 18), 2, 2);
         QPainterPath notches;
         notches.addEllipse(QPointF(21, 7), 2.5, 2.5);
         // Centred on the slip's top and bottom edges, so half of each circle bites into it.
         // Subtracting them from the path, instead of painting over them, keeps the notches
         // transparent and lets the outline follow them. The dotted line below shares their x =
         // 21.
         notches.addEllipse(QPointF(21, 25), 2.5, 2.5);
         p.setPen(Outline(kOrange.darker(150), 1.2));
         p.setBrush(kOrange);
         p.drawPath(slip.subtracted(notches));
         p.setPen(QPen(kPaper, 1.2, Qt::DotLine));
         p.drawLine(QPointF(21, 10), QPointF(21, 22));
         p.setPen(Outline(kPaper, 2));
         p.drawLine(QPointF(7, 12), QPointF(17, 12));
         p.drawLine(QPointF(7, 16), QPointF(17, 16));
         p.drawLine(QPointF(7, 20), QPointF(13, 20));
     }},
    {"scores",
     [](QPainter &p) {
         p.setPen(Outline(kInk, 1.2));
         p.setBrush(QColor(30, 40, 50));
         p.drawRoundedRect(QRectF(2, 6, 28, 20), 3, 3);
         p.setBrush(QColor(70, 80, 90));
         p.setPen(Qt::NoPen);
         p.drawRect(QRectF(5, 10, 9, 12));
         p.drawRect(QRectF(18, 10, 9, 12));
         Letter(p, QRectF(5, 10, 9, 12), QStringLiteral("3"), kYellow, 11);
         Letter(p, QRectF(18, 10, 9, 12), QStringLiteral("1"), kYellow, 11);
     }},
    {"payouts",
     [](QPainter &p) {
         p.setPen(Outline(kGreen.darker(150)));
         p.setBrush(kGreen);
         p.drawEllipse(QRectF(2, 2, 28, 28));
         p.setPen(Outline(QColor(200, 235, 200), 1.5));
         p.setBrush(Qt::NoBrush);
         p.drawEllipse(QRectF(5, 5, 22, 22));
         Letter(p, QRectF(2, 2, 28, 28), QStringLiteral("$"), Qt::white, 18);
     }},
    {"players",
     [](QPainter &p) {
         Person(p, 21, 4, 0.85, kLightBlue);
         Person(p, 12, 6, 1.0, kBlue);
     }},
    {"reports",
     [](QPainter &p) {
         Page(p, QRectF(5, 3, 22, 26));
         p.setPen(Qt::NoPen);
         p.setBrush(kBlue);
         // The three bars stand on one base line, y = 25, so a bar's top and height must change
         // together: 17 + 8, 12 + 13 and 20 + 5.
         p.drawRect(QRectF(9, 17, 3, 8));
         p.setBrush(kGreen);
         p.drawRect(QRectF(14, 12, 3, 13));
         p.setBrush(kOrange);
         p.drawRect(QRectF(19, 20, 3, 5));
         // Comes last because it sets a grey pen, which would outline the bars. It stops at x =
         // 18, short of the fold that starts at x = 20.
         TextLines(p, 9, 18, 8, 1);
     }},
    {"maintenance",
     [](QPainter &p) {
         // A wrench.
         p.save();
         // The wrench is drawn upright around (0, 0), then moved to the middle of the canvas and
         // turned 45 degrees clockwise, so its head ends up at the top right.
         p.translate(16, 16);
         p.rotate(45);
         p.setPen(Outline(QColor(90, 95, 100), 1.2));
         p.setBrush(QColor(170, 175, 180));
         QPainterPath wrench;
         wrench.addRoundedRect(QRectF(-2.5, -4, 5, 17), 2, 2);
         wrench.addEllipse(QPointF(0, -8), 6.5, 6.5);
         QPainterPath jaw;
         jaw.addRect(QRectF(-2.5, -16, 5, 8));
         // simplified() merges handle and head into one shape, so that no outline shows where they
         // overlap. The jaw starts above the head and reaches down to its centre, which leaves the
         // slot open at the top.
         p.drawPath(wrench.simplified().subtracted(jaw));
         p.restore();
     }},
    {"manager",
     [](QPainter &p) {
         Person(p, 16, 3, 1.1, kInk);
         QPolygonF tie;
         tie << QPointF(16, 19) << QPointF(18, 22) << QPointF(16, 29) << QPointF(14, 22);
         p.setPen(Qt::NoPen);
         p.setBrush(kRed);
         p.drawPolygon(tie);
     }},
    {"sports",
     [](QPainter &p) {
         // A basketball.
         p.setPen(Outline(kOrange.darker(160), 1.2));
         p.setBrush(kOrange);
         p.drawEllipse(QRectF(3, 3, 26, 26));
         p.setPen(Outline(QColor(90, 40, 10), 1.2));
         p.setBrush(Qt::NoBrush);
         p.drawLine(QPointF(16, 3), QPointF(16, 29));
         p.drawLine(QPointF(3, 16), QPointF(29, 16));
         // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. This
         // arc runs from -60 to 60 degrees, the right side of an ellipse centred at (2, 16), and
         // bulges to x = 10. The next one mirrors it from 120 to 240 degrees and bulges to x = 22.
         p.drawArc(QRectF(-6, 7, 16, 18), -60 * 16, 120 * 16);
         p.drawArc(QRectF(22, 7, 16, 18), 120 * 16, 120 * 16);
     }},
    {"schedule",
     [](QPainter &p) {
         p.setPen(Outline(kInk, 1.2));
         p.setBrush(kPaper);
         p.drawRect(QRectF(3, 5, 26, 24));
         p.setBrush(kRed);
         p.drawRect(QRectF(3, 5, 26, 7));
         p.setPen(Qt::NoPen);
         p.setBrush(kGrey);
         for (int row = 0; row < 3; ++row) {
             for (int column = 0; column < 4; ++column)
                 p.drawRect(QRectF(6 + column * 6, 14.5 + row * 4.5, 3.5, 3));
         }
         p.setBrush(kBlue);
         // Repaints one cell of the grid as the marked day: column 2, row 1 gives x = 6 + 2 * 6 =
         // 18 and y = 14.5 + 4.5 = 19. Move it along with the grid if the spacing changes.
         p.drawRect(QRectF(18, 19, 3.5, 3));
         p.setPen(Outline(kInk, 2));
         p.drawLine(QPointF(9, 3), QPointF(9, 7));
         p.drawLine(QPointF(23, 3), QPointF(23, 7));
     }},
    {"custombets",
     [](QPainter &p) {
         // A die.
         p.setPen(Outline(kInk, 1.2));
         p.setBrush(kPaper);
         p.drawRoundedRect(QRectF(4, 4, 24, 24), 5, 5);
         p.setPen(Qt::NoPen);
         p.setBrush(kRed);
         const QPointF pips[] = {{10, 10}, {22, 10}, {16, 16}, {10, 22}, {22, 22}};
         for (const QPointF &pip : pips)
             p.drawEllipse(pip, 2.5, 2.5);
     }},
    {"database",
     [](QPainter &p) {
         p.setPen(Outline(kBlue.darker(160), 1.2));
         p.setBrush(kLightBlue);
         // Works from the bottom band up (top = 20, 13, 6), so that the curved lower edge of each
         // band covers the straight top of the one beneath.
         for (int disk = 2; disk >= 0; --disk) {
             const qreal top = 6 + disk * 7;
             QPainterPath band;
             band.moveTo(5, top);
             band.lineTo(5, top + 7);
             // Sweeps from the left side through the lowest point to the right side. The ellipse
             // is centred on top + 7, where the left edge ended, so the path runs on without a
             // step; the last band reaches y = 31.
             band.arcTo(QRectF(5, top + 3, 22, 8), 180, 180);
             band.lineTo(27, top);
             band.closeSubpath();
             p.drawPath(band);
         }
         p.setBrush(QColor(190, 215, 245));
         // The lid is centred on y = 6, the top of the highest band, and hides its straight edge.
         p.drawEllipse(QRectF(5, 2, 22, 8));
     }},
    {"user",
     [](QPainter &p) {
         Person(p, 16, 3, 1.1, kGreen);
     }},
    {"login",
     [](QPainter &p) {
         // A key.
         p.setPen(Outline(kYellow.darker(160), 1.2));
         p.setBrush(kYellow);
         QPainterPath key;
         key.addEllipse(QPointF(10, 16), 7, 7);
         key.addRect(QRectF(15, 14, 14, 4));
         key.addRect(QRectF(23, 18, 3, 5));
         key.addRect(QRectF(27, 18, 2, 4));
         QPainterPath hole;
         hole.addEllipse(QPointF(8, 16), 2.5, 2.5);
         // Ring, shaft and teeth overlap or touch, so they are merged before the hole is cut;
         // otherwise the seams between them would be outlined.
         p.drawPath(key.simplified().subtracted(hole));
     }},
    {"critical",
     [](QPainter &p) {
         p.setPen(Outline(kRed.darker(150)));
         p.setBrush(kRed);
         p.drawEllipse(QRectF(2, 2, 28, 28));
         p.setPen(Outline(Qt::white, 4));
         p.drawLine(QPointF(11, 11), QPointF(21, 21));
         p.drawLine(QPointF(21, 11), QPointF(11, 21));
     }},
    {"warning",
     [](QPainter &p) {
         QPolygonF triangle;
         triangle << QPointF(16, 2.5) << QPointF(30, 28) << QPointF(2, 28);
         p.setPen(Outline(kYellow.darker(170), 1.5));
         p.setBrush(kYellow);
         p.drawPolygon(triangle);
         // The box starts at y = 9 rather than at the tip, which moves the mark down to where the
         // triangle is wide enough for it.
         Letter(p, QRectF(2, 9, 28, 19), QStringLiteral("!"), kInk, 18);
     }},
    {"question",
     [](QPainter &p) {
         // A speech bubble asking.
         QPainterPath bubble;
         bubble.addRoundedRect(QRectF(2, 3, 28, 21), 7, 7);
         QPolygonF tail;
         // The tail's upper points lie inside the bubble, which ends at y = 24, so that
         // simplified() can join both into one outline.
         tail << QPointF(8, 22) << QPointF(7, 30) << QPointF(15, 23);
         bubble.addPolygon(tail);
         p.setPen(Outline(kBlue.darker(150)));
         p.setBrush(kLightBlue.darker(115));
         p.drawPath(bubble.simplified());
         Letter(p, QRectF(2, 3, 28, 21), QStringLiteral("?"), Qt::white, 17);
     }},
    {"information", [](QPainter &p) { Disc(p, kBlue, QStringLiteral("i"), Qt::white); }},
};

} // namespace

// Writes one PNG for each entry of kIcons and prints its path. Returns 0 when done, 2 for a wrong
// argument count, and 1 when the folder or a file cannot be written.
int main(int argc, char *argv[])
{
    // Must exist before any text is drawn, as Qt's fonts depend on it. It also removes Qt's own
    // options from argc and argv, so the count is checked only afterwards.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: DrawIcons <folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // Creates missing parent folders too, and succeeds if the folder is already there.
    if (!QDir().mkpath(folder.path()))
        return 1;
    for (const auto &[name, draw] : kIcons) {
        QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, so it must be cleared before painting.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        draw(painter);
        // Painting must be finished before the image is saved; the painter would otherwise stay
        // active on it until the end of the loop body.
        painter.end();
        const QString file = folder.filePath(QString::fromLatin1(name) + QStringLiteral(".png"));
        // The .png ending selects the format. The first failure stops the run, and icons written
        // before it stay in the folder.
        if (!image.save(file)) {
            std::fprintf(stderr, "DrawIcons: cannot write %s\n", qPrintable(file));
            return 1;
        }
        std::printf("%s\n", qPrintable(file));
    }
    return 0;
}
