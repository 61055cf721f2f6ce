// Generated code read back: what survives with and without the size header
// and with and without line wrapping, and a table typed by hand in the first
// format, which comes back as it was typed.
#include <QTest>

#include "ReadingText.h"
#include "codec/SheetParser.h"
#include "codec/parser/ParserTestSupport.h"

using dw::test::Bytes;
using dw::test::CodeFor;
using dw::test::Options;
using dw::test::TestPicture;

// Turns pictures into C array text, parses that text and compares the record, the options and the
// message with what went in. The _data slots fill tables of sizes that the slots of the same name
// fetch row by row, in hexadecimal and in binary where the table has that column. With a size
// header the picture must come back whole; without one the parser has just the line breaks to go
// by, so the width is rounded up to whole bytes or the parse is refused. The last test goes
// through ParseSheet instead and checks when the typed bytes outlive the pixels made from them.
class ParserRoundTripTest : public QObject {
    Q_OBJECT

private slots:
    void withSizeHeader_data();
    void withSizeHeader();
    void withoutSizeHeader_data();
    void withoutSizeHeader();
    void onlyFirstArrayIsRead();
    void typedTableWrittenBackAsTyped_data();
    void typedTableWrittenBackAsTyped();
};

namespace {
void AddSizes() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("binary");
    const struct {
        const char* name;
        int w, h;
    } sizes[] = {
        {"1x1", 1, 1},     {"3x2", 3, 2},         {"8x8", 8, 8},         {"9x2", 9, 2},
        {"84x48", 84, 48}, {"128x64", 128, 64},   {"107x111", 107, 111}, {"248x3", 248, 3},
        {"250x2", 250, 2}, {"255x255", 255, 255}, {"255x1", 255, 1},     {"1x255", 1, 255},
    };
    // Twelve sizes in two notations make 24 rows, named like "9x2 hex". The sizes lie around byte
    // edges (8 and 9, 248 and 250) and at the limit of 255.
    for (const auto& s : sizes)
        for (bool binary : {false, true})
            QTest::addRow("%s %s", s.name, binary ? "binary" : "hex") << s.w << s.h << binary;
}
}  // namespace

void ParserRoundTripTest::withSizeHeader_data() { AddSizes(); }

void ParserRoundTripTest::withSizeHeader() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, binary);
    // TestPicture leaves the padding bits of a row clear, so the bytes can be compared as a whole
    // without masking the last one of each row.
    const dw::Record record = TestPicture(width, height);

    for (bool wrap : {true, false}) {
        const dw::CodeOptions options = Options(binary, true, wrap);
        const dw::Result<dw::ParsedArray> r = dw::ParseCode(CodeFor(record, options));
        QVERIFY2(r.ok(), dw::test::FailureReason(r));
        // Bytes takes the length from the string, so zero bytes within the record are compared too
        // and do not end it early.
        QCOMPARE(Bytes(r->record), Bytes(record));
        // The parser is not told the options. It has to work out notation, header and wrapping
        // from the text, even for 1x1, where there is a single data value to wrap.
        QCOMPARE(r->options, options);
        QCOMPARE(dw::test::Message(r), dw::SizeSummary(width, height, dw::RecordDataBytes(record)));
    }
}

void ParserRoundTripTest::withoutSizeHeader_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("binary");
    QTest::addColumn<int>("wrappedWidth");      // read back from wrapped code; 0 when it fails
    QTest::addColumn<QString>("wrappedError");  // the message when it fails
    QTest::addColumn<QString>("oneLineError");  // one line never tells the width
    const QString comma = "Syntax Error: ',' not found or misplaced";
    const QString unknown = "Error: unknown dimensions (WxH)";
    const QString tooWide = "Error: first dimension (W) must be 255 or less";
    // A row has either a wrappedWidth with an empty wrappedError, or 0 with the message expected.
    // The width is the row's bytes times 8: 84 pixels take 11 bytes and read back as 88, while 250
    // take 32 and would be 256, over the limit of 255.
    const struct {
        const char* name;
        int w, h, wrappedWidth;
        QString wrappedError, oneLineError;
    } rows[] = {
        {"1x1: one value, no comma", 1, 1, 0, comma, comma},
        {"3x2", 3, 2, 8, {}, unknown},
        {"8x8", 8, 8, 8, {}, unknown},
        {"9x2", 9, 2, 16, {}, unknown},
        {"84x48", 84, 48, 88, {}, unknown},
        {"128x64", 128, 64, 128, {}, unknown},
        {"107x111", 107, 111, 112, {}, unknown},
        {"248x3: 31 values a row", 248, 3, 248, {}, unknown},
        {"250x2: 32 values a row read as 256", 250, 2, 0, tooWide, unknown},
        {"255x255", 255, 255, 0, tooWide, unknown},
        {"255x1: one line", 255, 1, 0, unknown, unknown},
        {"1x255", 1, 255, 8, {}, unknown},
    };
    for (const auto& r : rows)
        for (bool binary : {false, true})
            QTest::addRow("%s %s", r.name, binary ? "binary" : "hex")
                << r.w << r.h << binary << r.wrappedWidth << r.wrappedError << r.oneLineError;
}

void ParserRoundTripTest::withoutSizeHeader() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, binary);
    QFETCH(int, wrappedWidth);
    QFETCH(QString, wrappedError);
    QFETCH(QString, oneLineError);
    const dw::Record record = TestPicture(width, height);

    // Wrapped: the width comes back as 8 pixels a value of the first line.
    const dw::Result<dw::ParsedArray> wrapped = dw::ParseCode(CodeFor(record, Options(binary, false, true)));
    // 0 can mark a failure because no picture is 0 pixels wide.
    if (wrappedWidth == 0) {
        QVERIFY(!wrapped.ok());
        QCOMPARE(QString::fromStdString(dw::test::Message(wrapped)), wrappedError);
    } else {
        QVERIFY2(wrapped.ok(), dw::test::FailureReason(wrapped));
        QCOMPARE(dw::RecordWidth(wrapped->record), wrappedWidth);
        QCOMPARE(dw::RecordHeight(wrapped->record), height);
        // The first byte of a record is its width, which may differ (9 became 16), so it is left
        // out. Height and data must match exactly: rounding the width up to whole bytes leaves the
        // number of bytes in a row as it was.
        QCOMPARE(Bytes(wrapped->record.substr(1)), Bytes(record.substr(1)));
        QCOMPARE(wrapped->options, Options(binary, false, true));
    }

    // The same values without line breaks must be refused for each size, including those that were
    // read when wrapped.
    const dw::Result<dw::ParsedArray> oneLine = dw::ParseCode(CodeFor(record, Options(binary, false, false)));
    QVERIFY(!oneLine.ok());
    QCOMPARE(QString::fromStdString(dw::test::Message(oneLine)), oneLineError);
}

void ParserRoundTripTest::onlyFirstArrayIsRead() {
    const dw::Record first = TestPicture(9, 3);
    // The two pictures differ in size, 9x3 against 16x2, so reading the wrong array or running on
    // into the second would change the record.
    const dw::Record second = TestPicture(16, 2);
    const std::string code = dw::GenerateCodeText(
        {dw::PictureEntry::of({dw::BitmapOf(first)}), dw::PictureEntry::of({dw::BitmapOf(second)})},
        "C:\\a.png\rC:\\b.png\r", dw::kDefaultDefinition, Options(false, true, true), dw::OutputSettings{});
    const dw::Result<dw::ParsedArray> r = dw::ParseCode(code);
    QVERIFY2(r.ok(), dw::test::FailureReason(r));
    QCOMPARE(Bytes(r->record), Bytes(first));
}

void ParserRoundTripTest::typedTableWrittenBackAsTyped_data() {
    QTest::addColumn<QByteArray>("values");
    QTest::addColumn<bool>("kept");
    // 12 pixels take two bytes, which leaves the low four bits of the second as padding. 0xFF sets
    // them, and the pixels alone could not give that byte back; 0xF0 has them clear, so there is
    // nothing extra to keep.
    QTest::newRow("padding bits set") << QByteArray("12,1,0xFF,0xFF") << true;
    QTest::newRow("exactly its pixels") << QByteArray("12,1,0xFF,0xF0") << false;
}

// Through the window's path: the parsed frames and the table as typed make
// the entry, whose code is the table again, also after a format that writes
// the pixels alone.
void ParserRoundTripTest::typedTableWrittenBackAsTyped() {
    QFETCH(QByteArray, values);
    QFETCH(bool, kept);
    const std::string code = "const unsigned char Bmp[] = { " + values.toStdString() + " };";
    const dw::OutputSettings gamebuino;
    const dw::Result<dw::ParsedSheet> parsed = dw::ParseSheet(code, gamebuino);
    QVERIFY2(parsed.ok(), dw::test::FailureReason(parsed));
    // An empty typedRecord means that the pixels already reproduce the table.
    QCOMPARE(parsed->typedRecord.empty(), !kept);
    dw::PictureEntry entry = dw::PictureEntry::of(parsed->frames);
    // Called in both cases, with an empty record when nothing was kept, so the text below has to
    // come out right either way.
    entry.keepTypedRecord(parsed->typedRecord);
    // The table was typed on one line with its size in front, so the options must say the same for
    // the texts to match.
    const dw::CodeOptions oneLine = Options(false, true, false);
    const std::string again = dw::GenerateCodeText({entry}, "Bmp\r", "const unsigned char Bmp[] =", oneLine, gamebuino);
    QCOMPARE(QByteArray::fromStdString(again), "\r\nconst unsigned char Bmp[] = { " + values + " }; \r\n");

    // Inverted, turned or in another format the pixels are written, complete.
    dw::OutputSettings inverted;
    // Once inverted, the typed bytes no longer describe the picture, so they must not be handed on
    // even when their padding was set.
    inverted.invert = true;
    const dw::Result<dw::ParsedSheet> flipped = dw::ParseSheet(code, inverted);
    QVERIFY(flipped.ok() && flipped->typedRecord.empty());
    dw::OutputSettings arduboy;
    arduboy.format = dw::OutputFormat::Arduboy;
    QVERIFY(dw::ParseSheet(code, arduboy)->typedRecord.empty());
    const std::string turned = dw::GenerateCodeText({entry}, "Bmp\r", "x[] =", oneLine, arduboy);
    const std::string pixels =
        dw::GenerateCodeText({dw::PictureEntry::of(parsed->frames)}, "Bmp\r", "x[] =", oneLine, arduboy);
    // The entry still carries what was typed, the other is made from the frames alone. Equal texts
    // show that this format ignores the typed record.
    QCOMPARE(turned, pixels);
}

// Runs the slots without creating an application object. The .moc include after it is needed
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_APPLESS_MAIN(ParserRoundTripTest)
#include "ParserRoundTripTest.moc"
