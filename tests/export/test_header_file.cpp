// The header file text: its first line, "#pragma once", LF line ends and no
// trailing blanks, whatever the code and the picture names hold.
#include <QTest>

#include "bitmap/FileList.h"
#include "export/HeaderFile.h"

using namespace dw;

// Feeds generated code and picture names to the header writer and compares the whole text, so an
// extra blank or a missing line end counts as a failure. The table covers what the code may
// contain; the last slot checks the two helpers that supply the settings and the names for the
// first line.
class TestHeaderFile : public QObject {
    Q_OBJECT
private slots:
    void text_data();
    void text();
    void settingsAndNames();
};

void TestHeaderFile::text_data() {
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<QStringList>("pictures");
    QTest::addColumn<QByteArray>("header");

    // The start shared by most rows. Its settings must match those text() passes: Gamebuino,
    // default options and "Bmp[] =".
    const QByteArray first = "// Dotwright: a.png; Gamebuino, hex, size, wrap, \"Bmp[] =\"\n#pragma once\n";
    QTest::newRow("generator's CR LF and trailing blanks")
        << QByteArray("\r\nBmp[] = \r\n{\r\n  1,1,\r\n  0x80,\r\n}; \r\n") << QStringList{"a.png"}
        << first + "\nBmp[] =\n{\n  1,1,\n  0x80,\n};\n";
    QTest::newRow("box text with LF, no line end at the end")
        << QByteArray("\nBmp[] = { 0x80 }; ") << QStringList{"a.png"} << first + "\nBmp[] = { 0x80 };\n";
    // Blanks at line ends go, but the lines they stood on stay, so the line count of the code does
    // not change.
    QTest::newRow("tabs and blank lines")
        << QByteArray("x\t \n\n  \ny") << QStringList{"a.png"} << first + "x\n\n\ny\n";
    // A line break inside a name would end the // comment and turn the rest of the name into code,
    // so each control character becomes a question mark.
    QTest::newRow("control characters in a name stay on the line")
        << QByteArray("x") << QStringList{"a\nb\r.png", "c.png"}
        << QByteArray("// Dotwright: a?b?.png, c.png; Gamebuino, hex, size, wrap, \"Bmp[] =\"\n#pragma once\nx\n");
    // Only B followed by exactly eight binary digits, inside braces and not declared as a name,
    // becomes 0b. B00000001 is the array's own name and stays, as do the values with seven and
    // nine digits. Type names and PROGMEM in comments bring in no header.
    QTest::newRow("binary values inside braces, not names declared outside them, nor comments")
        << QByteArray(
               "B00000001[] = { B00000010, B00000001, B0000001, B000000012 }; // B00000011 uint8_t\n/* PROGMEM */")
        << QStringList{"a.png"}
        << first +
               "B00000001[] = { 0b00000010, B00000001, B0000001, B000000012 }; // B00000011 uint8_t\n/* PROGMEM */\n";
    // The AVR header is included on AVR alone. Elsewhere PROGMEM is defined as nothing, so the
    // same array compiles there too.
    QTest::newRow("stdint types and PROGMEM need their headers")
        << QByteArray("const uint_fast8_t x[] PROGMEM = { 0x00 };") << QStringList{"a.png"}
        << first +
               "#include <stdint.h>\n#if defined(__AVR__)\n#include <avr/pgmspace.h>\n#endif\n"
               "#ifndef PROGMEM\n#define PROGMEM\n#endif\nconst uint_fast8_t x[] PROGMEM = { 0x00 };\n";
    QTest::newRow("no picture") << QByteArray() << QStringList{}
                                << QByteArray(
                                       "// Dotwright: no picture; Gamebuino, hex, size, wrap, \"Bmp[] =\"\n"
                                       "#pragma once\n");
}

void TestHeaderFile::text() {
    QFETCH(QByteArray, code);
    QFETCH(QStringList, pictures);
    QFETCH(QByteArray, header);
    std::vector<std::string> names;
    for (const QString& p : pictures) names.push_back(p.toStdString());
    const std::string written =
        HeaderText(code.toStdString(), names, HeaderSettings(OutputFormat::Gamebuino, {}, "Bmp[] ="));
    QCOMPARE(QByteArray::fromStdString(written), header);
}

void TestHeaderFile::settingsAndNames() {
    // The defaults are hex, size and wrap, as the expected texts above show; each flag is turned
    // the other way here, so each word must change.
    CodeOptions options;
    options.binary = true;
    options.size = false;
    options.wrap = false;
    // A definition ending in a backslash is quoted, so the comment does not run on.
    QCOMPARE(HeaderSettings(OutputFormat::Arduboy, options, "x[] = \\"),
             std::string("Arduboy (turned), bin, no size, no wrap, \"x[] = \\\""));

    // The list is built by the program's own AppendEntry, so the test does not depend on how
    // entries are separated.
    std::string fileList;
    for (const char* entry : {"/p/one.png", "C:\\pics\\two.bmp", "/p/failed.png", kPlaceholderEntry})
        AppendEntry(fileList, entry);
    const PictureEntry picture = PictureEntry::of({Bitmap(1, 1)});
    // Slots match list entries by position. The third failed to load, so "failed.png" is left out,
    // while the placeholder in fourth place becomes "(no file)". The others are cut to the part
    // after the last slash or backslash.
    const ImageSlots held{picture, picture, PictureEntry::failed({kBadImage, {}}), picture};
    QCOMPARE(HeaderPictureNames(fileList, held), (std::vector<std::string>{"one.png", "two.bmp", "(no file)"}));
}

QTEST_GUILESS_MAIN(TestHeaderFile)
#include "test_header_file.moc"
