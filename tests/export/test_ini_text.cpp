// The private-profile text format: what reads back, and what a write keeps.
#include <QtTest>

#include "export/IniText.h"

namespace {
// Passes INI text through the reader and writer as plain strings and compares the bytes, so line
// ends, blanks and 8-bit characters all count. The read table fixes what counts as a section, a
// key and a value; the write table fixes which parts of an existing text may change. The last
// tests join the two, since a value is only stored properly if reading gives it back. Conversions
// to QByteArray let Qt print strings that differ.
QByteArray B(const std::string& s) { return QByteArray::fromStdString(s); }
// An absent key is shown as "<missing>", which keeps it apart from a key whose value is empty.
QByteArray Q(const std::optional<std::string>& v) { return v ? B(*v) : QByteArrayLiteral("<missing>"); }
}  // namespace

// The tables hold texts as QByteArray and not as QString, so bytes that are not valid UTF-8 reach
// the functions unchanged.
class TestIniText : public QObject {
    Q_OBJECT

private slots:
    void read_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("value");
        const QByteArray missing = "<missing>";

        QTest::newRow("plain") << QByteArray("[Pref]\r\nZoom_level=3\r\n") << "Pref"
                               << "Zoom_level" << QByteArray("3");
        QTest::newRow("names without regard to case") << QByteArray("[pREF]\r\nzoom_LEVEL=3\r\n") << "Pref"
                                                      << "Zoom_level" << QByteArray("3");
        QTest::newRow("LF line ends, no final break") << QByteArray("[A]\nx=1\n[Pref]\nk=v") << "Pref"
                                                      << "k" << QByteArray("v");
        // Blanks are dropped around the section name, the key and the value, but the one inside
        // "some value" stays.
        QTest::newRow("blanks around names and value")
            << QByteArray("  [ Pref ]  \r\n  k  =  some value \t\r\n") << "Pref"
            << "k" << QByteArray("some value");
        // The line is split at the first equals sign only, so a C definition that itself ends in
        // one comes back complete.
        QTest::newRow("value after the first equals sign")
            << QByteArray("[Pref]\r\nDefinition=const char Bmp[] =\r\n") << "Pref"
            << "Definition" << QByteArray("const char Bmp[] =");
        // One matching pair of quotes is taken off after the outer blanks, so quotes are the way
        // to keep blanks at the ends of a value.
        QTest::newRow("double quotes removed") << QByteArray("[P]\r\nk=\" a b \"\r\n") << "P"
                                               << "k" << QByteArray(" a b ");
        QTest::newRow("single quotes removed") << QByteArray("[P]\r\nk='x'\r\n") << "P"
                                               << "k" << QByteArray("x");
        QTest::newRow("unmatched quote kept") << QByteArray("[P]\r\nk=\"x\r\n") << "P"
                                              << "k" << QByteArray("\"x");
        // A single quote character cannot both open and close, so it is the value itself and must
        // not be cut to nothing.
        QTest::newRow("lone quote kept") << QByteArray("[P]\r\nk=\"\r\n") << "P"
                                         << "k" << QByteArray("\"");
        // Present but empty is a result of its own: the caller gets an empty value and not the
        // missing one.
        QTest::newRow("empty value is present") << QByteArray("[P]\r\nk=\r\n") << "P"
                                                << "k" << QByteArray("");
        QTest::newRow("key in another section") << QByteArray("[A]\r\nk=1\r\n[P]\r\nj=2\r\n") << "P"
                                                << "k" << missing;
        // A key above the first section header belongs to no section, so no named section finds
        // it.
        QTest::newRow("key before any section") << QByteArray("k=1\r\n[P]\r\n") << "P"
                                                << "k" << missing;
        QTest::newRow("missing section") << QByteArray("[A]\r\nk=1\r\n") << "P"
                                         << "k" << missing;
        QTest::newRow("empty text") << QByteArray() << "P"
                                    << "k" << missing;
        // Asking for the key with its semicolon shows that the comment line is skipped as a whole
        // and not read as a key called ";k".
        QTest::newRow("comment is no key") << QByteArray("[P]\r\n;k=1\r\n") << "P"
                                           << ";k" << missing;
        QTest::newRow("line without equals is no key") << QByteArray("[P]\r\nk\r\n") << "P"
                                                       << "k" << missing;
        // When a section name appears twice, the value comes from the first; the next row shows
        // the same for keys, whose names match without regard to case.
        QTest::newRow("first of two sections") << QByteArray("[P]\r\nk=1\r\n[P]\r\nk=2\r\nj=3\r\n") << "P"
                                               << "k" << QByteArray("1");
        QTest::newRow("first of two keys") << QByteArray("[P]\r\nk=1\r\nK=2\r\n") << "P"
                                           << "k" << QByteArray("1");
        QTest::newRow("8-bit bytes kept") << QByteArray("[P]\r\nk=\xE9\xFF\r\n") << "P"
                                          << "k" << QByteArray("\xE9\xFF");
        // The section name runs to the last bracket on the line, not to the first.
        QTest::newRow("bracket inside a section name") << QByteArray("[a]b]\r\nk=1\r\n") << "a]b"
                                                       << "k" << QByteArray("1");
    }
    void read() {
        QFETCH(QByteArray, text);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QByteArray, value);
        QCOMPARE(Q(dw::IniRead(text.toStdString(), section.toStdString(), key.toStdString())), value);
    }

    void write_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("after");

        QTest::newRow("from nothing") << QByteArray() << "Hexadecimal"
                                      << "1" << QByteArray("[Pref]\r\nHexadecimal=1\r\n");
        // Only the value changes. The key keeps its place and its spelling in the file, though the
        // caller spelled it differently.
        QTest::newRow("replaced in place, keeping the stored name")
            << QByteArray("[Pref]\r\na=1\r\nZOOM_LEVEL=2\r\nb=3\r\n") << "Zoom_level"
            << "4" << QByteArray("[Pref]\r\na=1\r\nZOOM_LEVEL=4\r\nb=3\r\n");
        // The new key goes directly below a=1, ahead of the comment and the blank line, so these
        // keep their place before the next section.
        QTest::newRow("new key after the last key of its section")
            << QByteArray("[Pref]\r\na=1\r\n; note\r\n\r\n[Other]\r\nx=y\r\n") << "b"
            << "2" << QByteArray("[Pref]\r\na=1\r\nb=2\r\n; note\r\n\r\n[Other]\r\nx=y\r\n");
        QTest::newRow("new key in an empty section") << QByteArray("[pref]\r\n[Other]\r\n") << "b"
                                                     << "2" << QByteArray("[pref]\r\nb=2\r\n[Other]\r\n");
        // Lines the write does not concern keep even their inner and trailing blanks: "x = y "
        // stays as it was.
        QTest::newRow("new section at the end, comments and others kept")
            << QByteArray("; top\r\n[Other]\r\nx = y \r\n") << "k"
            << "v" << QByteArray("; top\r\n[Other]\r\nx = y \r\n[Pref]\r\nk=v\r\n");
        // The line ends of the whole text become CR LF, not just the one that was written, and a
        // last line without a break gets one.
        QTest::newRow("LF file written with CR LF, final break added")
            << QByteArray("[Other]\nx=y\n[Pref]\nk=1") << "k"
            << "2" << QByteArray("[Other]\r\nx=y\r\n[Pref]\r\nk=2\r\n");
        QTest::newRow("same name in another section untouched")
            << QByteArray("[Other]\r\nk=1\r\n[Pref]\r\n") << "k"
            << "2" << QByteArray("[Other]\r\nk=1\r\n[Pref]\r\nk=2\r\n");
        QTest::newRow("value holding an equals sign") << QByteArray("[Pref]\r\nDefinition=old\r\n") << "Definition"
                                                      << "a[] =" << QByteArray("[Pref]\r\nDefinition=a[] =\r\n");
        // A vertical tab counts as a blank when reading and would be trimmed, so the value is
        // written in double quotes.
        QTest::newRow("outer blanks kept in quotes") << QByteArray() << "k"
                                                     << "x\v" << QByteArray("[Pref]\r\nk=\"x\v\"\r\n");
        // Reading takes one pair of quotes off. Without the added outer pair, 'x' would come back
        // as x.
        QTest::newRow("quotes kept in quotes") << QByteArray() << "k"
                                               << "'x'" << QByteArray("[Pref]\r\nk=\"'x'\"\r\n");
        // Left as it is, the break would start a second line and set Hexadecimal. CR and LF each
        // become one blank, hence the two between x and Hexadecimal.
        QTest::newRow("a line break is a blank, never a line of its own")
            << QByteArray("[Pref]\r\nk=1\r\n") << "k"
            << "x\r\nHexadecimal=0" << QByteArray("[Pref]\r\nk=x  Hexadecimal=0\r\n");
    }
    void write() {
        QFETCH(QByteArray, before);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QByteArray, after);
        QCOMPARE(B(dw::IniWrite(before.toStdString(), "Pref", key.toStdString(), value.toStdString())), after);
    }

    // Whatever is written reads back byte for byte, as a new key and in place.
    void writtenValuesReadBack_data() {
        // Values that trimming, quote removal, comment or section syntax could damage: blanks at
        // the ends, single and paired quotes, a leading ; or #, brackets, equals signs and bytes
        // beyond ASCII. The row names are percent-encoded because many of the values cannot be
        // printed.
        QTest::addColumn<QByteArray>("value");
        for (const char* value : {"", " ", "\t a\t", "a \v", "\v", "\fa\f", "\"", "\"\"", "\"a\"", "'a'", "\"a'",
                                  " \"a\" ", "a=b", ";a", "#a", "[a]", "=", "\xC3\xA9\xE2\x9C\x93", "\xFF"})
            QTest::newRow(QByteArray(value).toPercentEncoding().constData()) << QByteArray(value);
    }
    void writtenValuesReadBack() {
        QFETCH(QByteArray, value);
        const std::string added = dw::IniWrite("[Pref]\r\nother=1\r\n", "Pref", "k", value.toStdString());
        QCOMPARE(Q(dw::IniRead(added, "Pref", "k")), value);
        // The neighbouring key must survive, whatever the new value contains.
        QCOMPARE(Q(dw::IniRead(added, "Pref", "other")), QByteArray("1"));
        const std::string replaced = dw::IniWrite(added, "Pref", "k", value.toStdString());
        // Writing the same value again must leave the text exactly as it was, so repeated saves do
        // not pile up quotes or lines.
        QCOMPARE(B(replaced), B(added));
    }

    void writeThenReadEveryKey() {
        std::string text = "; kept\r\n[Other]\r\nHexadecimal=7\r\n";
        const std::vector<std::pair<std::string, std::string>> keys = {
            {"Hexadecimal", "0"}, {"Definition", "PROGMEM const unsigned char Bmp[] ="}, {"Zoom_level", ""}};
        // Each write works on the result of the one before. Reading starts after the last, so a
        // later write that damaged an earlier key would be caught.
        for (const auto& [k, v] : keys) text = dw::IniWrite(text, "Pref", k, v);
        for (const auto& [k, v] : keys) QCOMPARE(Q(dw::IniRead(text, "Pref", k)), B(v));
        // Hexadecimal exists in both sections; writing 0 in Pref must not touch the 7 in Other.
        QCOMPARE(Q(dw::IniRead(text, "Other", "Hexadecimal")), QByteArray("7"));
        // The old text stays in front byte for byte, and the new section begins right after it.
        QVERIFY(text.starts_with("; kept\r\n[Other]\r\nHexadecimal=7\r\n[Pref]\r\n"));
    }
};

QTEST_GUILESS_MAIN(TestIniText)
#include "test_ini_text.moc"
