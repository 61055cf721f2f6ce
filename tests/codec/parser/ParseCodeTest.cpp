// ParseCode and SelectValueRange on hand-written code: the value notations,
// the size header numbers, every message with the value it selects, and the
// shapes a table without header can take.
#include <QTest>

#include "ReadingText.h"
#include "codec/parser/ParserTestSupport.h"

using dw::ParseCode;
using dw::test::Bytes;
using dw::test::FailedValue;
using dw::test::Options;
using dw::test::SelectedText;

// Qt Test runs a slot whose name ends in _data before its twin. The first fills a table, and the
// twin then runs once for each row and reads the columns by name with QFETCH. A new case is
// therefore usually just a new row. Column names and types must agree with the QFETCH lines,
// because a mismatch shows up at run time and not when compiling.
class ParseCodeTest : public QObject {
    Q_OBJECT

private slots:
    void byteValues_data();
    void byteValues();
    void headerNumbers_data();
    void headerNumbers();
    void errors_data();
    void errors();
    void successes_data();
    void successes();
    void selectionOffsets_data();
    void selectionOffsets();
    void commentsReadAsBlanks_data();
    void commentsReadAsBlanks();
    void errorInCommentedCodeSelectsTheTypedValue();
};

// Each row is one data value as typed in a table. Valid results lie between 0 and 255, which
// leaves -1 free to mark the rows that must be refused.
void ParseCodeTest::byteValues_data() {
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("expected");  // -1: invalid

    QTest::newRow("0XFF") << QByteArray("0XFF") << 255;
    QTest::newRow("0xff") << QByteArray("0xff") << 255;
    QTest::newRow("0x0ff") << QByteArray("0x0ff") << 255;
    QTest::newRow("0x00FF") << QByteArray("0x00FF") << 255;
    QTest::newRow("0x0A") << QByteArray("0x0A") << 10;
    QTest::newRow("0x7") << QByteArray("0x7") << 7;
    QTest::newRow("B11111111") << QByteArray("B11111111") << 255;
    QTest::newRow("b11111111") << QByteArray("b11111111") << 255;
    // Nine binary digits, but the value is still 255. The limit is on the value and not on the
    // count of digits, so leading zeros do no harm.
    QTest::newRow("B011111111") << QByteArray("B011111111") << 255;
    QTest::newRow("B101") << QByteArray("B101") << 5;
    // A prefix with no digits after it reads as 0 and is not an error. The same holds for a bare B
    // and a bare 0b.
    QTest::newRow("bare 0x") << QByteArray("0x") << 0;
    QTest::newRow("bare B") << QByteArray("B") << 0;
    // 0x100 is 256, the first value that no longer fits in a byte; it is refused and not cut down
    // to 0.
    QTest::newRow("0x100 above 255") << QByteArray("0x100") << -1;
    QTest::newRow("B100000000 above 255") << QByteArray("B100000000") << -1;
    QTest::newRow("0xG1") << QByteArray("0xG1") << -1;
    QTest::newRow("B102") << QByteArray("B102") << -1;
    QTest::newRow("decimal 255") << QByteArray("255") << 255;
    QTest::newRow("decimal 0") << QByteArray("0") << 0;
    // A leading zero makes a data value octal: 1 * 8 + 7 = 15. That is why 08 is refused further
    // down, although the header number 008 reads as 8.
    QTest::newRow("octal 017") << QByteArray("017") << 15;
    QTest::newRow("0b1 prefix") << QByteArray("0b1") << 1;
    QTest::newRow("0B upper prefix") << QByteArray("0B00111100") << 0x3C;
    QTest::newRow("bare 0b") << QByteArray("0b") << 0;
    // The C suffixes for unsigned and long are dropped after the digits. They need digits in front
    // of them: the u alone below is invalid.
    QTest::newRow("unsigned suffix") << QByteArray("0x3Fu") << 0x3F;
    QTest::newRow("long suffixes") << QByteArray("12UL") << 12;
    QTest::newRow("suffix on binary") << QByteArray("0b101U") << 5;
    QTest::newRow("decimal 256") << QByteArray("256") << -1;
    QTest::newRow("8 is no octal digit") << QByteArray("08") << -1;
    QTest::newRow("negative") << QByteArray("-1") << -1;
    QTest::newRow("suffix alone") << QByteArray("u") << -1;
    // F counts as a digit only after a hex prefix, and it is not one of the accepted suffixes
    // either.
    QTest::newRow("1F") << QByteArray("1F") << -1;
    // Conversions such as strtol accept a sign before the digits, so cutting off the 0x and
    // converting the rest would let this value through.
    QTest::newRow("0x-1 sign") << QByteArray("0x-1") << -1;
    QTest::newRow("0x1h suffix") << QByteArray("0x1h") << -1;
}

// Puts the value behind a valid 8,1 header and one valid byte, so that only the value itself can
// make the code fail.
void ParseCodeTest::byteValues() {
    QFETCH(QByteArray, value);
    QFETCH(int, expected);
    const std::string code = "Bmp[] = { 8,1,0x00," + value.toStdString() + " };\r\n";

    const dw::Result<dw::ParsedArray> r = ParseCode(code);
    if (expected >= 0) {
        // QVERIFY leaves the function when it fails, so the lines below do not touch the record of
        // a failed result.
        QVERIFY(r.ok());
        // The record is width, height and then the data bytes. For 0x0A it is 08 01 00 0A.
        QCOMPARE(Bytes(r->record), QByteArray("\x08\x01\x00", 3) + char(expected));
        // The message counts data bytes only, without the two header bytes. Two bytes are more
        // than 8x1 pixels need, and that is accepted.
        QCOMPARE(dw::test::Message(r), std::string("8x1 pixels, 2 bytes"));
    } else {
        QVERIFY(!r.ok());
        QCOMPARE(dw::test::Message(r), "Error, invalid value: " + value.toStdString());
        // Values are counted from 1 with the header included: 8, 1 and 0x00 come first, so the
        // tested value is the fourth.
        QCOMPARE(FailedValue(code, r.failure()), 4);
        QCOMPARE(SelectedText(code, r.failure().selection), value);
    }
}

// Header numbers follow looser rules than data values. They are decimal, may have a sign, a
// fraction and an exponent, and are rounded before the range 1 to 255 is checked. Text after the
// number is ignored.
void ParseCodeTest::headerNumbers_data() {
    QTest::addColumn<QByteArray>("number");
    QTest::addColumn<int>("width");  // 0 when the message is an error
    QTest::addColumn<QString>("message");

    const QString positive = "Error: first dimension (W) must be positive";
    const QString tooLarge = "Error: first dimension (W) must be 255 or less";
    QTest::newRow("plain") << QByteArray("8") << 8 << QString();
    QTest::newRow("plus sign") << QByteArray("+8") << 8 << QString();
    QTest::newRow("leading zeros") << QByteArray("008") << 8 << QString();
    QTest::newRow("fraction rounds down") << QByteArray("8.4") << 8 << QString();
    QTest::newRow("half rounds up") << QByteArray("7.5") << 8 << QString();
    QTest::newRow("exponent") << QByteArray("2.55e2") << 255 << QString();
    QTest::newRow("upper exponent with sign") << QByteArray("25.5E+1") << 255 << QString();
    // 800e-2 is 8, so the range must be checked on the finished number and not on the digits
    // before the exponent.
    QTest::newRow("negative exponent") << QByteArray("800e-2") << 8 << QString();
    QTest::newRow("trailing text ignored") << QByteArray("8abc") << 8 << QString();
    // An e without digits after it is no exponent. It counts as trailing text, and the 8 before it
    // stands.
    QTest::newRow("bare e ignored") << QByteArray("8e") << 8 << QString();
    QTest::newRow("no integer part") << QByteArray(".5") << 1 << QString();
    // The rounding decides at the upper limit: 255.49 becomes 255 and passes, while 255.5 in a
    // later row becomes 256 and is too large.
    QTest::newRow("just below 255.5") << QByteArray("255.49") << 255 << QString();
    QTest::newRow("thousand leading zeros") << QByteArray(1000, '0') + "12" << 12 << QString();
    QTest::newRow("zero") << QByteArray("0") << 0 << positive;
    // 0.49 rounds down to 0 and fails, whereas .5 above rounds up to 1 and is a valid width.
    QTest::newRow("rounds to zero") << QByteArray("0.49") << 0 << positive;
    QTest::newRow("negative") << QByteArray("-1") << 0 << positive;
    QTest::newRow("negative half") << QByteArray("-0.5") << 0 << positive;
    // Text with no number in it gets the same message as zero; there is no separate message for a
    // width that cannot be read.
    QTest::newRow("not a number") << QByteArray("abc") << 0 << positive;
    QTest::newRow("sign only") << QByteArray("+") << 0 << positive;
    QTest::newRow("dot only") << QByteArray(".") << 0 << positive;
    // This exponent does not fit a signed 64-bit integer. It must still act as a very small
    // number, just as its positive twin below must act as a very large one, and not wrap round to
    // something in range.
    QTest::newRow("tiny exponent") << QByteArray("1e-99999999999999999999") << 0 << positive;
    QTest::newRow("256") << QByteArray("256") << 0 << tooLarge;
    QTest::newRow("rounds to 256") << QByteArray("255.5") << 0 << tooLarge;
    QTest::newRow("1e3") << QByteArray("1e3") << 0 << tooLarge;
    QTest::newRow("huge exponent") << QByteArray("1e99999999999999999999") << 0 << tooLarge;
    QTest::newRow("thousand digits") << QByteArray(1000, '9') << 0 << tooLarge;
    // A fraction of a thousand nines lies just under 1 and rounds up to 1.
    QTest::newRow("thousand digit fraction") << "0." + QByteArray(1000, '9') << 1 << QString();
}

void ParseCodeTest::headerNumbers() {
    QFETCH(QByteArray, number);
    QFETCH(int, width);
    QFETCH(QString, message);

    const std::string code = "Bmp[] = { " + number.toStdString() + ",1,0x00 };";
    const dw::Result<dw::ParsedArray> r = ParseCode(code);
    if (message.isEmpty()) {
        QVERIFY2(r.ok(), dw::test::FailureReason(r));
        // The width goes through char, so 255 is compared as the single byte FF.
        QCOMPARE(Bytes(r->record), QByteArray(1, char(width)) + QByteArray("\x01\x00", 2));
    } else {
        QCOMPARE(QString::fromStdString(dw::test::Message(r)), message);
        // The width is the first value in the braces, so each of these errors must point at value
        // 1.
        QCOMPARE(FailedValue(code, r.failure()), 1);
    }
}

// The column k is the number of the value at fault, counted from 1, and selected is the text that
// must be marked for it. Errors about the table as a whole have k 0 and an empty selection.
void ParseCodeTest::errors_data() {
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("k");
    QTest::addColumn<QByteArray>("selected");

    // Without a header each value on the first line stands for 8 pixels, so 32 values make a width
    // of 256, one step past the limit.
    QByteArray wideLine = "Bmp[] = {\n";
    for (int i = 0; i < 32; ++i) wideLine += "0x00,";
    wideLine += "\n0x00\n};";
    // One line before the loop and 255 inside it give 256 rows, again just past the limit.
    QByteArray tallTable = "Bmp[] = {\n0x00";
    for (int i = 0; i < 255; ++i) tallTable += ",\n0x00";
    tallTable += "\n};";

    QTest::newRow("no brackets") << QByteArray("Bmp = { 0x01,0x02 };") << "Syntax Error: '[]' not found" << 0
                                 << QByteArray();
    QTest::newRow("no brace") << QByteArray("Bmp[] = 0x01,0x02 };") << "Syntax Error: '{' not found" << 0
                              << QByteArray();
    QTest::newRow("brace only before brackets")
        << QByteArray("{ Bmp[] = 0x01,0x02 };") << "Syntax Error: '{' not found" << 0 << QByteArray();
    QTest::newRow("no closing") << QByteArray("Bmp[] = { 0x01,0x02 }") << "Syntax Error: '};' not found" << 0
                                << QByteArray();
    QTest::newRow("closing only before brace")
        << QByteArray("}; Bmp[] = { 0x01,0x02") << "Syntax Error: '};' not found" << 0 << QByteArray();
    // There is a comma here, but it only trails the single value and separates nothing, so it does
    // not count.
    QTest::newRow("single value") << QByteArray("Bmp[] = {\r\n  0xA0,\r\n};\r\n")
                                  << "Syntax Error: ',' not found or misplaced" << 0 << QByteArray();
    QTest::newRow("only commas") << QByteArray("Bmp[] = { , ,\n, };") << "Syntax Error: ',' not found or misplaced" << 0
                                 << QByteArray();
    QTest::newRow("W zero") << QByteArray("Bmp[] = { 0,8,0x01 };") << "Error: first dimension (W) must be positive" << 1
                            << QByteArray("0");
    QTest::newRow("W negative") << QByteArray("Bmp[] = { -3,8,0x01 };") << "Error: first dimension (W) must be positive"
                                << 1 << QByteArray("-3");
    QTest::newRow("W too large") << QByteArray("Bmp[] = {\n  256,8,\n  0x01\n};")
                                 << "Error: first dimension (W) must be 255 or less" << 1 << QByteArray("256");
    // The second value is in 0x notation, so it is taken as data and the height as missing. The
    // next row shows the same for the B notation.
    QTest::newRow("H missing") << QByteArray("Bmp[] = { 8,0x01 };") << "Error: second dimension (H) is missing" << 2
                               << QByteArray("0x01");
    QTest::newRow("H missing binary") << QByteArray("Bmp[] = { 8,b0,b1 };") << "Error: second dimension (H) is missing"
                                      << 2 << QByteArray("b0");
    QTest::newRow("H zero") << QByteArray("Bmp[] = { 8,0,0x01 };") << "Error: second dimension (H) must be positive"
                            << 2 << QByteArray("0");
    // An empty height is not reported as missing but as not positive. With no text to mark, the
    // selection is the comma that ends the empty value.
    QTest::newRow("H empty") << QByteArray("Bmp[] = { 8,,0x01 };") << "Error: second dimension (H) must be positive"
                             << 2 << QByteArray(",");
    QTest::newRow("H too large") << QByteArray("Bmp[] = { 8, 300 ,0x01 };")
                                 << "Error: second dimension (H) must be 255 or less" << 2 << QByteArray("300");
    QTest::newRow("one line no header") << QByteArray("Bmp[] = { 0xA0,0x40 };") << "Error: unknown dimensions (WxH)"
                                        << 0 << QByteArray();
    QTest::newRow("32 values first line")
        << wideLine << "Error: first dimension (W) must be 255 or less" << 0 << QByteArray();
    QTest::newRow("256 lines") << tallTable << "Error: second dimension (H) must be 255 or less" << 0 << QByteArray();
    // 255 line breaks after the first value put the last value on row 256; the empty lines between
    // them count as rows.
    QTest::newRow("256 lines counting empty ones")
        << "Bmp[] = {\n0x00," + QByteArray(255, '\n') + "0x00\n};"
        << "Error: second dimension (H) must be 255 or less" << 0 << QByteArray();
    QTest::newRow("invalid value") << QByteArray("Bmp[] = { 8,2,0xG1,0x02 };") << "Error, invalid value: 0xG1" << 3
                                   << QByteArray("0xG1");
    QTest::newRow("decimal above a byte")
        << QByteArray("Bmp[] = {\n  0x01,\n  256,\n};") << "Error, invalid value: 256" << 2 << QByteArray("256");
    // Two views of one value: the message drops the tab inside it, while the selection keeps the
    // tab because it marks the text as typed. Blanks around the value belong to neither.
    QTest::newRow("invalid shown without blanks, case kept")
        << QByteArray("Bmp[] = { 8,2,0x01, 0XG\t1\n ,0x02 };") << "Error, invalid value: 0XG1" << 4
        << QByteArray("0XG\t1");
    QTest::newRow("empty value selects second comma")
        << QByteArray("Bmp[] = { 8,2,0x01,,0x02 };") << "Error, empty value" << 4 << QByteArray(",");
    QTest::newRow("last value before the brace")
        << QByteArray("Bmp[] = { 8,2,0x01,0xZZ };\n\n") << "Error, invalid value: 0xZZ" << 4 << QByteArray("0xZZ");
    QTest::newRow("CR LF code") << QByteArray("Bmp[] =\r\n{\r\n  8,1,\r\n  0xZZ,\r\n};\r\n")
                                << "Error, invalid value: 0xZZ" << 3 << QByteArray("0xZZ");
    // Commas before the first value open no empty values. The header is still 8,1 and 0xZZ is
    // value 3, not value 5.
    QTest::newRow("leading commas not counted")
        << QByteArray("Bmp[] = { ,, 8,1,0xZZ,0x01 };") << "Error, invalid value: 0xZZ" << 3 << QByteArray("0xZZ");
}

void ParseCodeTest::errors() {
    QFETCH(QByteArray, code);
    QFETCH(QString, message);
    QFETCH(int, k);
    QFETCH(QByteArray, selected);

    const dw::Result<dw::ParsedArray> r = ParseCode(code.toStdString());
    QVERIFY(!r.ok());
    QCOMPARE(QString::fromStdString(r.failure().reason), message);
    // The number and the selected text are checked separately, since several values in a table can
    // have the same text.
    QCOMPARE(FailedValue(code.toStdString(), r.failure()), k);
    QCOMPARE(SelectedText(code.toStdString(), r.failure().selection), selected);
}

// In these rows the first option is true when the first data value is in B notation, the second
// when the table has a header, and the third when the table runs over more than one line.
void ParseCodeTest::successes_data() {
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<QByteArray>("record");  // hex
    QTest::addColumn<dw::CodeOptions>("options");
    QTest::addColumn<QString>("message");

    QTest::newRow("header only") << QByteArray("Bmp[] = { 3,2 };") << QByteArray("0302") << Options(false, true, false)
                                 << "3x2 pixels, 0 bytes";
    // The size is not checked against the data: 8x8 pixels would need 8 bytes, yet 3 are accepted
    // and nothing is filled in.
    QTest::newRow("fewer values than the size") << QByteArray("Bmp[] = { 8,8,B1,b10,0x3 };") << QByteArray("0808010203")
                                                << Options(true, true, false) << "8x8 pixels, 3 bytes";
    QTest::newRow("more values than the size") << QByteArray("Bmp[] = { 8,1,0x01,0x02 };") << QByteArray("08010102")
                                               << Options(false, true, false) << "8x1 pixels, 2 bytes";
    // The values mix 0x and B. The first data value decides the option, so it stays false here.
    QTest::newRow("notation from the first data value")
        << QByteArray("Bmp[] = { 8,2,0x01,B10 };") << QByteArray("08020102") << Options(false, true, false)
        << "8x2 pixels, 2 bytes";
    // Blanks inside a value are dropped before it is read: B1010 0000 is B10100000, which is A0.
    QTest::newRow("blanks inside a value") << QByteArray("Bmp[] = { 8,1,B1010 0000 };") << QByteArray("0801a0")
                                           << Options(true, true, false) << "8x1 pixels, 1 bytes";
    QTest::newRow("tab and line break inside a value")
        << QByteArray("Bmp[] = { 8,1,B10\t10\r\n0000 };") << QByteArray("0801a0") << Options(true, true, true)
        << "8x1 pixels, 1 bytes";
    // Two values on the first line give 2 * 8 = 16 pixels of width, and two lines give the height
    // 2. The record starts with this derived size, 10 02 in hex.
    QTest::newRow("shape from the lines")
        << QByteArray("x[]={\n  0x01,0x02,\n  0x03,0x04,\n};") << QByteArray("100201020304")
        << Options(false, false, true) << "16x2 pixels, 4 bytes";
    QTest::newRow("empty line counts as a row") << QByteArray("x[]={\n0x01,\n\n0x02\n};") << QByteArray("08030102")
                                                << Options(false, false, true) << "8x3 pixels, 2 bytes";
    // The comma and blank that end the first line do not open another value. The line holds one
    // value, so the width is 8 and not 16.
    QTest::newRow("comma and blank end the first line") << QByteArray("x[]={ b1, \nb0 };") << QByteArray("08020100")
                                                        << Options(true, false, true) << "8x2 pixels, 2 bytes";
    // The widest shape possible without a header: 31 * 8 = 248, or F8 in hex. One more value would
    // make 256. The second line is shorter, which is accepted.
    QTest::newRow("31 values is 248 wide")
        << "x[]={\n" + QByteArray("0x00,").repeated(31) + "\n0x01\n};"
        << "f802" + QByteArray("00").repeated(31) + "01" << Options(false, false, true) << "248x2 pixels, 32 bytes";
    QTest::newRow("255 lines counting empty ones")
        << "x[]={\n0x00," + QByteArray(254, '\n') + "0x01\n};" << QByteArray("08ff0001") << Options(false, false, true)
        << "8x255 pixels, 2 bytes";
    // The 0xZZ in the second array would be an error if it were read, so success shows that
    // reading stops at the first closing brace and semicolon.
    QTest::newRow("only the first array")
        << QByteArray("a[] = { 8,1,0x01 };\r\nb[] = { 16,2,0xZZ };") << QByteArray("080101")
        << Options(false, true, false) << "8x1 pixels, 1 bytes";
    QTest::newRow("array after stray braces") << QByteArray("/* } */ a[] = { 8,1,0x01 }; }};") << QByteArray("080101")
                                              << Options(false, true, false) << "8x1 pixels, 1 bytes";
}

void ParseCodeTest::successes() {
    QFETCH(QByteArray, code);
    QFETCH(QByteArray, record);
    QFETCH(dw::CodeOptions, options);
    QFETCH(QString, message);

    const dw::Result<dw::ParsedArray> r = ParseCode(code.toStdString());
    QVERIFY2(r.ok(), dw::test::FailureReason(r));
    QCOMPARE(Bytes(r->record), QByteArray::fromHex(record));
    QCOMPARE(r->options, options);
    QCOMPARE(QString::fromStdString(r->summary), message);
}

// Calls SelectValueRange directly, also with numbers that belong to no value, and checks exact
// offsets. Comparing only the selected text could not tell two equal values apart.
void ParseCodeTest::selectionOffsets_data() {
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<int>("k");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");

    const QByteArray twoCommas("Bmp[] = { 0x01,,0x02 };");
    QTest::newRow("k 0 is the caret at the start") << twoCommas << 0 << 0 << 0;
    QTest::newRow("negative k") << twoCommas << -4 << 0 << 0;
    QTest::newRow("first value") << twoCommas << 1 << 10 << 4;
    // The comma at 14 ends the first value, and the one at 15 ends the empty second value, so 15
    // is the one selected.
    QTest::newRow("empty value is its comma") << twoCommas << 2 << 15 << 1;
    QTest::newRow("last value") << twoCommas << 3 << 16 << 4;
    // There is no ninth value. The result is a caret of length 0 at offset 21, where the closing
    // brace stands.
    QTest::newRow("past the last value: the closing brace") << twoCommas << 9 << 21 << 0;
    QTest::newRow("no brackets") << QByteArray("Bmp = { 0x01,0x02 };") << 2 << 0 << 0;
    QTest::newRow("no brace") << QByteArray("Bmp[] = 0x01,0x02") << 2 << 0 << 0;
    // Without a complete table there are no values to count, so the result is the caret at the
    // start, as it is without brackets or brace.
    QTest::newRow("unclosed table") << QByteArray("a[]={1,  \n") << 2 << 0 << 0;
}

void ParseCodeTest::selectionOffsets() {
    QFETCH(QByteArray, code);
    QFETCH(int, k);
    QFETCH(int, start);
    QFETCH(int, length);

    const dw::TextSelection sel = dw::SelectValueRange(code.toStdString(), k);
    QCOMPARE(sel.start, std::size_t(start));
    QCOMPARE(sel.length, std::size_t(length));
}

// Expands to a main() that runs the tests without an application object, so code under test must
// not depend on one. It needs only the class declaration, which is why slots can be defined below
// it.
QTEST_APPLESS_MAIN(ParseCodeTest)
void ParseCodeTest::commentsReadAsBlanks_data() {
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<QByteArray>("record");

    // Most rows are the same 8x2 picture written with different comments, so they share one
    // expected record. B00111100 is 3C and B01111110 is 7E.
    const QByteArray ball("\x08\x02\x3C\x7E", 4);
    QTest::newRow("line comment after the header, as in the console's examples")
        << QByteArray("const byte ball[] PROGMEM = {8,2, //width and height\r\nB00111100,\r\nB01111110,\r\n};\r\n")
        << ball;
    // CR alone must end a line comment. If only LF did, the comment would swallow both values and
    // the closing brace.
    QTest::newRow("line comment in a file whose lines end with CR alone")
        << QByteArray("const byte ball[] PROGMEM = {8,2, // width, height\rB00111100,\rB01111110};\r") << ball;
    QTest::newRow("block comments around and inside the table")
        << QByteArray(
               "/* sprite */ const byte ball[] /* [] */ PROGMEM = { /* W */ 8, /* H */ 2,\n"
               "0x3C, /* top, row 1 */ 0x7E /* last */ };")
        << ball;
    // Both comments hold characters that steer the parser. Read as code, the first would add
    // values and close the table before 0x3C.
    QTest::newRow("comment holding braces, commas and };")
        << QByteArray("ball[] = { 8,2, // {1,2}; x\n0x3C,0x7E, /* }; */ };") << ball;
    QTest::newRow("declaration commented out: the next array")
        << QByteArray("// old[] = { 1,1,0x80 };\nball[] = {8,2,0x3C,0x7E};") << ball;
    QTest::newRow("block comment over lines in the header")
        << QByteArray("ball[] = {8, /* width\n   height */ 2, 0x3C, 0x7E};") << ball;
    // The comma before the closing brace adds no empty value, so the record has two data bytes.
    QTest::newRow("unpadded values") << QByteArray("b[] = {8,2,0x0,0x7e,}; // done")
                                     << QByteArray("\x08\x02\x00\x7E", 4);
    // Lines holding only a comment are not rows, and the first of them does not set the width
    // either. Two lines of two values remain, giving 16x2. A truly empty line, as in the next row,
    // does count.
    QTest::newRow("no header: comment lines are no rows")
        << QByteArray("b[] = {\n// frame 1\n0x3C,0x01,\n  /* middle */\n0x7E,0x02,\n};")
        << QByteArray("\x10\x02\x3C\x01\x7E\x02", 6);
    QTest::newRow("no header: an empty line is still a row")
        << QByteArray("b[] = {\n0x3C,\n\n0x7E, // bottom\n};") << QByteArray("\x08\x03\x3C\x7E", 4);
}

void ParseCodeTest::commentsReadAsBlanks() {
    QFETCH(QByteArray, code);
    QFETCH(QByteArray, record);
    const dw::Result<dw::ParsedArray> r = ParseCode(code.toStdString());
    QVERIFY2(r.ok(), dw::test::FailureReason(r));
    QCOMPARE(Bytes(r->record), record);
}

// The selection is made on the text as typed, comments and CR LF included.
void ParseCodeTest::errorInCommentedCodeSelectsTheTypedValue() {
    // The comments hold three commas, which must not be counted. The values are 8, 2, 0x3C and
    // 0xZZ, so the bad one is number 4.
    const std::string code = "b[] = { /* a, b, */ 8,2, // c, d\r\n0x3C, /* e, */ 0xZZ, 0x00 };";
    const dw::Result<dw::ParsedArray> r = ParseCode(code);
    QVERIFY(!r.ok());
    QCOMPARE(dw::test::Message(r), std::string("Error, invalid value: 0xZZ"));
    QCOMPARE(FailedValue(code, r.failure()), 4);
    QCOMPARE(SelectedText(code, r.failure().selection), QByteArray("0xZZ"));
    // Also selects a valid value by its number, which shows that the counting is right before the
    // error as well.
    QCOMPARE(SelectedText(code, 3), QByteArray("0x3C"));
}

#include "ParseCodeTest.moc"
