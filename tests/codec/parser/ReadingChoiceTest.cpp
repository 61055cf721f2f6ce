// Tables that fit more than one reading: the one taken follows the table's
// comments and names, and the message says which it is and what else fits.
#include <QTest>

#include "ReadingText.h"
#include "codec/SheetParser.h"

namespace {

// Two 8x8 halves of a Sprites sheet, each one frame's worth of values: as
// image and mask byte pairs, the first's image lies inside its mask, the
// second's does not, and the third has too few lit pixels to tell.
const std::string kInside[2] = {"  0x00, 0x3C, 0x18, 0x7E, 0x3C, 0xFF, 0x7E, 0xFF,\n",
                                "  0x7E, 0xFF, 0x3C, 0xFF, 0x18, 0x7E, 0x00, 0x3C,\n"};
const std::string kOutside[2] = {"  0x00, 0x3C, 0x42, 0x81, 0x81, 0x42, 0x3C, 0x00,\n",
                                 "  0x00, 0x3C, 0x7E, 0xFF, 0xFF, 0x7E, 0x3C, 0x00,\n"};
const std::string kFaint[2] = {"  0x00, 0x00, 0x00, 0x00, 0x18, 0x3C, 0x00, 0x00,\n",
                               "  0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,\n"};

// An 8,8 sheet holding `body` after its header.
QByteArray Sheet(const std::string& name, const std::string& body, const std::string& beforeHeader = "") {
    return QByteArray::fromStdString("const unsigned char PROGMEM " + name + "[] = {\n" + beforeHeader + "  8, 8,\n" +
                                     body + "};\n");
}

QByteArray Sheet(const std::string& body) { return Sheet("player", body); }

// A line of values with a comment after it, where `values` ends with ",\n".
std::string Trailed(const std::string& values, const std::string& comment) {
    return values.substr(0, values.size() - 1) + " // " + comment + "\n";
}

}  // namespace

class ReadingChoiceTest : public QObject {
    Q_OBJECT

private slots:
    void framesOrPlusMask_data();
    void framesOrPlusMask();
    void headerOrData();
    void guessedShapeIsToldAlikeForAnyLineBreaks();
};

void ReadingChoiceTest::framesOrPlusMask_data() {
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<QString>("array");  // empty: the one ParseSheet picks
    QTest::addColumn<bool>("masked");    // else two frames

    // The values alone.
    QTest::newRow("no comment, two sprites, each image inside its mask")
        << Sheet(kInside[0] + kInside[1] + kInside[0] + kInside[1]) << "" << true;
    QTest::newRow("no comment, image pixels outside the mask") << Sheet(kOutside[0] + kOutside[1]) << "" << false;
    QTest::newRow("no comment, too faint to tell: one sprite") << Sheet(kFaint[0] + kFaint[1]) << "" << true;

    // Comments that split the values into frames win over the values.
    QTest::newRow("a comment before each frame, any words")
        << Sheet("player", "  // COIN\n" + kInside[0] + "  // BALLOON\n" + kInside[1], "  // width, height\n") << ""
        << false;
    QTest::newRow("a comment after each frame on its line")
        << Sheet(Trailed(kInside[0], "Filled") + Trailed(kInside[1], "Empty")) << "" << false;
    QTest::newRow("a comment on the header's line labels no frame")
        << Sheet(kInside[0] + "  // second\n" + kInside[1]).replace("8, 8,", "8, 8, // size") << "" << true;
    QTest::newRow("a comment before each sprite with its mask")
        << Sheet("  // COIN\n" + kFaint[0] + kFaint[1] + "  // GEM\n" + kFaint[0] + kFaint[1]) << "" << true;
    QTest::newRow("a comment before every two frames, pixels outside the mask")
        << Sheet("  // WALK\n" + kOutside[0] + kOutside[1] + "  // JUMP\n" + kOutside[0] + kOutside[1]) << "" << false;
    QTest::newRow("image and mask comments alternating")
        << Sheet("  // frame 0\n" + kOutside[0] + "  // frame 0 mask\n" + kOutside[1]) << "" << true;
    QTest::newRow("a comment within a frame: the comments label no frames")
        << Sheet("  // COIN\n" + kInside[0] + kInside[1].substr(0, 26) + "\n  // middle\n" + kInside[1].substr(26))
        << "" << true;

    // Comments that name frames, wherever they lie.
    QTest::newRow("FRAME comments in capitals")
        << Sheet("  // FRAME 00\n" + kInside[0] + "  /* FRAME 01 */\n" + kInside[1]) << "" << false;
    QTest::newRow("frame within the comment's words, the comments off the frames")
        << Sheet("  // DOOR CLOSED frame 0\n" + Trailed(kInside[0].substr(0, 26), "top") + kInside[0].substr(26) +
                 "  // DOOR OPEN frame 1\n" + kInside[1])
        << "" << false;
    QTest::newRow("a count of frames is no frame's label")
        << Sheet("player", kOutside[0] + kOutside[1], "  // frames: 2\n") << "" << false;
    QTest::newRow("a comment naming the mask")
        << Sheet("player", kOutside[0] + kOutside[1], "  // image +mask\n") << "" << true;
    QTest::newRow("a frames constant") << "constexpr uint8_t player_frames = 2;\n" + Sheet(kInside[0] + kInside[1])
                                       << "" << false;

    // Names.
    QTest::newRow("one frame comment and mask in the name")
        << Sheet("playerPlusMask", "  // frame 0\n" + kOutside[0] + kOutside[1]) << "" << true;
    QTest::newRow("a mask name with no image beside it")
        << Sheet("numbersBigMask", kOutside[0] + kOutside[1]) << "" << true;
    QTest::newRow("a mask sheet beside its image")
        << Sheet("numbersBig", kOutside[0] + kOutside[1]) + Sheet("numbersBigMask", kInside[0] + kInside[1])
        << "numbersBigMask" << false;
}

void ReadingChoiceTest::framesOrPlusMask() {
    QFETCH(QByteArray, code);
    QFETCH(QString, array);
    QFETCH(bool, masked);

    const std::string text = code.toStdString();
    const dw::CodeArrays arrays = dw::FindArrays(text);
    const auto read = [&](const dw::OutputSettings& output) {
        if (array.isEmpty()) return dw::ParseSheet(text, output);
        const std::optional<std::size_t> index = dw::FindArray(arrays, array.toStdString());
        return dw::ReadSheetArray(text, arrays, index.value_or(arrays.arrays.size()), output, std::nullopt);
    };
    dw::OutputSettings output;
    output.format = dw::OutputFormat::Arduboy2;
    // Asked for, the reading is the user's and nothing is noted.
    output.mask = dw::MaskMode::None;
    const dw::Result<dw::ParsedSheet> plain = read(output);
    QVERIFY2(plain.ok(), dw::test::FailureReason(plain));
    QCOMPARE(plain->note, std::string());
    const std::size_t pairs = plain->frames.size() / 2;
    const auto frames = [](std::size_t n) { return std::to_string(n) + (n == 1 ? " frame" : " frames"); };

    output.mask = dw::MaskMode::Auto;
    const dw::Result<dw::ParsedSheet> r = read(output);
    QVERIFY2(r.ok(), dw::test::FailureReason(r));
    QCOMPARE(r->frames.size(), masked ? pairs : 2 * pairs);
    QCOMPARE(r->frames[0].mask.has_value(), masked);
    const std::string note =
        masked ? "read as " + frames(pairs) + " with a plus mask; " + frames(2 * pairs) + " without a mask also fit"
               : "read as " + frames(2 * pairs) + "; " + frames(pairs) + " with a plus mask also fit";
    QCOMPARE(r->note, note);
    QCOMPARE(dw::test::Message(r), "8x8 pixels, " + std::to_string(16 * pairs) + " bytes (" + note + ")");
}

void ReadingChoiceTest::headerOrData() {
    const std::string code = "const uint8_t heart[] = {\n  8, 2,\n  60, 66\n};\n";
    const dw::Result<dw::ParsedSheet> r = dw::ParseSheet(code, dw::OutputSettings{});
    QVERIFY2(r.ok(), dw::test::FailureReason(r));
    QCOMPARE(r->frames[0].image.width(), 8);
    QCOMPARE(r->frames[0].image.height(), 2);
    QCOMPARE(r->note, std::string("read with a size header; the values also fit without one"));

    // A hexadecimal table leaves no doubt.
    QCOMPARE(dw::ParseSheet("const uint8_t heart[] = {\n  8, 2,\n  0x3C, 0x42\n};\n", dw::OutputSettings{})->note,
             std::string());
}

// The window parses its box's LF text, the command line a file's CR LF one.
void ReadingChoiceTest::guessedShapeIsToldAlikeForAnyLineBreaks() {
    const std::string lf = "const uint8_t logo[] = {\n  0x3C, 0x42,\n  0x81, 0x42,\n  0x3C, 0x00, \n};\n";
    std::string crlf;
    for (char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    dw::OutputSettings output;
    output.format = dw::OutputFormat::Adafruit;
    const dw::Result<dw::ParsedSheet> fromBox = dw::ParseSheet(lf, output);
    const dw::Result<dw::ParsedSheet> fromFile = dw::ParseSheet(crlf, output);
    QCOMPARE(dw::test::Message(fromBox),
             std::string("16x3 pixels, 6 bytes (shape guessed from the lines of the table, as no size is given)"));
    QCOMPARE(dw::test::Message(fromFile), dw::test::Message(fromBox));
}

QTEST_APPLESS_MAIN(ReadingChoiceTest)
#include "ReadingChoiceTest.moc"
