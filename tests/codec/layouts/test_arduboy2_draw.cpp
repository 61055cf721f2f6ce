// Arrays drawn on a 128 x 64 Arduboy screen with the library's routines as
// the format notes describe them (Arduboy2Screen.h), at page-aligned,
// unaligned and clipped positions: every screen pixel must be the sprite's
// where it is drawn and the background elsewhere.
#include <QtTest>

#include "Arduboy2Screen.h"
#include "CodeReader.h"
#include "bitmap/FileList.h"
#include "codec/Generator.h"
#include "codec/generator/PatternRecord.h"

using namespace dw;
using namespace dw::test;

namespace {

// Generates Arduboy2 arrays from patterned frames, reads them out of the generated text, draws
// them on a simulated screen that already holds a backdrop, and compares the whole screen with
// what the source frame predicts. The data function supplies a routine, a size and a place for
// each run. The Routine value steers the rest: how many frames and masks are built, which output
// settings apply, which draw call runs and which rule gives the expected pixel. A routine added
// here has to be considered at each of those points.
enum class Routine { DrawBitmap, Overwrite, SelfMasked, Erase, PlusMask, ExternalMask, Compressed };

// Lights one pixel in three along diagonals: (1,2) sums to 3 and is lit, (1,1) sums to 2 and is
// dark. A sprite thus covers both lit and dark ground, which is what tells setting, clearing and
// overwriting apart. The same function fills the screen and predicts it, so the two cannot drift.
bool Backdrop(int x, int y) { return (x + y) % 3 == 0; }

}  // namespace

class Arduboy2DrawTest : public QObject {
    Q_OBJECT

private slots:
    void drawsThePicture_data();
    void drawsThePicture();
};

// Crosses seven routines with seven sizes and three places, 147 rows. The column names must match
// the QFETCH names in drawsThePicture, and the enum travels as an int that is cast back there.
void Arduboy2DrawTest::drawsThePicture_data() {
    QTest::addColumn<int>("routine");
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    const std::pair<Routine, const char*> routines[] = {
        {Routine::DrawBitmap, "drawBitmap"},     {Routine::Overwrite, "drawOverwrite"},
        {Routine::SelfMasked, "drawSelfMasked"}, {Routine::Erase, "drawErase"},
        {Routine::PlusMask, "drawPlusMask"},     {Routine::ExternalMask, "drawExternalMask"},
        {Routine::Compressed, "drawCompressed"},
    };
    // Heights 1, 2, 13 and 20 are not multiples of 8, so their last page is only partly used; 16,
    // 24 and 64 fill their pages.
    const QList<QSize> sizes{{1, 1}, {9, 2}, {5, 13}, {16, 16}, {7, 24}, {30, 20}, {64, 64}};
    // At y = 3 the sprite's pages straddle those of the screen. At 110,50 a 30x20 picture shows
    // only its first 18 columns and 14 rows, so clipping on the right and at the bottom is
    // covered.
    const QList<QPoint> places{{0, 0}, {5, 3}, {110, 50}};
    for (const auto& [routine, name] : routines)
        for (const QSize& size : sizes)
            for (const QPoint& at : places)
                QTest::addRow("%s %dx%d at %d,%d", name, size.width(), size.height(), at.x(), at.y())
                    << static_cast<int>(routine) << size.width() << size.height() << at.x() << at.y();
}

void Arduboy2DrawTest::drawsThePicture() {
    QFETCH(int, routine);
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(int, x);
    QFETCH(int, y);
    const auto r = static_cast<Routine>(routine);
    const bool masked = r == Routine::PlusMask || r == Routine::ExternalMask;
    // DrawBitmap and Compressed are called without a frame number, so they get one frame only.
    const bool sprites = r != Routine::DrawBitmap && r != Routine::Compressed;
    // Two frames for the Sprites routines; frame 1 is drawn.
    std::vector<Frame> frames;
    // The frame number goes into the seed of both picture and mask, so that each frame has its own
    // pattern and a wrong frame offset can show up.
    for (std::uint32_t f = 0; f < (sprites ? 2u : 1u); ++f)
        frames.push_back(
            {PatternBitmap(w, h, 0x77u + f), masked ? std::optional(PatternBitmap(w, h, 0x99u + f)) : std::nullopt});
    // A reference into the vector: frames must not grow after this point.
    const Frame& drawn = frames.back();

    OutputSettings output;
    output.format = OutputFormat::Arduboy2;
    output.mask = r == Routine::PlusMask       ? MaskMode::Plus
                  : r == Routine::ExternalMask ? MaskMode::External
                                               : MaskMode::None;
    output.compress = r == Routine::Compressed;
    // The second option puts the size in front of the data. drawBitmap is handed w and h by its
    // caller and starts at offset 0, so its array must not carry that header; the other routines
    // get no size from the call.
    const CodeOptions options{false, r != Routine::DrawBitmap, true};
    const std::string code = GenerateCodeText({PictureEntry::of(frames)}, std::string(kPlaceholderEntry) + "\r",
                                              kDefaultDefinition, options, output);
    const CodeFile file = ReadCode(code);

    Arduboy2Screen screen;
    for (int py = 0; py < Arduboy2Screen::kHeight; ++py)
        for (int px = 0; px < Arduboy2Screen::kWidth; ++px) screen.set(px, py, Backdrop(px, py));
    const int frame = static_cast<int>(frames.size()) - 1;
    switch (r) {
        case Routine::DrawBitmap:
            screen.drawBitmap(x, y, file.arrays[0].values, 0, w, h);
            break;
        case Routine::Overwrite:
            screen.drawSprite(Arduboy2Screen::Mode::Overwrite, x, y, file.arrays[0].values, frame);
            break;
        case Routine::SelfMasked:
            screen.drawSprite(Arduboy2Screen::Mode::SelfMasked, x, y, file.arrays[0].values, frame);
            break;
        case Routine::Erase:
            screen.drawSprite(Arduboy2Screen::Mode::Erase, x, y, file.arrays[0].values, frame);
            break;
        case Routine::PlusMask:
            screen.drawSprite(Arduboy2Screen::Mode::PlusMask, x, y, file.arrays[0].values, frame);
            break;
        case Routine::ExternalMask:
            // QCOMPARE returns from the function when it fails, so arrays[1] is not touched unless
            // the mask array is there.
            QCOMPARE(file.arrays.size(), std::size_t{2});
            screen.drawSprite(Arduboy2Screen::Mode::ExternalMask, x, y, file.arrays[0].values, frame,
                              &file.arrays[1].values, frame);
            break;
        case Routine::Compressed:
            QVERIFY(screen.drawCompressed(x, y, file.arrays[0].values));
            break;
    }

    // The loop walks the screen, not the sprite, so stray pixels are caught too: columns cut off
    // at the right edge that came back at the left would differ from the backdrop.
    for (int py = 0; py < Arduboy2Screen::kHeight; ++py)
        for (int px = 0; px < Arduboy2Screen::kWidth; ++px) {
            const int sx = px - x;
            const int sy = py - y;
            const bool bg = Backdrop(px, py);
            const bool inColumns = sx >= 0 && sx < w;
            bool want = bg;
            if (inColumns && sy >= 0 && sy < h) {
                // A set pixel in a Bitmap is dark, while lit on the screen means light, hence the
                // negation.
                const bool light = !drawn.image.pixel(sx, sy);
                // Only masked routines have a mask to dereference; the short circuit keeps the
                // others away from the empty optional. A set mask pixel is opaque.
                const bool opaque = !masked || drawn.mask->pixel(sx, sy);
                switch (r) {
                    case Routine::Overwrite:
                        want = light;
                        break;
                    case Routine::Erase:
                        // Light sprite pixels clear the screen and dark ones leave it as it was.
                        want = bg && !light;
                        break;
                    case Routine::PlusMask:
                    case Routine::ExternalMask:
                        want = opaque ? light : bg;
                        break;
                    default:
                        // DrawBitmap, SelfMasked and Compressed only add light: a dark sprite
                        // pixel keeps the backdrop.
                        want = bg || light;
                        break;
                }
            } else if (r == Routine::Overwrite && inColumns && sy >= h && sy < Pages(h) * 8) {
                want = false;  // the last page is written whole
            }
            if (screen.lit(px, py) != want) QFAIL(qPrintable(QStringLiteral("screen pixel %1,%2").arg(px).arg(py)));
        }
}

QTEST_APPLESS_MAIN(Arduboy2DrawTest)
#include "test_arduboy2_draw.moc"
