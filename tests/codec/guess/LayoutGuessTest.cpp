// The layout guesser on drawings written by the generator in every layout,
// given to it with the format hidden: the reading that gives the drawing
// back should come first for most and among the first three for nearly all.
#include <QtTest>
#include <map>
#include <random>

#include "Drawings.h"
#include "bitmap/FileList.h"
#include "codec/DrawingScore.h"
#include "codec/Generator.h"
#include "codec/LayoutGuess.h"
#include "codec/Parser.h"
#include "codec/Sheet.h"

using namespace dw;
using namespace dw::test;

namespace {

// The list of entries the generator takes beside the pictures: a single placeholder, ended by a
// carriage return.
const std::string kBmp = std::string(kPlaceholderEntry) + "\r";

// One way of writing a drawing. The label is also the key of the tallies, so two entries with the
// same label would be counted as one.
struct Written {
    std::string label;  // the format, as --format spells it
    OutputSettings settings;
};

// One entry for each fixed layout, and a second with compression for sprite layouts that are not
// an fxImage. Layouts flagged switchesFromUser are left out, since the settings made here fill in
// nothing beyond the format and the compression.
std::vector<Written> Layouts() {
    std::vector<Written> layouts;
    for (const OutputLayout& layout : OutputLayouts()) {
        if (layout.switchesFromUser) continue;
        OutputSettings settings;
        settings.format = layout.format;
        layouts.push_back({layout.key, settings});
        // The first entry already holds its own copy of the settings, so turning compression on
        // here changes the second entry alone.
        if (layout.sprites && !layout.fxImage) {
            settings.compress = true;
            layouts.push_back({std::string(layout.key) + " compressed", settings});
        }
    }
    return layouts;
}

// Where the drawing is what the screen shows: its ink gives the format's 1 bits.
Bitmap AsWritten(const Bitmap& ink, const OutputSettings& settings) {
    // The settings' invert switch counts as well as the layout. Where a black pixel gives a 0 bit
    // the ink is inverted first, so the 1 bits in the array are the ink either way.
    const LayoutSwitches switches = SwitchesOf(settings.format, settings.custom);
    return BlackIsOne(switches, settings.invert) ? ink : Inverted(ink);
}

// Writes one entry as code, with the size put in the data where the format does so by default. The
// other options keep their defaults.
std::string CodeOf(const PictureEntry& entry, const OutputSettings& settings) {
    CodeOptions options;
    options.size = SizeInDataByDefault(settings.format);
    return GenerateCodeText({entry}, kBmp, kDefaultDefinition, options, settings);
}

// The place of the reading that gives `frames` back, from 1; 0 when none does.
std::size_t RankOf(const std::vector<LayoutReading>& readings, const std::vector<Frame>& frames) {
    for (std::size_t i = 0; i < readings.size(); ++i) {
        const std::vector<Frame>& read = readings[i].frames;
        // A 32x16 sheet read whole is no match for its two 16x16 frames. Equal counts also let the
        // loop below index both lists with f.
        if (read.size() != frames.size()) continue;
        bool same = true;
        // Images alone are compared, so a reading with another format or mask still counts if its
        // pictures agree. The loop stops at the first frame that differs.
        for (std::size_t f = 0; f < read.size() && same; ++f) same = read[f].image == frames[f].image;
        if (same) return i + 1;
    }
    return 0;
}

// Counts for one layout or for all of them together. A case ranked first is counted in topThree
// too, so topThree is never below first.
struct Tally {
    int cases = 0;
    int first = 0;
    int topThree = 0;
    std::vector<std::string> missed;  // not among the first three
};

// Sets each pixel with the chance `density`, apart from its neighbours. The seed is given by the
// caller, so a test sees the same noise on each run.
Bitmap Noise(int w, int h, double density, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::bernoulli_distribution set(density);
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.setPixel(x, y, set(random));
    return b;
}

}  // namespace

// The first two tests hold NoiseCost to its scale, around 1 for random pixels and below 0.8 for
// drawings. The others take code through FindArrays and GuessLayouts and check the order or the
// content of the readings. The tests share no state, so each can run alone.
class LayoutGuessTest : public QObject {
    Q_OBJECT

private slots:
    void drawingsCostLessThanNoise();
    void ditheredPicturesCostLessThanNoise();
    void findsTheLayoutOfGeneratedDrawings();
    void theFirstThreeShowDifferentBits();
    void sheetsOfFramesReadAsTheirFrames();
    void plusMaskReadsAsOneMaskedFrame();
    void theSizeOfADrawingCallWins_data();
    void theSizeOfADrawingCallWins();
    void nothingToReadGivesNoReading();
};

void LayoutGuessTest::drawingsCostLessThanNoise() {
    QCOMPARE(NoiseCost({Bitmap(16, 16)}, ByteAxis::Row), 0.0);
    // Sparse noise must cost about as much as even noise. A measure that simply rewarded few set
    // pixels would put density 0.1 below the band.
    for (const double density : {0.1, 0.5}) {
        const double noise = NoiseCost({Noise(64, 32, density, 7)}, ByteAxis::Row);
        QVERIFY2(noise > 0.8 && noise < 1.3, qPrintable(QString::number(noise)));
    }
    for (const Drawing& drawing : Drawings())
        for (const ByteAxis axis : {ByteAxis::Row, ByteAxis::Column}) {
            // Layouts pack their bytes along rows or along columns, so a drawing has to stay under
            // the limit on both axes.
            const double cost = NoiseCost({drawing.ink}, axis);
            QVERIFY2(cost < 0.8, qPrintable(QString::fromStdString(drawing.name) + ": " + QString::number(cost)));
        }
}

// A shaded disc as a converter dithers it: every other pixel inside.
void LayoutGuessTest::ditheredPicturesCostLessThanNoise() {
    // Inside the disc no pixel equals its neighbour in the row or the column, which a plain
    // comparison of neighbours would take for disorder. The cost must still be that of a drawing.
    Bitmap disc(64, 48);
    for (int y = 0; y < disc.height(); ++y)
        for (int x = 0; x < disc.width(); ++x)
            if ((x - 32) * (x - 32) + (y - 24) * (y - 24) < 20 * 20) disc.setPixel(x, y, (x + y) % 2 == 0);
    const double cost = NoiseCost({disc}, ByteAxis::Row);
    QVERIFY2(cost < 0.8, qPrintable(QString::number(cost)));
    // Noise stays noise at half size.
    const double noise = NoiseCost({Noise(64, 48, 0.3, 11)}, ByteAxis::Row);
    QVERIFY2(noise > 0.8, qPrintable(QString::number(noise)));
}

// Writes each drawing in each layout and ranks the reading that returns it. The limits hold for
// the totals, so one weak layout does not fail the test by itself; the printed lines show which
// layout lost cases.
void LayoutGuessTest::findsTheLayoutOfGeneratedDrawings() {
    std::map<std::string, Tally> tallies;
    Tally all;
    for (const Written& written : Layouts()) {
        Tally& tally = tallies[written.label];
        for (const Drawing& drawing : Drawings()) {
            // The readings are compared with this picture and not with the ink, since the two are
            // opposite in layouts where black gives a 0 bit.
            const Bitmap picture = AsWritten(drawing.ink, written.settings);
            const std::string code = CodeOf(PictureEntry::of({Frame{picture}}), written.settings);
            const CodeArrays arrays = FindArrays(code);
            // Stops here so that a failure to find the array is not counted as a wrong guess.
            QVERIFY(!arrays.arrays.empty());
            // The guesser gets the text and its arrays but none of the settings, which is how the
            // format stays hidden.
            const std::vector<LayoutReading> readings = GuessLayouts(code, arrays, DefaultArray(arrays));
            const std::size_t rank = RankOf(readings, {Frame{picture}});
            for (Tally* t : {&tally, &all}) {
                ++t->cases;
                t->first += rank == 1 ? 1 : 0;
                // The rank is 0 when no reading matched, so the lower bound is needed. A rank of 2
                // adds to topThree alone; 0 or 4 adds to neither count and is listed as missed.
                t->topThree += rank >= 1 && rank <= 3 ? 1 : 0;
                if (rank == 0 || rank > 3) t->missed.push_back(drawing.name + " (" + std::to_string(rank) + ")");
            }
        }
    }
    for (const auto& [label, tally] : tallies) {
        std::string missed;
        for (const std::string& name : tally.missed) missed += " " + name + ";";
        // The joined text is a temporary that lives until the end of this statement, long enough
        // for its c_str() to be printed.
        qInfo("%-22s first %2d/%d, top 3 %2d/%d%s", label.c_str(), tally.first, tally.cases, tally.topThree,
              tally.cases, missed.empty() ? "" : (", missed:" + missed).c_str());
    }
    qInfo("all: first %d/%d, top 3 %d/%d", all.first, all.cases, all.topThree, all.cases);
    // The turned layout's reading is the plain one's picture turned, a drawing
    // as much: it comes second.
    QVERIFY2(all.first * 100 >= all.cases * 85, "the right reading first for fewer than 85%");
    // Multiplied out to stay in whole numbers. Of 136 cases 134 must pass, as 133 * 100 = 13300
    // falls short of 136 * 98 = 13328.
    QVERIFY2(all.topThree * 100 >= all.cases * 98, "the right reading among the first three for fewer than 98%");
}

// Gamebuino and Adafruit read the same bits in opposite colours: the second
// and third places should mostly go to readings of other bits, which the
// user may be after.
void LayoutGuessTest::theFirstThreeShowDifferentBits() {
    int cases = 0;
    int repeated = 0;
    for (const Written& written : Layouts()) {
        for (const Drawing& drawing : Drawings()) {
            const std::string code =
                CodeOf(PictureEntry::of({Frame{AsWritten(drawing.ink, written.settings)}}), written.settings);
            const CodeArrays arrays = FindArrays(code);
            const std::vector<LayoutReading> readings = GuessLayouts(code, arrays, DefaultArray(arrays));
            std::vector<std::vector<Bitmap>> firstThree;
            for (std::size_t i = 0; i < readings.size() && i < 3; ++i) {
                std::vector<Bitmap> ones;
                // Each picture is turned back into its 1 bits by the reading's own settings. Two
                // readings of the same bits in opposite colours then compare equal, which their
                // images would not.
                for (const Frame& frame : readings[i].frames) ones.push_back(OnePixels(frame, readings[i].settings));
                firstThree.push_back(std::move(ones));
            }
            ++cases;
            // The sizes are checked before indexing, as there may be fewer than three readings. A
            // case counts once even if all three agree.
            const bool twice =
                (firstThree.size() > 1 && firstThree[0] == firstThree[1]) ||
                (firstThree.size() > 2 && (firstThree[2] == firstThree[0] || firstThree[2] == firstThree[1]));
            repeated += twice ? 1 : 0;
        }
    }
    qInfo("the same bits twice among the first three: %d of %d", repeated, cases);
    // Where only one reading looks like a drawing, its twin may still come
    // second; without the rule it did for nearly all (125 of 136).
    QVERIFY(repeated * 3 <= cases);
}

void LayoutGuessTest::sheetsOfFramesReadAsTheirFrames() {
    // Two creatures side by side, cut into 16x16 frames.
    Bitmap sheet(32, 16);
    // Frame f fills columns 16 * f to 16 * f + 15 and has its own seed, 3 or 4.
    for (int f = 0; f < 2; ++f) {
        const Bitmap frame = Creature(16, 16, static_cast<std::uint32_t>(f + 3));
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) sheet.setPixel(16 * f + x, y, frame.pixel(x, y));
    }
    for (const Written& written : Layouts()) {
        if (!LayoutOf(written.settings.format).sprites) continue;
        // The entry keeps the sheet with a 16x16 grid and no spacing; its frames() are the cut
        // pictures that the readings are compared with below.
        const PictureEntry entry = PictureEntry::of({Frame{AsWritten(sheet, written.settings)}}, FrameGrid{16, 16, 0});
        const std::string code = CodeOf(entry, written.settings);
        const CodeArrays arrays = FindArrays(code);
        const std::vector<LayoutReading> readings = GuessLayouts(code, arrays, DefaultArray(arrays));
        QVERIFY(!readings.empty());
        // Stricter than the totals above: in each sprite layout the right frames must come first,
        // and in the format they were written in.
        QCOMPARE(RankOf(readings, entry.frames()), std::size_t{1});
        QCOMPARE(static_cast<int>(readings.front().settings.format), static_cast<int>(written.settings.format));
    }
}

void LayoutGuessTest::plusMaskReadsAsOneMaskedFrame() {
    // Opaque where the creature is and a pixel around it.
    const Bitmap ink = Creature(16, 16, 9);
    Bitmap opaque(16, 16);
    // d runs over the 3x3 square around the pixel, with d = 4 the pixel itself. At the edges this
    // asks for positions one outside the bitmap, such as x = -1, which must read as not set.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            for (int d = 0; d < 9; ++d)
                if (ink.pixel(x + d % 3 - 1, y + d / 3 - 1)) opaque.setPixel(x, y);
    OutputSettings settings;
    settings.format = OutputFormat::Arduboy2;
    settings.mask = MaskMode::Plus;
    const std::string code = CodeOf(PictureEntry::of({Frame{AsWritten(ink, settings), opaque}}), settings);
    const CodeArrays arrays = FindArrays(code);
    const std::vector<LayoutReading> readings = GuessLayouts(code, arrays, DefaultArray(arrays));
    QVERIFY(!readings.empty());
    // The image takes 32 bytes and its mask 32 more, as many as two plain 16x16 frames would. A
    // count of 1 shows that the pairs were not taken for a second frame.
    QCOMPARE(readings.front().frames.size(), std::size_t{1});
    QVERIFY(readings.front().frames.front().mask == opaque);
}

void LayoutGuessTest::theSizeOfADrawingCallWins_data() {
    // A size of 0 x 0 marks a row whose text must not give the array a size. One such row has a
    // longer name that begins with "blank", so the whole name has to match.
    QTest::addColumn<QString>("call");
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::newRow("Adafruit GFX") << "display.drawBitmap(0, 0, blank, 32, 16, WHITE);" << 32 << 16;
    QTest::newRow("u8g2") << "u8g2.drawXBM( 4, 8, 16, 32, blank );" << 16 << 32;
    QTest::newRow("another array's call") << "drawBitmap(0, 0, blanket, 32, 16, 1);" << 0 << 0;
    QTest::newRow("a declaration, not a call") << "const int blank_size[] = {64, 8};" << 0 << 0;
}

// A table of blank pixels looks the same in every shape: only the call tells.
void LayoutGuessTest::theSizeOfADrawingCallWins() {
    QFETCH(QString, call);
    QFETCH(int, w);
    QFETCH(int, h);
    std::string code = "const uint8_t blank[] PROGMEM = {";
    // 64 bytes are 512 pixels, which fits 32x16, 16x32 and 64x8 alike, so the byte count cannot
    // decide between them.
    for (int i = 0; i < 64; ++i) code += "0x00, ";
    code += "};\nvoid draw() { " + call.toStdString() + " }\n";
    const CodeArrays arrays = FindArrays(code);
    const std::vector<LayoutReading> readings = GuessLayouts(code, arrays, *FindArray(arrays, "blank"));
    QVERIFY(!readings.empty());
    const PictureSize best = readings.front().size.value_or(PictureSize{});
    if (w == 0) {
        // Just the exact pairs that stand in the rows' texts are refused. Any other shape is a
        // fair guess for blank data.
        QVERIFY2(best.width != 32 || best.height != 16, "a size no call of the array gives");
        QVERIFY2(best.width != 64 || best.height != 8, "a size no call of the array gives");
    } else {
        QCOMPARE(best.width, w);
        QCOMPARE(best.height, h);
    }
}

void LayoutGuessTest::nothingToReadGivesNoReading() {
    // No text, no array, and an array of strings. With the empty text index 0 names no array, and
    // the guesser must still answer with an empty list.
    for (const char* code : {"", "int x = 3;", "const char* names[] = {\"a\", \"b\"};"}) {
        const CodeArrays arrays = FindArrays(code);
        QVERIFY(GuessLayouts(code, arrays, 0).empty());
    }
}

// Runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(LayoutGuessTest)
#include "LayoutGuessTest.moc"
