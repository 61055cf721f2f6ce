// A system's ImageMagick policy can hold its memory below what a picture
// within the decoder's bound needs (Debian's does): the pixel cache then
// goes to a temporary file, gone once the picture is read, and a picture
// past even that room is refused naming the limits, not as damaged. The
// policy here, found before ImageMagick starts, models such a system at a
// small scale: 8 MiB of memory, 40 MiB of disk.
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include "WholeFiles.h"
#include "import/QtPicture.h"
#include "import/decoder/PictureFixtures.h"
#include "picture/PictureDecoder.h"

using dw::DecodeResult;
using dw::test::ReasonOf;
using dw::test::SizeOf;
using dw::test::WhatOf;

namespace {

DecodeResult Decode(const QByteArray& bytes, const char* name) {
    return dw::DecodePictureBytes(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), name);
}

}  // namespace

class MagickLimitsTest : public QObject {
    Q_OBJECT

    QTemporaryDir policy_;
    QTemporaryDir temporary_;  // where ImageMagick puts its cache files

    QStringList leftInTemporary() const {
        return QDir(temporary_.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
    }

private slots:
    void initTestCase() {
        if (!dw::test::kHaveMagick) QSKIP("built without Magick++");
        QVERIFY(policy_.isValid() && temporary_.isValid());
        QVERIFY(WriteAll(policy_.filePath("policy.xml"),
                         "<policymap>\n"
                         "  <policy domain=\"resource\" name=\"memory\" value=\"8MiB\"/>\n"
                         "  <policy domain=\"resource\" name=\"disk\" value=\"40MiB\"/>\n"
                         "</policymap>\n"));
        qputenv("MAGICK_CONFIGURE_PATH", QFile::encodeName(policy_.path()));
        qputenv("MAGICK_TEMPORARY_PATH", QFile::encodeName(temporary_.path()));
    }

    // 1500 x 1500 take 18 MB in the pixel cache.
    void pastTheMemoryDecodes_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("name");
        const QImage picture = dw::test::PlainPicture(1500, 1500);
        QTest::newRow("tga") << dw::test::TgaRle(picture) << "a.tga";
        QTest::newRow("pcx") << dw::test::PcxFile(picture) << "a.pcx";
    }

    void pastTheMemoryDecodes() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, name);
        const DecodeResult decoded = Decode(bytes, qPrintable(name));
        QCOMPARE(QString::fromStdString(ReasonOf(decoded)), QString());
        QCOMPARE(dw::ToQSize(SizeOf(decoded)), QSize(1500, 1500));
        QCOMPARE(dw::test::ImageOf(decoded).pixel(1499, 1499), dw::test::PlainPicture(1, 1).pixel(0, 0));
        QCOMPARE(leftInTemporary(), QStringList());
    }

    // 2500 x 2500 take 50 MB.
    void pastEveryLimitNamesThem() {
        const DecodeResult decoded = Decode(dw::test::TgaRle(dw::test::PlainPicture(2500, 2500)), "a.tga");
        QCOMPARE(WhatOf(decoded), std::string(dw::kCannotRead));
        QCOMPARE(QString::fromStdString(ReasonOf(decoded)),
                 QString("ImageMagick may not take the memory a 2500x2500 picture needs (its limits: 8 MiB of "
                         "memory, 40 MiB of disk)"));
        QCOMPARE(leftInTemporary(), QStringList());
    }
};

QTEST_MAIN(MagickLimitsTest)
#include "test_magick_limits.moc"
