// The display formats (Adafruit GFX, XBM / u8g2, SSD1306 pages, Custom) read
// back with a reader written from their table: every pixel of every size,
// with and without the size header, and the parse round trips.
#include <QtTest>

#include "CodeReader.h"
#include "ReadingText.h"
#include "bitmap/FileList.h"
#include "codec/Generator.h"
#include "codec/SheetParser.h"
#include "codec/Xbm.h"
#include "codec/generator/PatternRecord.h"

using namespace dw;
using namespace dw::test;

namespace {

// Generates arrays in the display formats and checks each bit against a small independent model of
// the layout, then parses the text back. Row describes a layout, Bit finds a pixel's bit from it
// and Count gives the bytes of a picture. Single pictures also cover inversion, padding and an
// exact regeneration of the text, while sheets cover frame offsets and the named constants. A last
// check writes XBM files and loads them with Qt's own reader, so it does not depend on that model.
const std::string kBmp = std::string(kPlaceholderEntry) + "\r";

// One row of the table: which byte and bit hold pixel (x, y), and whether a
// 1 is a light pixel.
struct Row {
    bool rows;      // 8 pixels of a row a byte; else 8 rows of a column
    bool lowFirst;  // the first pixel in bit 0; else in bit 7
    bool oneLight;
};

// Finds the byte by stride and the bit by position within it. By rows with w = 9, pixel (8,1) lies
// in byte 1 * 2 + 1 = 3, at bit 7 if the high bit comes first. By columns with w = 5, pixel (2,9)
// lies in byte 1 * 5 + 2 = 7, at bit 1 if the low bit comes first. An index past the end reads as
// 0, so callers compare the array size first or missing bytes would pass for zeros.
bool Bit(const std::vector<int>& values, std::size_t start, int w, int x, int y, const Row& row) {
    const int along = row.rows ? x % 8 : y % 8;
    const int bit = row.lowFirst ? along : 7 - along;
    const std::size_t index = start + static_cast<std::size_t>(row.rows ? y * ((w + 7) / 8) + x / 8 : (y / 8) * w + x);
    return index < values.size() && ((values[index] >> bit) & 1) != 0;
}

// Rounds up to whole bytes along the packed direction: 5x13 takes 13 bytes by rows (one a row) and
// 10 by columns (two pages of five). The size header is not included.
std::size_t Count(int w, int h, const Row& row) {
    return static_cast<std::size_t>(row.rows ? h * ((w + 7) / 8) : w * ((h + 7) / 8));
}

}  // namespace

class DisplayRowsTest : public QObject {
    Q_OBJECT

private slots:
    void readsBack_data();
    void readsBack();
    void framesOneAfterAnother_data();
    void framesOneAfterAnother();
    void xbmFileOpensInQt_data();
    void xbmFileOpensInQt();
};

// Crosses five layouts with eleven sizes. The reader's view of the layout goes into the row as
// three switches, next to the format that the generator is asked for.
void DisplayRowsTest::readsBack_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<bool>("header");
    QTest::addColumn<bool>("invert");
    QTest::addColumn<bool>("rows");
    QTest::addColumn<bool>("lowFirst");
    QTest::addColumn<bool>("oneLight");
    struct Format {
        OutputFormat format;
        const char* name;
        Row row;
    };
    // Custom stands for itself with the switches of the row, set below.
    const Format formats[] = {
        {OutputFormat::Adafruit, "adafruit", {true, false, true}},
        {OutputFormat::Xbm, "xbm", {true, true, true}},
        {OutputFormat::Ssd1306, "ssd1306", {false, true, true}},
        {OutputFormat::Custom, "custom rows, bit 0 first, 1 dark", {true, true, false}},
        {OutputFormat::Custom, "custom columns, bit 7 first, 1 light", {false, false, true}},
    };
    const QList<QSize> sizes{{1, 1},  {8, 8},   {9, 2},   {5, 13},  {16, 16}, {7, 24},
                             {24, 7}, {30, 20}, {64, 64}, {84, 48}, {128, 64}};
    // Runs on across formats instead of restarting. With eleven sizes a format, a size's number
    // rises by 11 from one format to the next, so each size occurs both with and without a header
    // and is inverted in exactly one of the five formats.
    int n = 0;
    for (const Format& f : formats)
        for (const QSize& size : sizes) {
            const bool header = n % 2 == 0;
            const bool invert = n % 5 == 0;
            ++n;
            QTest::addRow("%s %dx%d%s%s", f.name, size.width(), size.height(), header ? " with size" : "",
                          invert ? " inverted" : "")
                << static_cast<int>(f.format) << size.width() << size.height() << header << invert << f.row.rows
                << f.row.lowFirst << f.row.oneLight;
        }
}

void DisplayRowsTest::readsBack() {
    QFETCH(int, format);
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(bool, header);
    QFETCH(bool, invert);
    QFETCH(bool, rows);
    QFETCH(bool, lowFirst);
    QFETCH(bool, oneLight);
    const Row row{rows, lowFirst, oneLight};
    OutputSettings output;
    output.format = static_cast<OutputFormat>(format);
    output.invert = invert;
    // Built from the same switches the reader uses, so for Custom the generator and Bit describe
    // one layout.
    output.custom = {rows ? ByteAxis::Row : ByteAxis::Column, lowFirst ? FirstPixel::LowBit : FirstPixel::HighBit,
                     oneLight};
    const Bitmap picture = PatternBitmap(w, h, 0x5151u);
    const CodeOptions options{false, header, true};
    const std::string code = GenerateCodeText({PictureEntry::of({picture})}, kBmp, kDefaultDefinition, options, output);
    const CodeFile file = ReadCode(code);
    const std::vector<int>& values = file.arrays.at(0).values;
    // The header takes one value for the width and one for the height, and pixel data follows.
    const std::size_t start = header ? 2 : 0;
    // Must come before the bit checks, because Bit hides a short array by returning 0.
    QCOMPARE(values.size(), start + Count(w, h, row));
    if (header) {
        QCOMPARE(values[0], w);
        QCOMPARE(values[1], h);
    }
    // Every bit the bytes hold: the pixels, and the padding as 0.
    const int width = row.rows ? (w + 7) / 8 * 8 : w;
    const int height = row.rows ? h : (h + 7) / 8 * 8;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool inside = x < w && y < h;
            const bool light = !picture.pixel(x, y);
            // Inversion swaps the meaning of a 1. With oneLight and invert both true the inner
            // comparison is false, so a dark pixel is expected as 1. Padding stays 0 even when
            // inverted, because inside is tested first.
            const bool want = inside && (light == (row.oneLight != invert));
            QVERIFY2(Bit(values, start, w, x, y, row) == want, qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
        }

    // The size is handed to the parser only when the array has none, so with a header the parser
    // has to take it from the data.
    const std::optional<PictureSize> size = header ? std::nullopt : std::optional<PictureSize>(PictureSize{w, h});
    const Result<ParsedSheet> parsed = ParseSheet(code, output, size);
    QVERIFY2(parsed.ok(), dw::test::FailureReason(parsed));
    QCOMPARE(parsed->frames.size(), std::size_t{1});
    QCOMPARE(parsed->frames[0].image, picture);
    // Regenerates from the parsed frames and the parsed options, so the parser must recover the
    // options as well for the text to match character for character.
    QCOMPARE(GenerateCodeText({PictureEntry::of(parsed->frames)}, kBmp, kDefaultDefinition, parsed->options, output),
             code);
}

// Frames of a sheet, one after another in one array after the size header:
// frame f at f * NAME_frame_bytes, each after its "// frame f" line.
void DisplayRowsTest::framesOneAfterAnother_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<bool>("header");
    QTest::addColumn<bool>("rows");
    QTest::addColumn<bool>("lowFirst");
    QTest::addColumn<bool>("oneLight");
    QTest::newRow("adafruit 9x5 with size")
        << static_cast<int>(OutputFormat::Adafruit) << 9 << 5 << true << true << false << true;
    QTest::newRow("xbm 8x8") << static_cast<int>(OutputFormat::Xbm) << 8 << 8 << false << true << true << true;
    QTest::newRow("ssd1306 7x12") << static_cast<int>(OutputFormat::Ssd1306) << 7 << 12 << false << false << true
                                  << true;
    QTest::newRow("ssd1306 16x8 with size")
        << static_cast<int>(OutputFormat::Ssd1306) << 16 << 8 << true << false << true << true;
    QTest::newRow("custom rows 3x3 with size")
        << static_cast<int>(OutputFormat::Custom) << 3 << 3 << true << true << false << true;
}

void DisplayRowsTest::framesOneAfterAnother() {
    QFETCH(int, format);
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(bool, header);
    QFETCH(bool, rows);
    QFETCH(bool, lowFirst);
    QFETCH(bool, oneLight);
    const Row row{rows, lowFirst, oneLight};
    OutputSettings output;
    output.format = static_cast<OutputFormat>(format);
    output.custom = {rows ? ByteAxis::Row : ByteAxis::Column, lowFirst ? FirstPixel::LowBit : FirstPixel::HighBit,
                     oneLight};
    // Asks for the named constants that are compared with the layout below.
    output.constants = true;
    // A sheet of three frames side by side, a pixel of spacing around them.
    constexpr int kFrames = 3;
    // Each frame takes w + 1 columns and one more closes the sheet. For 9x5 frames the sheet is
    // 31x7, with frames starting at columns 1, 11 and 21 and row 1.
    const Bitmap sheet = PatternBitmap(kFrames * (w + 1) + 1, h + 2, 0x7171u);
    // Frame width, frame height and the spacing of one pixel, matching the sheet just built.
    output.frames = {w, h, 1};
    const PictureEntry entry = CutAs(PictureEntry::of({sheet}), kPlaceholderEntry, output.frames);
    const std::string code =
        GenerateCodeText({entry}, kBmp, kDefaultDefinition, CodeOptions{false, header, true}, output);
    const CodeFile file = ReadCode(code);
    QCOMPARE(file.arrays.size(), std::size_t{1});
    const std::vector<int>& values = file.arrays[0].values;
    const std::size_t frameBytes = Count(w, h, row);
    const std::size_t start = header ? 2 : 0;
    // One header serves the whole array, not one for each frame: three 9x5 frames by rows take 2 +
    // 3 * 10 = 32 values.
    QCOMPARE(values.size(), start + kFrames * frameBytes);
    QCOMPARE(file.constants.at("Bmp_frames"), kFrames);
    // Counts one frame's data without the header, so a frame's offset is measured from the first
    // byte after the size.
    QCOMPARE(file.constants.at("Bmp_frame_bytes"), static_cast<int>(frameBytes));
    QCOMPARE(file.constants.at("Bmp_width"), w);
    QCOMPARE(file.constants.at("Bmp_height"), h);
    for (int f = 0; f < kFrames; ++f) {
        QVERIFY(code.find("// frame " + std::to_string(f) + "\r\n") != std::string::npos);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Reads the expected pixel from the uncut sheet, so a wrong cut shows up as well
                // as a wrong layout.
                const bool light = !sheet.pixel(1 + f * (w + 1) + x, 1 + y);
                QVERIFY2(Bit(values, start + static_cast<std::size_t>(f) * frameBytes, w, x, y, row) ==
                             (light == row.oneLight),
                         qPrintable(QStringLiteral("frame %1 pixel %2,%3").arg(f).arg(x).arg(y)));
            }
    }
    // Read back as the same frames.
    const std::optional<PictureSize> size = header ? std::nullopt : std::optional<PictureSize>(PictureSize{w, h});
    const Result<ParsedSheet> parsed = ParseSheet(code, output, size);
    QVERIFY2(parsed.ok(), dw::test::FailureReason(parsed));
    QCOMPARE(parsed->frames.size(), std::size_t{kFrames});
    // Compared with the frames cut from the sheet, so the spacing pixels play no part. The count
    // above keeps the index within them.
    for (std::size_t f = 0; f < parsed->frames.size(); ++f) QCOMPARE(parsed->frames[f].image, entry.frames()[f].image);
}

// The name column goes in and written is what must appear in the file.
void DisplayRowsTest::xbmFileOpensInQt_data() {
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("written");
    QTest::newRow("1x1") << 1 << 1 << "sprite"
                         << "sprite";
    QTest::newRow("9x2") << 9 << 2 << "sprite"
                         << "sprite";
    QTest::newRow("30x20") << 30 << 20 << "sprite"
                           << "sprite";
    QTest::newRow("128x64") << 128 << 64 << "sprite"
                            << "sprite";
    // Qt's reader takes the data to start at the first "0x" past the sizes.
    QTest::newRow("a name holding 0x") << 30 << 20 << "logo_30x20_0xa"
                                       << "logo_30X20_0Xa";
}

void DisplayRowsTest::xbmFileOpensInQt() {
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(QString, name);
    QFETCH(QString, written);
    const Bitmap picture = PatternBitmap(w, h, 0xABCDu);
    const std::string text = XbmFileText(picture, name.toStdString(), false);
    // The arg calls fill the lowest numbered marker first, so w, h and the name go to %1, %2 and
    // %3, and the one name fills all three places. For 9x2 the text starts with "#define
    // sprite_width 9".
    QVERIFY(QString::fromStdString(text).startsWith(
        QStringLiteral("#define %3_width %1\n#define %3_height %2\nstatic unsigned char %3_bits[] = {")
            .arg(w)
            .arg(h)
            .arg(written)));
    QImage read;
    // Naming the format makes Qt use its XBM reader rather than detect one from the content.
    QVERIFY(read.loadFromData(QByteArray::fromStdString(text), "XBM"));
    QCOMPARE(read.size(), QSize(w, h));
    // A set Bitmap pixel is dark, so it must come back with a grey value below 128.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) QCOMPARE(qGray(read.pixel(x, y)) < 128, picture.pixel(x, y));  // black stays black
}

QTEST_MAIN(DisplayRowsTest)
#include "test_display_rows.moc"
