// The sheet PNG's and animated GIF's refusals: at which size a sheet is
// refused, and that the reason comes back for the caller to name its file.
#include <QtTest>

#include "export/FrameFiles.h"

using dw::Bitmap;
using dw::Frame;

// Drives the sheet and animation encoders with just enough frames to reach each refusal, and
// checks the reason word for word. Cases on both sides of a limit sit next to each other in the
// table, so moving a limit by one pixel makes a row fail. Successful results are recognised by the
// signature at their start, not decoded.
class FrameFilesTest : public QObject {
    Q_OBJECT
private slots:
    void sheetRefusals_data();
    void sheetRefusals();
    void animationRefusesNoFrames();
};

void FrameFilesTest::sheetRefusals_data() {
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("spacing");
    QTest::addColumn<int>("widest");
    QTest::addColumn<QString>("reason");  // empty: made

    // Three 8-wide frames with spacing 1 take 1 + 3 * 9 = 28 columns.
    QTest::newRow("as wide as read back") << 8 << 3 << 1 << 28 << QString();
    // The same sheet as before with the limit one column lower: the 28 columns stay and only the
    // widest allowed value changes.
    QTest::newRow("a column wider than read back")
        << 8 << 3 << 1 << 27 << QStringLiteral("too wide with its 3 frames (28 columns, more than the 27 read back)");
    // Spacing goes above and below the frame: 253 + 2 * 1 = 255 rows, which still fits. One row
    // more gives the 256 of the next case.
    QTest::newRow("as tall as a bitmap with its spacing") << 253 << 1 << 1 << 8192 << QString();
    QTest::newRow("a row taller with its spacing")
        << 254 << 1 << 1 << 8192 << QStringLiteral("too tall with its spacing (256 rows)");
    QTest::newRow("no frames") << 8 << 0 << 1 << 8192 << QStringLiteral("no frames");
}

void FrameFilesTest::sheetRefusals() {
    QFETCH(int, height);
    QFETCH(int, count);
    QFETCH(int, spacing);
    QFETCH(int, widest);
    QFETCH(QString, reason);
    Bitmap image(8, height);
    image.setPixel(0, 0);
    // A count of 0 gives an empty list, which is how the "no frames" row comes about.
    const std::vector<Frame> frames(static_cast<std::size_t>(count), Frame{image});
    const dw::Result<std::string> sheet = dw::EncodeSheetPng(frames, spacing, widest);
    if (reason.isEmpty()) {
        QVERIFY(sheet.ok());
        QVERIFY(sheet->starts_with("\x89PNG\r\n\x1a\n"));
        // A sheet that was made has no failure to inspect, so the checks below are for refusals
        // alone.
        return;
    }
    QVERIFY(!sheet.ok());
    QCOMPARE(QString::fromStdString(sheet.failure().reason), reason);
    QVERIFY(sheet.failure().what.empty());  // the caller knows the file
}

void FrameFilesTest::animationRefusesNoFrames() {
    const dw::Result<std::string> animation = dw::EncodeAnimatedGif({});
    QVERIFY(!animation.ok());
    QCOMPARE(animation.failure(), (dw::Failure{{}, "no frames"}));
    // A single frame is enough for an animation, so the refusal above comes from the empty list
    // and not from there being no second frame.
    const dw::Result<std::string> made = dw::EncodeAnimatedGif({Frame{Bitmap(3, 2)}});
    QVERIFY(made.ok());
    QVERIFY(made->starts_with("GIF89a"));
}

QTEST_GUILESS_MAIN(FrameFilesTest)
#include "test_frame_files.moc"
