// Every picture size from 1x1 to 255x255 written with the size header and
// read back. Binary text is twice as long, so one size in four uses it.
#include <QTest>

#include "ReadingText.h"
#include "codec/parser/ParserTestSupport.h"

using dw::test::CodeFor;
using dw::test::Options;
using dw::test::TestPicture;

class ParserSweepTest : public QObject {
    Q_OBJECT

private slots:
    void everySizeRoundTrips();
};

void ParserSweepTest::everySizeRoundTrips() {
    int failures = 0;
    for (int w = 1; w <= 255; ++w) {
        for (int h = 1; h <= 255; ++h) {
            const dw::Record record = TestPicture(w, h);
            const dw::CodeOptions options = Options((w + h) % 4 == 0, true, (w * h) % 3 != 0);
            const dw::Result<dw::ParsedArray> r = dw::ParseCode(CodeFor(record, options));
            if (!r.ok() || r->record != record || r->options != options) {
                if (++failures <= 5) qWarning("%dx%d: %s", w, h, dw::test::Message(r).c_str());
            }
        }
    }
    QCOMPARE(failures, 0);
}

QTEST_APPLESS_MAIN(ParserSweepTest)
#include "ParserSweepTest.moc"
