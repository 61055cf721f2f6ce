// Every array of a game's source file found, its mask joined to its image,
// and the array that holds the picture read when none is named.
#include <QStringList>
#include <QTest>

#include "BitmapRows.h"
#include "ReadingText.h"
#include "codec/CodeArrays.h"
#include "codec/SheetParser.h"

namespace {

// A sound table, a coordinate list, strings, an image with its mask by
// both namings, and a table of frames, as a game's sprites.h holds them.
const std::string kGameFile =
    "#pragma once\n"
    "#define BALL_SIZE 8\n"
    "const uint16_t PROGMEM song[] = { 262, 4, 294, 4, TONES_END };\n"
    "const int8_t spawn[][2] = { {1, 2}, {3, 4} };\n"
    "const char* const names[] = { \"ball\", \"wall\" };\n"
    "\n"
    "const unsigned char PROGMEM ball[] = {\n"
    "  8, 8,\n"
    "  0x00, 0x3C, 0x42, 0x81, 0x81, 0x42, 0x3C, 0x00,\n"
    "};\n"
    "const unsigned char PROGMEM ballMask[BALL_SIZE] = {\n"
    "  0x00, 0x3C, 0x7E, 0xFF, 0xFF, 0x7E, 0x3C, 0x00,\n"
    "};\n"
    "const unsigned char PROGMEM wall[2][BALL_SIZE] = {\n"
    "  { 0xFF, 0x81, 0x81, 0x81, 0x81, 0x81, 0x81, 0xFF },\n"
    "  { 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF },\n"
    "};\n"
    "const unsigned char PROGMEM wall_MASK[] = { 0xFF };\n";

}  // namespace

class CodeArraysTest : public QObject {
    Q_OBJECT

private slots:
    void everyArrayIsFound();
    void masksPairByName_data();
    void masksPairByName();
    void imageReadWithItsMask();
    void thePictureIsReadPastOtherTables();
    void commentsAmongTheValues();
};

void CodeArraysTest::everyArrayIsFound() {
    const dw::CodeArrays found = dw::FindArrays(kGameFile);
    QStringList listed;
    for (const dw::CodeArray& array : found.arrays) {
        QString dims;
        for (const std::optional<long long>& d : array.dimensions)
            dims += "[" + (d ? QString::number(*d) : QString()) + "]";
        listed << QString("%1%2 %3 values line %4%5")
                      .arg(QString::fromStdString(array.name), dims)
                      .arg(array.values.size())
                      .arg(array.line)
                      .arg(array.byteElements ? "" : " not bytes");
    }
    QCOMPARE(listed, QStringList({"song[] 5 values line 3 not bytes", "spawn[][2] 4 values line 4",
                                  "names[] 2 values line 5 not bytes", "ball[] 10 values line 7",
                                  "ballMask[8] 8 values line 11", "wall[2][8] 16 values line 14",
                                  "wall_MASK[] 1 values line 18"}));
    QCOMPARE(found.arrays[5].rowStarts, (std::vector<std::size_t>{0, 8}));
    QVERIFY(found.arrays[4].rowStarts.empty());
}

// Where each comment of a table lies among its values, and whether it
// names a frame ("frame" as a word, not a count's "frames") or a mask.
void CodeArraysTest::commentsAmongTheValues() {
    const dw::CodeArrays found = dw::FindArrays(
        "// frame 99, outside the table\n"
        "const uint8_t PROGMEM coins[] = {\n"
        "  8, 8, // width, height\n"
        "  // FRAME 00\n"
        "  0x01, 0x02, /* Frame1 mask */ 0x03,\n"
        "  0x04, // DOOR CLOSED frame 0\n"
        "  // frames: 4\n"
        "  /* 4 frames */ // keyframe\n"
        "  0x05 // frame_2\n"
        "};\n");
    QStringList listed;
    for (const dw::TableComment& comment : found.arrays.at(0).comments)
        listed << QString("%1 %2%3%4")
                      .arg(comment.valuesBefore)
                      .arg(comment.trailing ? "after" : "before")
                      .arg(comment.namesFrame ? " frame" : "")
                      .arg(comment.namesMask ? " mask" : "");
    QCOMPARE(listed, QStringList({"2 after", "2 before frame", "4 after frame mask", "6 after frame", "6 before",
                                  "6 before", "6 before", "7 after frame"}));
    QCOMPARE(found.arrays[0].frameComments, std::size_t(4));
}

void CodeArraysTest::masksPairByName_data() {
    QTest::addColumn<QString>("image");
    QTest::addColumn<QString>("mask");  // "" for none

    QTest::newRow("NAMEMask") << "ball"
                              << "ballMask";
    QTest::newRow("NAME_mask in any case") << "wall"
                                           << "wall_MASK";
    QTest::newRow("a mask has no mask") << "ballMask"
                                        << "";
    QTest::newRow("no mask beside it") << "spawn"
                                       << "";
}

void CodeArraysTest::masksPairByName() {
    QFETCH(QString, image);
    QFETCH(QString, mask);
    const dw::CodeArrays found = dw::FindArrays(kGameFile);
    const std::optional<std::size_t> paired = dw::MaskArrayOf(found, *dw::FindArray(found, image.toStdString()));
    QCOMPARE(paired ? QString::fromStdString(found.arrays[*paired].name) : QString(), mask);
}

// Sprites::drawExternalMask's two arrays, read as one picture with its mask.
void CodeArraysTest::imageReadWithItsMask() {
    dw::OutputSettings output;
    output.format = dw::OutputFormat::Arduboy2;
    output.invert = true;  // a set pixel is a 1 bit
    const dw::CodeArrays found = dw::FindArrays(kGameFile);
    const dw::Result<dw::ParsedSheet> r = dw::ReadSheetArray(kGameFile, found, 3, output, std::nullopt);
    QVERIFY2(r.ok(), dw::test::FailureReason(r));
    QCOMPARE(r->frames.size(), std::size_t(1));
    QVERIFY(r->frames[0].mask.has_value());
    // Columns 3C 7E FF FF 7E 3C in the mask, bit 0 on top.
    QCOMPARE(dw::test::Rows(*r->frames[0].mask), QStringList({"00011000", "00111100", "01111110", "01111110",
                                                              "01111110", "01111110", "00111100", "00011000"}));
    QCOMPARE(dw::test::Rows(r->frames[0].image).front(), QString("00011000"));

    output.mask = dw::MaskMode::None;
    QVERIFY(!dw::ReadSheetArray(kGameFile, found, 3, output, std::nullopt)->frames[0].mask.has_value());
}

// The tables before the picture neither fail the parse nor are read for it.
void CodeArraysTest::thePictureIsReadPastOtherTables() {
    dw::OutputSettings output;
    output.format = dw::OutputFormat::Arduboy2;
    const dw::Result<dw::ParsedSheet> r = dw::ParseSheet(kGameFile, output);
    QVERIFY2(r.ok(), dw::test::FailureReason(r));
    QCOMPARE(dw::test::Message(r), std::string("8x8 pixels, 8 bytes"));
    QVERIFY(r->frames[0].mask.has_value());
}

QTEST_APPLESS_MAIN(CodeArraysTest)
#include "CodeArraysTest.moc"
