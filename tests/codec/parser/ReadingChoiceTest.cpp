// Tables that fit more than one reading: the one taken follows the table's
// comments and names, and the message says which it is and what else fits.
#include <QTest>

#include "ReadingText.h"
#include "codec/SheetParser.h"

namespace {

// Two 8x8 frames' worth of Sprites data after an 8,8 header.
std::string SpriteTable(const std::string& declaration, const std::string& firstComment,
                        const std::string& secondComment) {
    return declaration + " = {\n  8, 8,\n" + firstComment + "  0x00, 0x3C, 0x42, 0x81, 0x81, 0x42, 0x3C, 0x00,\n" +
           secondComment + "  0x00, 0x3C, 0x7E, 0xFF, 0xFF, 0x7E, 0x3C, 0x00,\n};\n";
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
    QTest::addColumn<int>("frames");
    QTest::addColumn<bool>("masked");
    QTest::addColumn<QString>("note");

    const std::string sprite = "const unsigned char PROGMEM player[]";
    const QString asPlus = "read as 1 frame with a plus mask; 2 frames without a mask also fit";
    const QString asFrames = "read as 2 frames; 1 frame with a plus mask also fit";
    QTest::newRow("nothing to go by: the plus mask")
        << QByteArray::fromStdString(SpriteTable(sprite, "", "")) << 1 << true << asPlus;
    QTest::newRow("FRAME comments in capitals count two frames")
        << QByteArray::fromStdString(SpriteTable(sprite, "  // FRAME 00\n", "  // FRAME 01\n")) << 2 << false
        << asFrames;
    QTest::newRow("a block comment per frame")
        << QByteArray::fromStdString(SpriteTable(sprite, "  /* Frame 0 */\n", "  /* frame 1 */\n")) << 2 << false
        << asFrames;
    QTest::newRow("a frames constant") << QByteArray::fromStdString("constexpr uint8_t player_frames = 2;\n" +
                                                                    SpriteTable(sprite, "", ""))
                                       << 2 << false << asFrames;
    QTest::newRow("one frame comment and mask in the name")
        << QByteArray::fromStdString(SpriteTable("const uint8_t PROGMEM playerPlusMask[]", "  // frame 0\n", "")) << 1
        << true << asPlus;
}

void ReadingChoiceTest::framesOrPlusMask() {
    QFETCH(QByteArray, code);
    QFETCH(int, frames);
    QFETCH(bool, masked);
    QFETCH(QString, note);

    dw::OutputSettings output;
    output.format = dw::OutputFormat::Arduboy2;
    const dw::Result<dw::ParsedSheet> r = dw::ParseSheet(code.toStdString(), output);
    QVERIFY2(r.ok(), dw::test::FailureReason(r));
    QCOMPARE(int(r->frames.size()), frames);
    QCOMPARE(r->frames[0].mask.has_value(), masked);
    QCOMPARE(QString::fromStdString(r->note), note);
    QCOMPARE(dw::test::Message(r), "8x8 pixels, 16 bytes (" + note.toStdString() + ")");

    // Asked for, the reading is the user's and nothing is noted.
    output.mask = dw::MaskMode::None;
    const dw::Result<dw::ParsedSheet> plain = dw::ParseSheet(code.toStdString(), output);
    QCOMPARE(int(plain->frames.size()), 2);
    QCOMPARE(plain->note, std::string());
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
