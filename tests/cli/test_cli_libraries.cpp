// dotwright-cli loads Qt and ImageMagick only for a picture that needs their
// readers: a run on the pictures we read ourselves starts as a small C++
// program does. The dynamic loader's own report says what was loaded.
#include <QTest>

#include "cli/CliRunner.h"
#include "import/decoder/PictureFixtures.h"

using dw::test::CliFixture;

class TestCliLibraries : public QObject {
    Q_OBJECT
private slots:
    void loadsQtOnlyForItsReaders_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("loadsQt");
        const QImage colour = dw::test::ColourPicture();
        QTest::newRow("PNG") << "sprite.png" << dw::test::QtWritten(colour, "png") << false;
        QTest::newRow("PNG with alpha") << "alpha.png"
                                        << dw::test::QtWritten(colour.convertToFormat(QImage::Format_ARGB32), "png")
                                        << false;
        QTest::newRow("IFF") << "mono.iff" << dw::test::IlbmFile(dw::test::MonoPicture()) << false;
        QTest::newRow("GIF") << "anim.gif" << dw::test::GifFile({colour}) << true;
    }
    void loadsQtOnlyForItsReaders() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, loadsQt);
        CliFixture cli;
        cli.writeFile(name, bytes);
        const dw::test::CliRun run = cli.run({"--scale", "64x48", name}, {}, {{"LD_DEBUG", "files"}});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.out.contains("PROGMEM const unsigned char"));
        QCOMPARE(run.err.contains("libQt6Gui.so"), loadsQt);
        QCOMPARE(run.err.contains("libQt6Core.so"), loadsQt);
        QVERIFY(!run.err.contains("libMagick"));
    }
};

QTEST_GUILESS_MAIN(TestCliLibraries)
#include "test_cli_libraries.moc"
