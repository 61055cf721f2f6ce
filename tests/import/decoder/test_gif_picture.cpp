// The GIF reader on small animations laid out here with giflib's encoder:
// each frame must be the screen as a browser composes it (place, colour
// tables, transparent index, interlacing, disposal), with its delay. Then
// hostile files: refused, with the reason, before their pixels are decoded.
#include <gif_lib.h>

#include <QTest>
#include <string>
#include <vector>

#include "picture/GifPicture.h"
#include "picture/PictureDecoder.h"

using dw::DecodedPicture;

namespace {

// The palette of every fixture: 0 black, 1 white, 2 red, 3 blue.
constexpr GifColorType kPalette[] = {{0, 0, 0}, {255, 255, 255}, {255, 0, 0}, {0, 0, 255}};

// The fixtures fill this by position, so a new field belongs at the end; put in between, it would
// shift the values of the rows below.
struct GifFrame {
    int left = 0;
    int top = 0;
    // The rows must be equally long. GifOf takes the frame's width from the first one and has
    // giflib read that many pixels from each, so a shorter row would be read past its end.
    std::vector<std::string> rows;  // palette digits, a row each
    int disposal = DISPOSAL_UNSPECIFIED;
    int transparent = NO_TRANSPARENT_COLOR;
    int hundredths = 10;
    bool interlaced = false;
    bool localTable = false;
};

// giflib calls this for each piece it writes. UserData is the string GifOf handed to EGifOpen, and
// returning the full count tells giflib that the write succeeded.
int Append(GifFileType* gif, const GifByteType* bytes, int count) {
    static_cast<std::string*>(gif->UserData)
        ->append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(count));
    return count;
}

// The rows of a frame in the order an interlaced file holds them.
std::vector<int> FileOrder(int height, bool interlaced) {
    std::vector<int> order;
    if (!interlaced) {
        for (int y = 0; y < height; ++y) order.push_back(y);
        return order;
    }
    // Four passes, each a first row and a step, that together visit every row once. For a height
    // of 10 they give 0 8, then 4, then 2 6, then 1 3 5 7 9. In a low picture some passes are
    // empty.
    for (const auto& [start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}})
        for (int y = start; y < height; y += step) order.push_back(y);
    return order;
}

// Returns an empty array if any giflib call fails; the tests check for that before they decode.
// Without a global table, the frames need localTable set.
QByteArray GifOf(int width, int height, const std::vector<GifFrame>& frames, bool globalTable = true) {
    std::string out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, Append, &error);
    if (gif == nullptr) return {};
    // True selects GIF89a, the version that defines the control extension written before each
    // frame.
    EGifSetGifVersion(gif, true);
    // giflib wants a power of two for the number of colours. Four entries of three bytes make the
    // 12 that the hostile files below count on in their offsets.
    ColorMapObject* global = globalTable ? GifMakeMapObject(4, kPalette) : nullptr;
    bool ok = EGifPutScreenDesc(gif, width, height, 8, 0, global) == GIF_OK;
    for (const GifFrame& frame : frames) {
        GraphicsControlBlock control{frame.disposal, false, frame.hundredths, frame.transparent};
        GifByteType extension[4];
        const std::size_t length = EGifGCBToExtension(&control, extension);
        // Once ok is false, no further giflib write is tried, but the loop goes on, so each local
        // table is still freed.
        ok = ok && EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) == GIF_OK;
        const int w = frame.rows.empty() ? 0 : static_cast<int>(frame.rows[0].size());
        const int h = static_cast<int>(frame.rows.size());
        ColorMapObject* local = frame.localTable ? GifMakeMapObject(4, kPalette) : nullptr;
        ok = ok && EGifPutImageDesc(gif, frame.left, frame.top, w, h, frame.interlaced, local) == GIF_OK;
        // giflib keeps its own copy of the table, so this one can go at once; for a frame without
        // a table it is null, which the call accepts.
        GifFreeMapObject(local);
        // The interlaced flag only marks the file: giflib writes lines in the order it is given
        // them, so the reordering has to happen here.
        for (const int y : FileOrder(h, frame.interlaced)) {
            std::vector<GifPixelType> line;
            for (const char digit : frame.rows[static_cast<std::size_t>(y)])
                line.push_back(static_cast<GifPixelType>(digit - '0'));
            ok = ok && EGifPutLine(gif, line.data(), w) == GIF_OK;
        }
    }
    GifFreeMapObject(global);
    // The close stands before ok in the condition so that it runs even after a failure. It also
    // writes the trailer, so the string is complete only after it.
    ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
    return ok ? QByteArray(out.data(), static_cast<qsizetype>(out.size())) : QByteArray();
}

// A frame as digits of the palette, '.' where it is transparent.
QString Digits(const dw::Picture& picture) {
    // Rows are joined with '/', so a 3 x 2 screen reads like "111/121" and a mismatch can be read
    // straight from the test's output.
    QString text;
    for (int y = 0; y < picture.height; ++y) {
        if (y > 0) text += '/';
        for (int x = 0; x < picture.width; ++x) {
            const std::uint32_t argb = picture.at(x, y);
            // A pixel that is neither fully transparent nor an exact, opaque palette colour stays
            // '?', which no expected text contains, so the comparison fails.
            char digit = '?';
            if (argb >> 24 == 0) digit = '.';
            for (int i = 0; i < 4; ++i)
                if (argb == (0xff000000u | std::uint32_t{kPalette[i].Red} << 16 |
                             std::uint32_t{kPalette[i].Green} << 8 | kPalette[i].Blue))
                    digit = static_cast<char>('0' + i);
            text += QChar(digit);
        }
    }
    return text;
}

dw::DecodeResult Decoded(const QByteArray& bytes) {
    return dw::DecodePictureBytes(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), "a.gif");
}

}  // namespace

class TestGifPicture : public QObject {
    Q_OBJECT

private slots:
    void framesAreComposed_data() {
        QTest::addColumn<QByteArray>("gif");
        QTest::addColumn<QStringList>("frames");
        QTest::addColumn<QList<int>>("delays");
        // The 2 x 2 frame sits at column 1, row 1 of a 4 x 3 screen, which leaves a clear edge on
        // the left, right and top.
        QTest::newRow("a frame smaller than the screen, the rest transparent")
            << GifOf(4, 3, {{1, 1, {"12", "21"}}}) << QStringList{"..../.12./.21."} << QList<int>{100};
        QTest::newRow("kept: the next frame drawn over it")
            << GifOf(3, 2, {{0, 0, {"111", "111"}, DISPOSE_DO_NOT}, {1, 0, {"2"}, DISPOSE_DO_NOT, -1, 25}})
            << QStringList{"111/111", "121/111"} << QList<int>{100, 250};
        QTest::newRow("unspecified disposal keeps it too")
            << GifOf(2, 1, {{0, 0, {"33"}}, {0, 0, {"2"}}}) << QStringList{"33", "23"} << QList<int>{100, 100};
        // Disposal takes effect before the next frame is drawn: the 22 is cleared, leaving "1..",
        // and then the 3 goes into the second row. GifOf names colour 0, black, as background, yet
        // dots are expected, not 0.
        QTest::newRow("background: its place cleared to transparent")
            << GifOf(3, 2, {{0, 0, {"111", "111"}}, {1, 0, {"22"}, DISPOSE_BACKGROUND}, {0, 1, {"3"}}})
            << QStringList{"111/111", "122/111", "1../311"} << QList<int>{100, 100, 100};
        // The 22 is taken back to 111 before the 3 is drawn, so the last screen is 113 and not
        // 223.
        QTest::newRow("previous: the screen as it was before the frame")
            << GifOf(3, 1, {{0, 0, {"111"}}, {0, 0, {"22"}, DISPOSE_PREVIOUS}, {2, 0, {"3"}}})
            << QStringList{"111", "221", "113"} << QList<int>{100, 100, 100};
        QTest::newRow("previous on the first frame: back to transparent")
            << GifOf(2, 1, {{0, 0, {"2"}, DISPOSE_PREVIOUS}, {1, 0, {"3"}}}) << QStringList{"2.", ".3"}
            << QList<int>{100, 100};
        // In "202" the middle 0 is the transparent index, so the 1 beneath shows through: 212.
        QTest::newRow("the transparent index leaves the screen as it was")
            << GifOf(3, 1, {{0, 0, {"111"}}, {0, 0, {"202"}, DISPOSAL_UNSPECIFIED, 0}}) << QStringList{"111", "212"}
            << QList<int>{100, 100};
        QTest::newRow("a transparent index in the first frame")
            << GifOf(2, 1, {{0, 0, {"01"}, DISPOSAL_UNSPECIFIED, 0}}) << QStringList{".1"} << QList<int>{100};
        // Rows left in file order would read 0/0/0/2/2/1/3/1/3/1, so a reader that ignores the
        // interlacing fails.
        QTest::newRow("interlaced rows in their places")
            << GifOf(1, 10, {{0, 0, {"0", "1", "2", "3", "0", "1", "2", "3", "0", "1"}, 0, -1, 10, true}})
            << QStringList{"0/1/2/3/0/1/2/3/0/1"} << QList<int>{100};
        // Only the frame's top left pixel, the 2, lands on the screen; the other three fall
        // outside.
        QTest::newRow("a frame past the screen, clipped")
            << GifOf(2, 2, {{1, 1, {"23", "32"}}}) << QStringList{"../.2"} << QList<int>{100};
        QTest::newRow("a local colour table, no global one")
            << GifOf(2, 1, {{0, 0, {"31"}, 0, -1, 10, false, true}}, false) << QStringList{"31"} << QList<int>{100};
        // Delays of 0 and 1 both become 100 ms, while 2 is taken at its word as 20 ms.
        QTest::newRow("delays: below 2 hundredths as 100 ms")
            << GifOf(1, 1, {{0, 0, {"1"}, 0, -1, 0}, {0, 0, {"2"}, 0, -1, 1}, {0, 0, {"3"}, 0, -1, 2}})
            << QStringList{"1", "2", "3"} << QList<int>{100, 100, 20};
    }

    void framesAreComposed() {
        QFETCH(QByteArray, gif);
        QFETCH(QStringList, frames);
        QFETCH(QList<int>, delays);
        QVERIFY(!gif.isEmpty());
        const dw::DecodeResult result = Decoded(gif);
        QVERIFY2(result.ok(), result.ok() ? "" : result.failure().text().c_str());
        const DecodedPicture& decoded = *result;
        // ok() alone does not promise pixels: a picture can be ok and still too large, as
        // hostileFilesAreRefused allows.
        QVERIFY(!decoded.isTooLarge());
        QStringList got{Digits(decoded.picture)};
        QList<int> gotDelays{decoded.delayMs};
        for (const dw::AnimationFrame& frame : decoded.laterFrames) {
            // Each later frame must be the full composed screen, not just the rectangle that the
            // file stores for it.
            QCOMPARE(frame.picture.width, decoded.picture.width);
            QCOMPARE(frame.picture.height, decoded.picture.height);
            got << Digits(frame.picture);
            gotDelays << frame.delayMs;
        }
        QCOMPARE(got, frames);
        QCOMPARE(gotDelays, delays);
    }

    void hostileFilesAreRefused_data() {
        QTest::addColumn<QByteArray>("gif");
        QTest::addColumn<QString>("reason");
        // One frame over the limit, each a single pixel, so it is the count that gets the file
        // refused and not the pixels.
        std::vector<GifFrame> many(dw::kMaxGifFrames + 1, GifFrame{0, 0, {"1"}});
        QTest::newRow("thousands of frames") << GifOf(1, 1, many) << "1001 frames, more than the 1000 read";
        // Frames that claim 8000x4000 pixels each on a screen of one.
        QByteArray bomb = GifOf(1, 1, {{0, 0, {"1"}}, {0, 0, {"2"}}});
        // The search starts after the 13 header bytes and the 12 of the colour table. An image
        // descriptor begins with 2C, and the zero that ends the control extension stands just
        // before it; asking for both avoids most chance matches.
        for (qsizetype at = 13 + 12; at + 10 < bomb.size(); ++at)
            if (bomb[at] == '\x2c' && bomb[at - 1] == '\0') {
                // Width and height are stored low byte first: 40 1F is 0x1F40 = 8000 and A0 0F is
                // 0x0FA0 = 4000. Two such frames make 2 x 32000000 = 64000000 pixels.
                bomb[at + 5] = '\x40', bomb[at + 6] = '\x1f', bomb[at + 7] = '\xa0', bomb[at + 8] = '\x0f';
            }
        QTest::newRow("frames far larger than the screen")
            << bomb << "2 frames of 64000000 pixels in all, more than the 40000000 read";
        QByteArray screen = GifOf(1, 1, {{0, 0, {"1"}}});
        // Bytes 6 and 7 hold the screen's width; the height after them stays 1.
        screen[6] = screen[7] = '\xff';
        QTest::newRow("a huge screen") << screen << "65535x1";
        QByteArray noData = GifOf(2, 2, {{0, 0, {"12", "21"}}});
        // Skips the header, table, control extension and image descriptor, then the code size and
        // block length bytes, to reach the first byte of data. Codes start at 3 bits for four
        // colours, so FF begins with code 7, while only 0 to 5 are defined.
        noData[13 + 12 + 8 + 10 + 2] = '\xff';  // its first code is none the table holds
        QTest::newRow("data that does not decode") << noData << "damaged picture: its first frame: ";
        QByteArray noTable = GifOf(1, 1, {{0, 0, {"1"}}});  // giflib writes none without a table
        // The top bit of byte 10 says that a global table follows. The flag and the 12 bytes must
        // go together, or the reader would take the table for blocks or the blocks for a table.
        noTable[10] = static_cast<char>(noTable[10] & 0x7f);
        noTable.remove(13, 12);
        QTest::newRow("no colour table") << noTable << "damaged picture: its first frame has no colour table";
    }

    void hostileFilesAreRefused() {
        QFETCH(QByteArray, gif);
        QFETCH(QString, reason);
        QVERIFY(!gif.isEmpty());
        const dw::DecodeResult decoded = Decoded(gif);
        // Refused with a reason, or too large with the size its header states.
        QVERIFY(!decoded.ok() || decoded->isTooLarge());
        const QString said = decoded.ok()
                                 ? QStringLiteral("%1x%2").arg(decoded->size.width()).arg(decoded->size.height())
                                 : QString::fromStdString(decoded.failure().reason);
        // Only the start is compared, since for data that does not decode the row gives just the
        // words before the detail.
        QVERIFY2(said.startsWith(reason), qPrintable(said));
    }
};

// No application object is needed: the tests use only Qt's basic types and the decoder.
QTEST_APPLESS_MAIN(TestGifPicture)
#include "test_gif_picture.moc"
