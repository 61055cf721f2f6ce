// Hostile code texts: huge runs of separators, stray braces, NUL bytes,
// broken UTF-8 and numbers far too long for any integer. Each must give its
// message quickly and a selection inside the text.
#include <QTest>

#include "ReadingText.h"
#include "codec/parser/ParserTestSupport.h"

using dw::test::Bytes;

namespace {
// A literal with its NUL bytes kept.
template <std::size_t N>
QByteArray Raw(const char (&text)[N]) {
    // N includes the terminating NUL of the literal, hence N - 1. Without an explicit length,
    // QByteArray would stop at the first NUL in the text.
    return QByteArray(text, N - 1);
}
}  // namespace

class ParserRobustnessTest : public QObject {
    Q_OBJECT

private slots:
    void hostileText_data();
    void hostileText();
};

// A k of 0 means that no single value is at fault, or that the code is valid. The message column
// is a QByteArray, so that NUL bytes and broken UTF-8 are compared byte for byte.
void ParserRobustnessTest::hostileText_data() {
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<int>("k");

    const qsizetype mega = 1 << 20;
    const QByteArray commas(mega, ',');
    QTest::newRow("megabyte of commas as the table")
        << "Bmp[] = {" + commas + "};" << QByteArray("Syntax Error: ',' not found or misplaced") << 0;
    // The first comma ends 0x01 and the second ends an empty value. That is number 4, and the
    // error is reported there however many commas follow.
    QTest::newRow("megabyte of commas between values")
        << "Bmp[] = { 8,1,0x01" + commas + "0x02 };" << QByteArray("Error, empty value") << 4;
    QTest::newRow("megabyte of commas unclosed")
        << "Bmp[] = {" + commas << QByteArray("Syntax Error: '};' not found") << 0;
    // 200000 values of five characters each make a million characters. Far more data than 8x1
    // pixels need is still valid.
    QTest::newRow("megabyte of values") << "Bmp[] = { 8,1," + QByteArray("0x01,").repeated(200000) + "};"
                                        << QByteArray("8x1 pixels, 200000 bytes") << 0;
    QTest::newRow("megabyte of line breaks") << "x[]={0x00," + QByteArray(mega, '\n') + "0x00};"
                                             << QByteArray("Error: second dimension (H) must be 255 or less") << 0;
    QTest::newRow("megabyte of CR LF") << "x[]={0x00," + QByteArray("\r\n").repeated(mega / 2) + "0x00};"
                                       << QByteArray("Error: second dimension (H) must be 255 or less") << 0;
    QTest::newRow("megabyte of brackets")
        << QByteArray("[]").repeated(mega / 2) << QByteArray("Syntax Error: '{' not found") << 0;
    // No closing bracket follows, yet the message expected is the one about the brace and not the
    // one about missing brackets.
    QTest::newRow("megabyte of opening brackets")
        << QByteArray(mega, '[') << QByteArray("Syntax Error: '{' not found") << 0;
    QTest::newRow("megabyte of opening brackets before a semicolon")
        << QByteArray(mega, '[') + ";" << QByteArray("Syntax Error: '{' not found") << 0;
    QTest::newRow("megabyte of assignments") << "a" + QByteArray("=a").repeated(mega / 2) + "\nx[] = { 8,1,0x01 };"
                                             << QByteArray("8x1 pixels, 1 bytes") << 0;
    QTest::newRow("megabyte of closing braces")
        << "[]{" + QByteArray(mega, '}') << QByteArray("Syntax Error: '};' not found") << 0;
    // The message repeats the bad value in full and does not shorten it, even at this length.
    QTest::newRow("megabyte long value") << "Bmp[] = { 8,1,0x" + QByteArray(mega, 'g') + " };"
                                         << "Error, invalid value: 0x" + QByteArray(mega, 'g') << 3;

    // Inner braces must balance: three are opened and one is closed, so the end of the table is
    // not found.
    QTest::newRow("extra opening braces")
        << QByteArray("Bmp[] = {{{ 8,1,0x01 };") << QByteArray("Syntax Error: '};' not found") << 0;
    QTest::newRow("extra closing brace") << QByteArray("Bmp[] = { 8,1,0x01 }};")
                                         << QByteArray("Syntax Error: '};' not found") << 0;
    // Balanced inner braces only group values, so both values inside them are data bytes of the
    // same table.
    QTest::newRow("rows beside loose values read as one table")
        << QByteArray("Bmp[] = { 8,1,{0x01,0x02} };") << QByteArray("8x1 pixels, 2 bytes") << 0;

    QTest::newRow("NUL before the array") << Raw("\0\0Bmp[] = { 8,1,0x01 };") << QByteArray("8x1 pixels, 1 bytes") << 0;
    // The NUL acts like other trailing text after a header number, so the width is 8. Inside a
    // data value, as in a later row, it makes the value invalid.
    QTest::newRow("NUL ends a header number")
        << Raw("Bmp[] = { 8\0,1,0x01 };") << QByteArray("8x1 pixels, 1 bytes") << 0;
    // An octal escape takes at most three digits, so \0001 is a NUL followed by the character 1.
    QTest::newRow("NUL inside a value") << Raw("Bmp[] = { 8,1,0x0\0001 };") << Raw("Error, invalid value: 0x0\0001")
                                        << 3;
    QTest::newRow("invalid UTF-8 in a value")
        << QByteArray("Bmp[] = { 8,1,0x\xff\xfe };") << QByteArray("Error, invalid value: 0x\xff\xfe") << 3;
    QTest::newRow("non-ASCII letter is no digit")
        << QByteArray("Bmp[] = { 8,1,B\xc3\x89 };") << QByteArray("Error, invalid value: B\xc3\x89") << 3;
    QTest::newRow("lone UTF-8 lead byte in the declaration")
        << QByteArray("\xc3 Bmp[] = { 8,1,0x01 };") << QByteArray("8x1 pixels, 1 bytes") << 0;

    QTest::newRow("thousand leading zeros hex")
        << "Bmp[] = { 8,1,0x" + QByteArray(1000, '0') + "ff };" << QByteArray("8x1 pixels, 1 bytes") << 0;
    QTest::newRow("thousand leading zeros binary")
        << "Bmp[] = { 8,1,B" + QByteArray(1000, '0') + "1 };" << QByteArray("8x1 pixels, 1 bytes") << 0;
    QTest::newRow("thousand hex digits") << "Bmp[] = { 8,1,0x" + QByteArray(1000, 'f') + " };"
                                         << "Error, invalid value: 0x" + QByteArray(1000, 'f') << 3;
    QTest::newRow("thousand binary digits") << "Bmp[] = { 8,1,B" + QByteArray(1000, '1') + " };"
                                            << "Error, invalid value: B" + QByteArray(1000, '1') << 3;
    // The height is 1 followed by a thousand zeros. It must be reported as too large and not
    // overflow into a value that seems valid.
    QTest::newRow("thousand digit height") << "Bmp[] = { 8,1" + QByteArray(1000, '0') + ",0x01 };"
                                           << QByteArray("Error: second dimension (H) must be 255 or less") << 2;
}

void ParserRobustnessTest::hostileText() {
    QFETCH(QByteArray, code);
    QFETCH(QByteArray, message);
    QFETCH(int, k);
    const std::string text = code.toStdString();

    const dw::Result<dw::ParsedArray> r = dw::ParseCode(text);
    QCOMPARE(Bytes(dw::test::Message(r)), message);
    // Only a failed result is asked for its failure; a success counts as 0, which its row expects.
    QCOMPARE(r ? 0 : dw::test::FailedValue(text, r.failure()), k);
    if (r) return;
    // An error may come without a selection, so a default one stands in and passes through the
    // same checks.
    const dw::TextSelection sel = r.failure().selection.value_or(dw::TextSelection{});
    QVERIFY(sel.start <= text.size());
    // Subtracting avoids the overflow that start + length could have. The check above must come
    // first, since a start past the end would make the subtraction wrap round.
    QVERIFY(sel.length <= text.size() - sel.start);
}

QTEST_APPLESS_MAIN(ParserRobustnessTest)
#include "ParserRobustnessTest.moc"
