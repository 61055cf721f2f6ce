// Turning to the Arduboy layout and back gives every complete record back,
// for every size from 1x1 to 255x255.
#include <QTest>

#include "PatternRecord.h"
#include "codec/Rotation.h"

using namespace dw;

class TestRotationSweep : public QObject {
    Q_OBJECT
private slots:
    void everySizeTurnsBack();
};

void TestRotationSweep::everySizeTurnsBack() {
    for (int w = 1; w <= 255; ++w) {
        for (int h = 1; h <= 255; ++h) {
            const Record natural = test::PatternRecord(w, h);
            const Record arduboy = RotateRecord(natural, kToArduboy);
            const std::size_t rowBytes = static_cast<std::size_t>(RowBytes(h));
            const bool shapeOk = RecordWidth(arduboy) == h && RecordHeight(arduboy) == w &&
                                 arduboy.size() == 2 + static_cast<std::size_t>(w) * rowBytes;
            // The top-left pixel ends its turned row: bit 0 of row 1's last byte.
            const bool cornerOk = shapeOk && ((static_cast<unsigned char>(natural[2]) >> 7) ==
                                              (static_cast<unsigned char>(arduboy[1 + rowBytes]) & 1));
            if (!shapeOk || !cornerOk || RotateRecord(arduboy, kToNatural) != natural)
                QFAIL(qPrintable(QStringLiteral("%1x%2 does not turn back").arg(w).arg(h)));
        }
    }
}

QTEST_APPLESS_MAIN(TestRotationSweep)
#include "test_rotation_sweep.moc"
