/*
 * Draws picture slots onto an off-screen surface and checks the result pixel by pixel, together
 * with the status text that drawing hands back. A test builds its ImageSlots, passes them through
 * Canvas::draw, which assembles the state for dw::DrawCanvas, and then reads the surface with At,
 * Colours or Picture. The file list decides the view: one name gives the hatched canvas with
 * bitmap and frames, several names give a text listing. The last test paints nothing and asks
 * dw::CanvasPixelAt which bitmap pixel and frame lie under a pointer position.
 */
#include <QtTest>
#include <climits>
#include <set>

#include "BitmapRows.h"
#include "bitmap/FileList.h"
#include "canvas/DrawCanvas.h"
#include "codec/generator/PatternRecord.h"

using dw::DrawingSurface;
using dw::ImageSlots;
using dw::PictureEntry;

namespace {

// The main window's canvas is 344 x 520 with a one-pixel frame.
const QSize kCanvas(342, 518);
// A name ends with a carriage return, so this list holds one name and selects the bitmap view;
// batchListing passes two or three names.
const std::string kOneEntry = "Bmp\r";

constexpr QRgb kWhite = 0xFFFFFF, kFace = 0xF0F0F0, kBlack = 0x000000;
constexpr QRgb kGreen = 0x00FF00, kRed = 0xFF0000, kBlue = 0x0000FF;

// An RGB32 image reports alpha 0xFF, so without the mask a green pixel would read 0xFF00FF00 and
// differ from kGreen. Nothing is clipped: the point must lie on the surface.
QRgb At(const DrawingSurface& s, int x, int y) { return s.image().pixel(x, y) & 0xFFFFFFu; }

PictureEntry Entry(const dw::Bitmap& bitmap) { return PictureEntry::of({bitmap}); }

dw::Bitmap Filled(int w, int h, char pixel) {
    dw::Bitmap bitmap(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) bitmap.setPixel(x, y, pixel == '1');
    return bitmap;
}

// 84 x 48 with pixels (1, 1), (2, 1) and (84, 48) set: shows both orientation and mirroring.
dw::Bitmap Gamebuino() {
    dw::Bitmap bitmap(84, 48);
    // setPixel counts from zero: (0, 0) here is pixel (1, 1) of the comment above, and (83, 47) is
    // (84, 48). Two neighbours at the top and one pixel in the opposite corner end up elsewhere if
    // the picture is turned or flipped.
    bitmap.setPixel(0, 0);
    bitmap.setPixel(1, 0);
    bitmap.setPixel(83, 47);
    return bitmap;
}

QString Name(QRgb colour) {
    switch (colour) {
        case kWhite:
            return QStringLiteral("white");
        case kFace:
            return QStringLiteral("face");
        case kBlack:
            return QStringLiteral("black");
        case kGreen:
            return QStringLiteral("green");
        case kRed:
            return QStringLiteral("red");
        case kBlue:
            return QStringLiteral("blue");
        default:
            return QString::number(colour, 16);
    }
}

// The colours found in a rectangle, by name, sorted.
QStringList Colours(const DrawingSurface& s, const QRect& area) {
    std::set<QRgb> found;
    // Keeps At inside the image. An area wholly off the surface gives an empty list, so a check
    // that a colour is absent there holds without reading a pixel.
    const QRect clipped = area & s.image().rect();
    for (int y = clipped.top(); y <= clipped.bottom(); ++y)
        for (int x = clipped.left(); x <= clipped.right(); ++x) found.insert(At(s, x, y));
    QStringList names;
    for (QRgb colour : found) names << Name(colour);
    // The set is ordered by colour value; sorting the names lets the tests write their expected
    // lists alphabetically.
    names.sort();
    return names;
}

// A rectangle as text: 'g' green, 'k' black, 'w' white, '?' anything else.
QString Picture(const DrawingSurface& s, const QRect& area) {
    QString out;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = At(s, x, y);
            out += p == kGreen ? 'g' : p == kBlack ? 'k' : p == kWhite ? 'w' : '?';
        }
        out += '\n';
    }
    return out;
}

// Line spacing depends on the font in use, so it is measured: a new surface has its text position
// at the top, and one endLine leaves y at exactly one line, even below the edge of a 1 x 1 image.
int LineHeight() {
    DrawingSurface probe(QSize(1, 1));
    probe.endLine();
    return probe.textPosition().y();
}

// Pairs one surface with the status of the latest draw. A second draw paints over the same
// surface, which gamebuinoAtZoom2 and batchWithoutSlotsLeavesCanvas rely on, and replaces the
// status.
struct Canvas {
    DrawingSurface surface{kCanvas};
    std::optional<std::string> status;

    void draw(const std::string& fileList, ImageSlots& images, int zoom, bool frames, int format = 0) {
        dw::OutputSettings output;
        // `format` is an index, not an enum value: 0 is the format that counts a record's bytes as
        // typed, 1 is Arduboy, 2 is Arduboy2. An index for which FormatAt has no value falls back
        // to Arduboy.
        output.format = dw::FormatAt(format).value_or(dw::OutputFormat::Arduboy);
        status = dw::DrawCanvas(surface, {fileList, images, zoom, frames, output});
    }
};

}  // namespace

// Lets addColumn and QFETCH carry whole slot lists through the data tables. The macro has to stand
// at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(ImageSlots)

class DrawCanvasTest : public QObject {
    Q_OBJECT
private slots:
    void bitmapArea_data();
    void bitmapArea();
    void gamebuinoAtZoom2();
    void framesAtZoom4();
    void emptyCanvasShowsFramesAndKeepsStatus();
    void framesOff();
    void largeBitmapCutAtCanvasEdge();
    void arduboyDrawsNaturalAndCountsTurnedBytes();
    void arduboy2ShowsLitPixelsWhiteOnBlack();
    void shortRecordDrawsMissingRowsWhite();
    void slotOneWithoutBitmap_data();
    void slotOneWithoutBitmap();
    void anyZoom_data();
    void anyZoom();
    void batchListing_data();
    void batchListing();
    void batchWithoutSlotsLeavesCanvas();
    void pixelUnderThePointer_data();
    void pixelUnderThePointer();
};

void DrawCanvasTest::bitmapArea_data() {
    QTest::addColumn<int>("zoom");
    QTest::addColumn<QString>("expected");
    auto lines = [](std::initializer_list<const char*> rows) {
        QString out;
        for (const char* row : rows) out += QString::fromLatin1(row) + '\n';
        return out;
    };
    // The pixels grow with the zoom while the green line stays one pixel wide: zoom 1 gives 3 + 2
    // by 2 + 2 characters, zoom 2 gives 6 + 2 by 4 + 2, and zoom 3 gives 9 + 2 by 6 + 2.
    QTest::newRow("zoom 1: pixels one to one") << 1 << lines({"ggggg", "gkwkg", "gwkwg", "ggggg"});
    QTest::newRow("zoom 2") << 2 << lines({"gggggggg", "gkkwwkkg", "gkkwwkkg", "gwwkkwwg", "gwwkkwwg", "gggggggg"});
    QTest::newRow("zoom 3") << 3
                            << lines({"ggggggggggg", "gkkkwwwkkkg", "gkkkwwwkkkg", "gkkkwwwkkkg", "gwwwkkkwwwg",
                                      "gwwwkkkwwwg", "gwwwkkkwwwg", "ggggggggggg"});
}

// The green box runs from (z - 1, z - 1) to (z(W + 1), z(H + 1)), pixel (j, i) covers z x z from (zj, zi).
void DrawCanvasTest::bitmapArea() {
    QFETCH(int, zoom);
    QFETCH(QString, expected);
    ImageSlots images{Entry(dw::test::FromRows({"101", "010"}))};
    Canvas canvas;
    canvas.draw(kOneEntry, images, zoom, false);
    const QRect box(QPoint(zoom - 1, zoom - 1), QPoint(zoom * 4, zoom * 3));
    QCOMPARE(Picture(canvas.surface, box), expected);
    // Just outside the box is background again.
    QVERIFY(
        !Colours(canvas.surface, QRect(box.right() + 1, box.top(), 1, box.height())).contains(QStringLiteral("green")));
    QVERIFY(!Colours(canvas.surface, QRect(box.left(), box.bottom() + 1, box.width(), 1))
                 .contains(QStringLiteral("green")));
    QCOMPARE(canvas.status, std::optional<std::string>("3x2 pixels, 2 bytes"));
}

void DrawCanvasTest::gamebuinoAtZoom2() {
    ImageSlots images{Entry(Gamebuino())};
    Canvas canvas;
    canvas.draw(kOneEntry, images, 2, false);
    const DrawingSurface& s = canvas.surface;
    // A row takes whole bytes: 84 pixels need 11, and 48 rows of 11 make 528.
    QCOMPARE(canvas.status, std::optional<std::string>("84x48 pixels, 528 bytes"));
    for (int y = 1; y <= 98; ++y) {
        QCOMPARE(At(s, 1, y), kGreen);
        QCOMPARE(At(s, 170, y), kGreen);
    }
    for (int x = 1; x <= 170; ++x) {
        QCOMPARE(At(s, x, 1), kGreen);
        QCOMPARE(At(s, x, 98), kGreen);
    }
    QCOMPARE(Colours(s, QRect(2, 2, 4, 2)), (QStringList{"black"}));     // pixels (1, 1) and (2, 1)
    QCOMPARE(Colours(s, QRect(168, 96, 2, 2)), (QStringList{"black"}));  // pixel (84, 48)
    QCOMPARE(Colours(s, QRect(6, 2, 162, 94)), (QStringList{"white"}));
    QCOMPARE(Colours(s, QRect(166, 96, 2, 2)), (QStringList{"white"}));

    // The dotted Gamebuino frame runs over the green right and bottom edges.
    canvas.draw(kOneEntry, images, 2, true);
    for (int y = 1; y <= 98; ++y) QCOMPARE(At(s, 170, y), (170 + y) % 2 == 0 ? kBlue : kGreen);
    for (int x = 1; x <= 170; ++x) QCOMPARE(At(s, x, 98), (x + 98) % 2 == 0 ? kBlue : kGreen);
    // Column 171 and row 99 lie just outside the frame. Both areas stop short of the blue label
    // that starts at (141, 99), whose text would otherwise be found.
    QVERIFY(!Colours(s, QRect(171, 0, 1, 99)).contains(QStringLiteral("blue")));
    QVERIFY(!Colours(s, QRect(0, 99, 141, 1)).contains(QStringLiteral("blue")));
}

// A frame edge lies where the green box of a bitmap of that size would end. For 64 x 128 that is 4
// * 65 = 260 and 4 * 129 = 516, in red; for 84 x 48 it is 4 * 85 = 340 and 4 * 49 = 196, in blue.
void DrawCanvasTest::framesAtZoom4() {
    ImageSlots images;
    Canvas canvas;
    canvas.draw(kOneEntry, images, 4, true);
    const DrawingSurface& s = canvas.surface;
    // Dotted edges: the dots fall where x + y is even.
    QCOMPARE(At(s, 260, 100), kRed);
    QCOMPARE(At(s, 100, 516), kRed);
    QCOMPARE(At(s, 340, 100), kBlue);
    QCOMPARE(At(s, 100, 196), kBlue);
    QVERIFY(At(s, 260, 101) != kRed);
    // Neighbouring columns and rows must hold no dots, which shows the lines are one pixel wide.
    // The column areas end one row before the crossing bottom edge: a height of 516 from row 0
    // reaches row 515.
    QVERIFY(!Colours(s, QRect(259, 0, 1, 516)).contains(QStringLiteral("red")));
    QVERIFY(!Colours(s, QRect(261, 200, 1, 316)).contains(QStringLiteral("red")));
    QVERIFY(!Colours(s, QRect(0, 517, 342, 1)).contains(QStringLiteral("red")));
    QVERIFY(!Colours(s, QRect(341, 0, 1, 196)).contains(QStringLiteral("blue")));

    // "Gamebuino": its opaque box starts at (281, 197) and hides the hatch.
    const int line = LineHeight();
    // Two rows less than the line step, to stay inside the opaque box. White is missing from the
    // expected colours, which shows that no hatch line comes through.
    const QRect label(281, 197, 40, line - 2);
    QCOMPARE(Colours(s, label), (QStringList{"blue", "face"}));
    QCOMPARE(At(s, 281, 197), kFace);
    QVERIFY(Colours(s, QRect(280, 197, 1, line)).contains(QStringLiteral("white")));  // hatch left of it
    QVERIFY(Colours(s, QRect(281, 196, 40, 1)).contains(QStringLiteral("blue")));     // the frame right above
}

void DrawCanvasTest::emptyCanvasShowsFramesAndKeepsStatus() {
    ImageSlots images;
    Canvas canvas;
    canvas.draw(kOneEntry, images, 2, true);
    QCOMPARE(canvas.status, std::nullopt);
    const DrawingSurface& s = canvas.surface;
    QCOMPARE(Colours(s, QRect(0, 0, 120, 90)), (QStringList{"face", "white"}));  // hatch
    QCOMPARE(At(s, 130, 0), kRed);
    QCOMPARE(At(s, 0, 258), kRed);
    QCOMPARE(At(s, 170, 0), kBlue);
    QCOMPARE(At(s, 0, 98), kBlue);
    // The four labels at (141, 99), (149, 115), (133, 179) and (133, 195).
    const int line = LineHeight();
    // Each label is checked twice: the corner of its box has the button face colour, and the text
    // colour occurs within the first 30 columns.
    for (const auto& [at, colour] : {std::pair{QPoint(141, 99), kBlue}, std::pair{QPoint(149, 115), kBlue},
                                     std::pair{QPoint(133, 179), kRed}, std::pair{QPoint(133, 195), kRed}}) {
        QCOMPARE(At(s, at.x(), at.y()), kFace);
        QVERIFY(Colours(s, QRect(at, QSize(30, line - 2))).contains(Name(colour)));
    }
}

void DrawCanvasTest::framesOff() {
    ImageSlots images{Entry(Gamebuino())};
    Canvas canvas;
    canvas.draw(kOneEntry, images, 2, false);
    QCOMPARE(Colours(canvas.surface, canvas.surface.image().rect()), (QStringList{"black", "face", "green", "white"}));
}

void DrawCanvasTest::largeBitmapCutAtCanvasEdge() {
    ImageSlots images{Entry(Filled(255, 255, '1'))};
    Canvas canvas;
    canvas.draw(kOneEntry, images, 2, false);
    const DrawingSurface& s = canvas.surface;
    // A row of 255 pixels takes 32 bytes, and 255 * 32 is 8160. The box would end at 2 * 256 = 512
    // both ways: that is past the last column, 341, but above the last row, 517, so the bottom
    // line and some hatch below it still show.
    QCOMPARE(canvas.status, std::optional<std::string>("255x255 pixels, 8160 bytes"));
    QCOMPARE(Colours(s, QRect(2, 2, 340, 510)), (QStringList{"black"}));
    QCOMPARE(Colours(s, QRect(1, 512, 341, 1)), (QStringList{"green"}));
    QCOMPARE(Colours(s, QRect(0, 513, 342, 5)), (QStringList{"face", "white"}));
}

void DrawCanvasTest::arduboyDrawsNaturalAndCountsTurnedBytes() {
    ImageSlots images{Entry(Gamebuino())};
    Canvas canvas;
    canvas.draw(kOneEntry, images, 2, false, 1);
    // Eight rows share a byte here: 48 rows make 6 pages of 84 columns, so 504 bytes.
    QCOMPARE(canvas.status, std::optional<std::string>("84x48 pixels, 504 bytes"));
    const DrawingSurface& s = canvas.surface;
    QCOMPARE(At(s, 170, 98), kGreen);
    QCOMPARE(Colours(s, QRect(2, 2, 4, 2)), (QStringList{"black"}));
    QCOMPARE(Colours(s, QRect(168, 96, 2, 2)), (QStringList{"black"}));
    // Bitmap pixel (1, 2), right below the first one. If the picture were drawn turned, the black
    // pixel (2, 1) would land here.
    QCOMPARE(Colours(s, QRect(2, 4, 2, 2)), (QStringList{"white"}));
}

void DrawCanvasTest::arduboy2ShowsLitPixelsWhiteOnBlack() {
    // Top row black, white, black; bottom row white, black, white.
    ImageSlots images{dw::test::TypedEntry(std::string{3, 2, '\xA0', '\x40'})};
    // The typed bytes are width, height and then the rows, leftmost pixel in the highest bit: 0xA0
    // is 1010 0000 and gives 101, 0x40 is 0100 0000 and gives 010.
    Canvas canvas;
    canvas.draw(kOneEntry, images, 2, false, 2);
    QCOMPARE(canvas.status, std::optional<std::string>("3x2 pixels, 3 bytes"));  // one page, a byte a column
    const DrawingSurface& s = canvas.surface;
    QCOMPARE(Colours(s, QRect(2, 2, 2, 2)), (QStringList{"black"}));  // a dark pixel is unlit
    QCOMPARE(Colours(s, QRect(4, 2, 2, 2)), (QStringList{"white"}));  // a light one lit
    QCOMPARE(Colours(s, QRect(2, 4, 2, 2)), (QStringList{"white"}));
    QCOMPARE(At(s, 1, 1), kGreen);
}

// Rows a typed record lacks are white; the first format counts its bytes as typed.
void DrawCanvasTest::shortRecordDrawsMissingRowsWhite() {
    // Width 8 and height 4 call for four one-byte rows, but only two follow. At zoom 1 the rows
    // present lie at y 1 and 2, the missing ones at y 3 and 4.
    ImageSlots images{dw::test::TypedEntry(std::string{8, 4, '\xFF', '\xFF'})};
    Canvas canvas;
    canvas.draw(kOneEntry, images, 1, false);
    QCOMPARE(canvas.status, std::optional<std::string>("8x4 pixels, 2 bytes"));
    QCOMPARE(Colours(canvas.surface, QRect(1, 1, 8, 2)), (QStringList{"black"}));
    QCOMPARE(Colours(canvas.surface, QRect(1, 3, 8, 2)), (QStringList{"white"}));

    // The Arduboy format counts the complete turned record.
    canvas.draw(kOneEntry, images, 1, false, 1);
    QCOMPARE(canvas.status, std::optional<std::string>("8x4 pixels, 8 bytes"));
}

void DrawCanvasTest::slotOneWithoutBitmap_data() {
    QTest::addColumn<ImageSlots>("images");
    QTest::addColumn<int>("format");
    // Sits in the second slot of each case: the canvas must not pass over an empty or failed first
    // slot and draw this one instead.
    const PictureEntry bitmap = Entry(Filled(8, 8, '1'));
    QTest::newRow("failure text after a batch") << ImageSlots{PictureEntry::failed({dw::kBadImage, {}}), bitmap} << 0;
    QTest::newRow("failure text, Arduboy format")
        << ImageSlots{PictureEntry::failed({dw::kCancelled, {}}), bitmap} << 1;
    QTest::newRow("not processed yet") << ImageSlots{PictureEntry{}, bitmap} << 0;
}

void DrawCanvasTest::slotOneWithoutBitmap() {
    QFETCH(ImageSlots, images);
    QFETCH(int, format);
    const ImageSlots before = images;
    Canvas canvas;
    canvas.draw(kOneEntry, images, 2, true, format);
    QCOMPARE(canvas.status, std::nullopt);
    QVERIFY(images == before);
    const QStringList colours = Colours(canvas.surface, canvas.surface.image().rect());
    QVERIFY(!colours.contains(QStringLiteral("green")) && !colours.contains(QStringLiteral("black")));
    QVERIFY(colours.contains(QStringLiteral("red")) && colours.contains(QStringLiteral("blue")));
}

void DrawCanvasTest::anyZoom_data() {
    QTest::addColumn<int>("zoom");
    QTest::addColumn<bool>("bitmapShows");
    QTest::newRow("0") << 0 << false;
    QTest::newRow("-3") << -3 << false;
    // INT_MIN has no positive counterpart in int, and INT_MAX * 255 does not fit in one, so these
    // rows reach coordinates that plain int arithmetic cannot hold.
    QTest::newRow("INT_MIN") << INT_MIN << false;
    QTest::newRow("9") << 9 << true;
    QTest::newRow("1000000") << 1000000 << false;
    QTest::newRow("INT_MAX") << INT_MAX << false;
}

// Out-of-range zooms neither crash nor overflow; below 1 no bitmap is drawn,
// a huge zoom puts it beyond the canvas, and the status still reports it.
void DrawCanvasTest::anyZoom() {
    QFETCH(int, zoom);
    QFETCH(bool, bitmapShows);
    ImageSlots images{Entry(Filled(255, 255, '1'))};
    Canvas canvas;
    canvas.draw(kOneEntry, images, zoom, true);
    QCOMPARE(canvas.status, std::optional<std::string>("255x255 pixels, 8160 bytes"));
    const QStringList colours = Colours(canvas.surface, canvas.surface.image().rect());
    QCOMPARE(colours.contains(QStringLiteral("black")), bitmapShows);
    QCOMPARE(colours.contains(QStringLiteral("green")), bitmapShows);
    if (bitmapShows) {
        QCOMPARE(At(canvas.surface, 8, 8), kGreen);
        // The area covers x 9 to 341 and y 9 to 408. Frames are on, and the blue bottom edge falls
        // on 9 * 49 = 441, so the area has to stop above it to be purely black.
        QCOMPARE(Colours(canvas.surface, QRect(9, 9, 333, 400)), (QStringList{"black"}));
    }
}

void DrawCanvasTest::batchListing_data() {
    QTest::addColumn<QString>("fileList");
    QTest::addColumn<ImageSlots>("images");
    QTest::addColumn<QString>("lines");  // the colours on each text line besides white: b blue, k black, g green, r red
    const PictureEntry done = Entry(Filled(3, 3, '1'));
    // Each part between bars is one text line: a blue heading, then a black name followed by green
    // for a finished picture, red for a failed one and nothing for a slot not yet processed. The
    // last part, '-', is a blank line.
    QTest::newRow("three pictures, the second failed")
        << "a.png\rbad.png\rc.png\r" << ImageSlots{done, PictureEntry::failed({dw::kBadImage, {}}), PictureEntry{}}
        << "b|kg|kr|k|-";
    QTest::newRow("more names than slots") << "a.png\rb.png\rc.png\r" << ImageSlots{done, done} << "b|kg|kg|k|-";
    // 107 and 111 are the character codes of 'k' and 'o', and a record starts with its width and
    // height. The record of this good picture therefore begins with "ko", yet its line must still
    // be green.
    QTest::newRow("a bitmap that reads ko is OK")
        << "a.png\rb.png\r" << ImageSlots{Entry(Filled(107, 111, '0')), PictureEntry::failed({dw::kTooLarge, {}})}
        << "b|kg|kr|-";
}

void DrawCanvasTest::batchListing() {
    QFETCH(QString, fileList);
    QFETCH(ImageSlots, images);
    QFETCH(QString, lines);
    Canvas canvas;
    canvas.draw(fileList.toStdString(), images, 2, true);
    QCOMPARE(canvas.status, std::nullopt);
    const int height = LineHeight();
    const QStringList expected = lines.split('|');
    for (int k = 0; k < expected.size(); ++k) {
        QStringList want{QStringLiteral("white")};
        for (QChar c : expected[k])
            if (c != '-') want << (c == 'b' ? "blue" : c == 'k' ? "black" : c == 'g' ? "green" : "red");
        want.sort();
        // The match is exact. Frames are switched on, so a frame dot in a colour the line does not
        // want would fail here; the listing has to ignore that flag.
        QCOMPARE(Colours(canvas.surface, QRect(0, k * height, kCanvas.width(), height)), want);
    }
    // The rest of the canvas is white.
    const int below = static_cast<int>(expected.size()) * height;
    QCOMPARE(Colours(canvas.surface, QRect(0, below, kCanvas.width(), kCanvas.height() - below)),
             (QStringList{"white"}));
}

void DrawCanvasTest::batchWithoutSlotsLeavesCanvas() {
    ImageSlots none;
    Canvas canvas;
    canvas.draw(kOneEntry, none, 2, true);
    // A QImage copy shares its pixels until one side is written to, so this one keeps the first
    // drawing whatever the next draw does to the surface.
    const QImage before = canvas.surface.image();
    canvas.draw("a.png\rb.png\r", none, 2, true);
    QCOMPARE(canvas.status, std::nullopt);
    QCOMPARE(canvas.surface.image(), before);
}

void DrawCanvasTest::pixelUnderThePointer_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("current");
    QTest::addColumn<QPoint>("drawn");  // the bitmap pixel of the drawing under the pointer
    QTest::addColumn<int>("frame");     // -1: none
    QTest::addColumn<QPoint>("inCurrent");
    // A 9 x 7 sheet of four 3 x 2 frames 1 pixel apart (at x 1 and 5, y 1
    // and 4) and beside it a 4 x 4 picture no frame fits in, frame 4.
    const int arduboy2 = static_cast<int>(dw::OutputFormat::Arduboy2);
    const int gamebuino = static_cast<int>(dw::OutputFormat::Gamebuino);
    // Frames count row by row, so frame 3 starts at (5, 4) and contains (6, 5). Measured from the
    // current frame 0, which starts at (1, 1), that pixel is (5, 4).
    QTest::newRow("another cell") << arduboy2 << 0 << QPoint(6, 5) << 3 << QPoint(5, 4);
    QTest::newRow("the current cell") << arduboy2 << 3 << QPoint(6, 5) << 3 << QPoint(1, 1);
    QTest::newRow("between cells") << arduboy2 << 0 << QPoint(4, 1) << -1 << QPoint(3, 0);
    QTest::newRow("the picture beside") << arduboy2 << 0 << QPoint(10, 2) << 4 << QPoint(9, 1);
    // The second picture starts at (9, 0), directly at the edge of the sheet, so (1, 1) lies at
    // (-8, 1) from it.
    QTest::newRow("current beside, a cell left of it") << arduboy2 << 4 << QPoint(1, 1) << 0 << QPoint(-8, 1);
    QTest::newRow("left of the drawing") << arduboy2 << 0 << QPoint(-2, 1) << -1 << QPoint(-3, 0);
    QTest::newRow("past the right") << arduboy2 << 0 << QPoint(20, 1) << -1 << QPoint(19, 0);
    // The formats of the record show the current frame's picture alone.
    QTest::newRow("record, the picture shown") << gamebuino << 4 << QPoint(1, 1) << 4 << QPoint(1, 1);
    QTest::newRow("record, a cell of the sheet") << gamebuino << 0 << QPoint(6, 5) << 3 << QPoint(5, 4);
}

void DrawCanvasTest::pixelUnderThePointer() {
    QFETCH(int, format);
    QFETCH(int, current);
    QFETCH(QPoint, drawn);
    QFETCH(int, frame);
    QFETCH(QPoint, inCurrent);
    const ImageSlots images{PictureEntry::of({dw::Bitmap(9, 7), dw::Bitmap(4, 4)}, dw::FrameGrid{3, 2, 1})};
    dw::OutputSettings output;
    output.format = static_cast<dw::OutputFormat>(format);
    dw::CanvasState state{kOneEntry, images, 2, false, output};
    state.currentFrame = static_cast<std::size_t>(current);
    // Pixel 0 covers canvas columns 2 and 3, and 2 * x + 3 hits the second of the pair. For x = -2
    // the pointer is at -1, and (-1 - 2) / 2 has to round down to -2; truncation would give -1.
    const std::optional<dw::CanvasPixel> pixel = dw::CanvasPixelAt(state, QPoint(2 * drawn.x() + 3, 2 * drawn.y() + 3));
    // A result is expected outside the drawing as well; only its frame is empty there.
    QVERIFY(pixel);
    QCOMPARE(pixel->frame ? static_cast<int>(*pixel->frame) : -1, frame);
    QCOMPARE(QPoint(pixel->x, pixel->y), inCurrent);
}

// Supplies main() with the application object that fonts need. The .moc file is included below
// because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(DrawCanvasTest)
#include "DrawCanvasTest.moc"
