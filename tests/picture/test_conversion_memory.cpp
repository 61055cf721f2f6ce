// The memory a batch gives a conversion (ConversionMemory) covers what
// Convert allocates: every allocation of this program is counted, and the
// most held at once during Convert is compared with the share, for opaque
// and transparent pictures, turned or not.
#include <QTest>
#include <atomic>
#include <cstdlib>
#include <new>

#include "picture/Conversion.h"

namespace {

std::atomic<std::int64_t> gHeld{0};
std::atomic<std::int64_t> gMost{0};

// Each block starts with its size, where operator delete finds it.
constexpr std::size_t kHeader = alignof(std::max_align_t);

void* Allocate(std::size_t size) {
    auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
    if (block == nullptr) throw std::bad_alloc();
    *reinterpret_cast<std::size_t*>(block) = size;
    const std::int64_t held = gHeld += static_cast<std::int64_t>(size);
    for (std::int64_t most = gMost; held > most && !gMost.compare_exchange_weak(most, held);) {
    }
    return block + kHeader;
}

void Free(void* pointer) {
    if (pointer == nullptr) return;
    unsigned char* block = static_cast<unsigned char*>(pointer) - kHeader;
    gHeld -= static_cast<std::int64_t>(*reinterpret_cast<std::size_t*>(block));
    std::free(block);
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* pointer) noexcept { Free(pointer); }
void operator delete[](void* pointer) noexcept { Free(pointer); }
void operator delete(void* pointer, std::size_t) noexcept { Free(pointer); }
void operator delete[](void* pointer, std::size_t) noexcept { Free(pointer); }

Q_DECLARE_METATYPE(dw::FitMode)

class ConversionMemoryTest : public QObject {
    Q_OBJECT

private slots:
    void convertHoldsNoMoreThanItsShare_data() {
        QTest::addColumn<bool>("transparent");
        QTest::addColumn<int>("rotation");
        QTest::addColumn<bool>("flip");
        QTest::addColumn<dw::FitMode>("fit");
        const dw::FitMode fit = dw::FitMode::Fit;
        QTest::newRow("opaque") << false << 0 << false << fit;
        QTest::newRow("opaque, turned") << false << 90 << false << fit;
        QTest::newRow("opaque, flipped") << false << 0 << true << fit;
        QTest::newRow("transparent") << true << 0 << false << fit;
        QTest::newRow("transparent, turned") << true << 270 << false << fit;
        QTest::newRow("transparent, turned and flipped") << true << 90 << true << fit;
        // A fill keeps a copy of the part it covers the box with.
        QTest::newRow("opaque, filled") << false << 0 << false << dw::FitMode::Fill;
        QTest::newRow("transparent, turned and filled") << true << 90 << false << dw::FitMode::Fill;
        QTest::newRow("transparent, stretched") << true << 0 << false << dw::FitMode::Stretch;
    }

    void convertHoldsNoMoreThanItsShare() {
        QFETCH(bool, transparent);
        QFETCH(int, rotation);
        QFETCH(bool, flip);
        QFETCH(dw::FitMode, fit);
        // 12 MB of pixels: each copy of them is far above the small buffers.
        dw::Picture picture = dw::MakePicture(2000, 1500, 0xFF808080u);
        picture.opaque = !transparent;
        if (transparent)
            for (std::size_t i = 0; i < picture.pixels.size(); i += 7) picture.pixels[i] = 0x40102030u;
        dw::ConversionSettings settings;
        settings.scale = dw::ScaleFit::Arduboy;
        settings.rotation = rotation;
        settings.flipHorizontal = flip;
        settings.fit = fit;
        const auto share = static_cast<std::int64_t>(dw::ConversionMemory(picture, {}, settings));
        const auto pictureBytes = static_cast<std::int64_t>(picture.pixels.size() * sizeof(std::uint32_t));
        constexpr std::int64_t kSmallBuffers = 1 << 20;  // the scaled picture, its greys and sums
        gMost = gHeld.load();
        const std::int64_t before = gHeld;
        const dw::ConversionRecord record = dw::Convert(picture, settings);
        QVERIFY(!record.bitmap.isEmpty());
        QCOMPARE(record.mask.has_value(), transparent);
        const std::int64_t most = gMost - before;
        QVERIFY2(most <= share - pictureBytes + kSmallBuffers,
                 qPrintable(QString("held %1 beside the picture, share %2").arg(most).arg(share - pictureBytes)));
    }
};

QTEST_GUILESS_MAIN(ConversionMemoryTest)
#include "test_conversion_memory.moc"
