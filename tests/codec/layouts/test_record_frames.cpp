// The frames of the record formats (Gamebuino, the turned Arduboy layout):
// a table NAME[][N], one row a frame, each a whole bitmap with its size, as
// drawBitmap(x, y, NAME[f]) takes it. Read with a reader written from the
// layouts' descriptions, then parsed back into the same frames.
#include <QtTest>
#include <bit>

#include "CodeReader.h"
#include "ReadingText.h"
#include "bitmap/FileList.h"
#include "codec/Generator.h"
#include "codec/SheetParser.h"
#include "codec/generator/PatternRecord.h"

using namespace dw;
using namespace dw::test;

namespace {

const std::string kBmp = std::string(kPlaceholderEntry) + "\r";

// Gamebuino: rows of ceil(W / 8) bytes, the left pixel in bit 7, 1 dark.
// Turned: row c is column c of the picture read from the bottom up, its
// ceil(H / 8) bytes padded before the first pixel.
bool DarkAt(const std::vector<int>& data, bool turned, int w, int h, int x, int y) {
    int byte = 0;
    int bit = 0;
    if (turned) {
        const int rowBytes = (h + 7) / 8;
        const int at = 8 * rowBytes - h + (h - 1 - y);
        byte = x * rowBytes + at / 8;
        bit = at % 8;
    } else {
        byte = y * ((w + 7) / 8) + x / 8;
        bit = x % 8;
    }
    return ((data.at(static_cast<std::size_t>(byte)) >> (7 - bit)) & 1) != 0;
}

int SetBits(const std::vector<int>& data) {
    int bits = 0;
    for (int value : data) bits += std::popcount(static_cast<unsigned>(value));
    return bits;
}

}  // namespace

class RecordFramesTest : public QObject {
    Q_OBJECT

private slots:
    void tableOfBitmaps_data();
    void tableOfBitmaps();
    void oneFrameIsOneArray();
};

void RecordFramesTest::tableOfBitmaps_data() {
    QTest::addColumn<bool>("turned");
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("frames");
    QTest::addColumn<bool>("binary");
    QTest::addColumn<bool>("header");
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<bool>("invert");
    QTest::addColumn<bool>("constants");
    QTest::newRow("gamebuino 7x5, 8 frames") << false << 7 << 5 << 8 << false << true << true << false << false;
    QTest::newRow("gamebuino 10x10 binary, constants")
        << false << 10 << 10 << 3 << true << true << true << false << true;
    QTest::newRow("gamebuino 1x1 no size, one line")
        << false << 1 << 1 << 2 << false << false << false << false << false;
    QTest::newRow("gamebuino 16x9 inverted, one line, constants")
        << false << 16 << 9 << 2 << false << true << false << true << true;
    QTest::newRow("arduboy 7x5") << true << 7 << 5 << 2 << false << true << true << false << false;
    QTest::newRow("arduboy 12x3 binary, no size, inverted")
        << true << 12 << 3 << 3 << true << false << true << true << false;
    QTest::newRow("arduboy 9x17 one line, constants")
        << true << 9 << 17 << 2 << false << true << false << false << true;
}

void RecordFramesTest::tableOfBitmaps() {
    QFETCH(bool, turned);
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(int, frames);
    QFETCH(bool, binary);
    QFETCH(bool, header);
    QFETCH(bool, wrap);
    QFETCH(bool, invert);
    QFETCH(bool, constants);
    OutputSettings output;
    output.format = turned ? OutputFormat::Arduboy : OutputFormat::Gamebuino;
    output.invert = invert;
    output.constants = constants;
    output.frames = {w, h, 1};
    // The frames side by side, a pixel of spacing around them.
    const Bitmap sheet = PatternBitmap(frames * (w + 1) + 1, h + 2, 0x2525u);
    const PictureEntry entry = CutAs(PictureEntry::of({sheet}), kPlaceholderEntry, output.frames);
    const CodeOptions options{binary, header, wrap};
    const std::string code = GenerateCodeText({entry}, kBmp, kDefaultDefinition, options, output);

    const CodeFile file = ReadCode(code);
    QCOMPARE(file.arrays.size(), std::size_t{1});
    const test::CodeArray& table = file.arrays[0];
    QCOMPARE(table.rows.size(), static_cast<std::size_t>(frames));
    // The turned record is H x W, H bits a row.
    const int dataBytes = turned ? w * ((h + 7) / 8) : h * ((w + 7) / 8);
    const int start = header ? 2 : 0;
    QCOMPARE(table.rowLength, start + dataBytes);
    if (constants)
        QCOMPARE(file.constants, (std::map<std::string, int>{{"Bmp_frames", frames}}));
    else
        QVERIFY(file.constants.empty());
    for (int f = 0; f < frames; ++f) {
        const std::vector<int>& row = table.rows[static_cast<std::size_t>(f)];
        QCOMPARE(static_cast<int>(row.size()), start + dataBytes);
        if (header) {
            QCOMPARE(row[0], turned ? h : w);
            QCOMPARE(row[1], turned ? w : h);
        }
        const std::vector<int> data(row.begin() + start, row.end());
        int dark = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const bool one = sheet.pixel(1 + f * (w + 1) + x, 1 + y) != invert;
                dark += one ? 1 : 0;
                QVERIFY2(DarkAt(data, turned, w, h, x, y) == one,
                         qPrintable(QStringLiteral("frame %1 pixel %2,%3").arg(f).arg(x).arg(y)));
            }
        QCOMPARE(SetBits(data), dark);  // padding bits clear
        QCOMPARE(code.find("// frame " + std::to_string(f) + "\r\n") != std::string::npos, wrap);
    }

    // Read back as the same frames, and written again as the same code.
    const std::optional<PictureSize> size = header ? std::nullopt : std::optional<PictureSize>(PictureSize{w, h});
    const Result<ParsedSheet> parsed = ParseSheet(code, output, size);
    QVERIFY2(parsed.ok(), FailureReason(parsed));
    QCOMPARE(parsed->frames.size(), static_cast<std::size_t>(frames));
    for (std::size_t f = 0; f < parsed->frames.size(); ++f) QCOMPARE(parsed->frames[f].image, entry.frames()[f].image);
    OutputSettings again = output;
    again.frames = {};
    QCOMPARE(GenerateCodeText({PictureEntry::of(parsed->frames)}, kBmp, kDefaultDefinition, parsed->options, again),
             code);
}

// One frame is the one array it always was: the table as typed for a
// picture that is its frame, the frame's own record for a grid that cuts
// one frame out of a larger picture.
void RecordFramesTest::oneFrameIsOneArray() {
    const CodeOptions oneLine{false, true, false};
    const PictureEntry typed = TypedEntry(Record{16, 1, 0x01, 0x02, 0x03});
    QCOMPARE(GenerateCodeText({typed}, kBmp, "x[] =", oneLine, {}),
             std::string("\r\nx[] = { 16,1,0x01,0x02,0x03 }; \r\n"));

    OutputSettings grid;
    grid.frames = {4, 2, 0};
    const PictureEntry cut = CutAs(PictureEntry::of({PatternBitmap(7, 3)}), kPlaceholderEntry, grid.frames);
    QCOMPARE(cut.frames().size(), std::size_t{1});
    const CodeFile file = ReadCode(GenerateCodeText({cut}, kBmp, kDefaultDefinition, oneLine, grid));
    QVERIFY(file.arrays.at(0).rows.empty());
    std::vector<int> record;
    for (const char byte : RecordOf(cut.frames()[0].image)) record.push_back(static_cast<unsigned char>(byte));
    QCOMPARE(file.arrays[0].values, record);
}

QTEST_APPLESS_MAIN(RecordFramesTest)
#include "test_record_frames.moc"
