// Qt's image readers behind the decoder, in a plugin of their own: a
// program loads Qt Gui for a picture only when a picture needs these readers.
#include <dlfcn.h>
#include <unistd.h>

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QImageReader>
#include <QThread>
#include <cstdarg>
#include <cstdio>
#include <exception>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "import/QtPicture.h"
#include "picture/LoadFailure.h"
#include "picture/QtReaderPluginApi.h"

namespace dw {
namespace {

// Qt's readers refuse to allocate more than this (in MB) for one picture:
// 40 megapixels at 64 bits a pixel still fit, a lying header costs no more.
constexpr int kQtAllocationLimitMb = 320;

// Global in Qt: raised only while one of our pictures is read, so that the
// clipboard and the resources keep Qt's own limit, unless a ParallelDecoding
// holds it for all reads.
class QtAllocationLimit {
public:
    QtAllocationLimit() : saved_(QImageReader::allocationLimit()) {
        QImageReader::setAllocationLimit(kQtAllocationLimitMb);
    }
    ~QtAllocationLimit() { QImageReader::setAllocationLimit(saved_); }
    QtAllocationLimit(const QtAllocationLimit&) = delete;
    QtAllocationLimit& operator=(const QtAllocationLimit&) = delete;

private:
    int saved_;
};

std::optional<QtAllocationLimit> gHeldLimit;

void HoldAllocationLimit(bool hold) {
    if (hold)
        gHeldLimit.emplace();
    else
        gHeldLimit.reset();
}

// What Qt's readers say ("libpng warning: ...", "Corrupt JPEG data") while
// a thread decodes belongs to that picture's failure, not to the terminal.
// The handler is installed once and passes every other thread's messages on.
QtMessageHandler gPreviousHandler = nullptr;
thread_local std::string* tReaderSays = nullptr;

void KeepReaderMessages(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (tReaderSays != nullptr && type != QtFatalMsg) {
        if (tReaderSays->empty()) *tReaderSays = text.simplified().toStdString();
        return;
    }
    if (gPreviousHandler != nullptr) gPreviousHandler(type, context, text);
}

// libtiff, under Qt's TIFF reader, prints its errors and warnings on
// standard error itself unless handlers are set, through its own C API.
void KeepTiffMessage(const char* /*module*/, const char* format, va_list arguments) {
    char text[512];
    std::vsnprintf(text, sizeof text, format, arguments);
    // Qt's TIFF reader opens every picture under the made-up name "foo",
    // which libtiff puts before its messages.
    std::string_view said(text);
    if (said.starts_with("foo: ")) said.remove_prefix(5);
    if (tReaderSays != nullptr) {
        if (tReaderSays->empty()) *tReaderSays = said;
        return;
    }
    qWarning("%s", text);
}

// Once, when the first TIFF is read: a run without one never loads libtiff.
void KeepTiffMessages() {
    using Handler = void (*)(const char*, const char*, va_list);
    using SetHandler = Handler (*)(Handler);
    for (const char* name : {"libtiff.so.6", "libtiff.so.5"}) {
        void* tiff = ::dlopen(name, RTLD_LAZY | RTLD_LOCAL);
        if (tiff == nullptr) continue;
        for (const char* setter : {"TIFFSetErrorHandler", "TIFFSetWarningHandler"})
            if (const auto set = reinterpret_cast<SetHandler>(::dlsym(tiff, setter))) set(KeepTiffMessage);
        return;  // stays loaded: Qt's TIFF reader uses the same library
    }
}

class ReaderMessages {
public:
    ReaderMessages() : outer_(std::exchange(tReaderSays, &said_)) {
        static std::once_flag installed;
        std::call_once(installed, [] { gPreviousHandler = qInstallMessageHandler(KeepReaderMessages); });
    }
    ~ReaderMessages() { tReaderSays = outer_; }
    ReaderMessages(const ReaderMessages&) = delete;
    ReaderMessages& operator=(const ReaderMessages&) = delete;
    const std::string& first() const { return said_; }

private:
    std::string said_;
    std::string* outer_;
};

Failure Damaged(const std::string& said = {}) { return DamagedFailure(said); }

// Every failure is the picture's damage.
DecodeResult Read(ContentView bytes, const char* qtFormat, bool askSize, bool holdLimit) {
    if (std::string_view(qtFormat) == "tiff") {
        static std::once_flag tiff;
        std::call_once(tiff, KeepTiffMessages);
    }
    std::optional<QtAllocationLimit> limit;
    if (!holdLimit) limit.emplace();
    QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, qtFormat);
    reader.setAutoDetectImageFormat(false);  // the content chose the reader
    QSize stated;
    if (askSize) {
        stated = reader.size();
        if (stated.isValid() && !FitsDecoderLimit(ToPixelSize(stated)))
            return DecodedPicture::tooLarge(ToPixelSize(stated));
    }
    // An opaque photo is read straight into the picture's own pixels: a
    // copy of a large one into fresh memory costs as much as its decoding.
    Picture direct;
    QImage image;
    if (stated.isValid() && !stated.isEmpty() && reader.imageFormat() == QImage::Format_RGB32) {
        direct = MakePicture(stated.width(), stated.height());
        if (!direct.isNull())
            image = QImage(reinterpret_cast<uchar*>(direct.pixels.data()), direct.width, direct.height,
                           static_cast<qsizetype>(direct.width) * 4, QImage::Format_RGB32);
    }
    if (!reader.read(&image) || image.isNull()) {
        if (reader.error() == QImageReader::UnknownError) return Damaged();
        return Damaged(reader.errorString().toStdString());
    }
    // Some readers state no size or a wrong one (an icon's directory may
    // understate the picture it holds).
    const QSize first = image.size();
    if (!FitsDecoderLimit(ToPixelSize(first))) return DecodedPicture::tooLarge(ToPixelSize(first));
    Picture picture;
    if (!direct.isNull() && image.constBits() == reinterpret_cast<const uchar*>(direct.pixels.data()) &&
        image.format() == QImage::Format_RGB32 && image.size() == stated) {
        direct.opaque = true;  // Qt's readers write RGB32 as 0xFFRRGGBB
        picture = std::move(direct);
    } else {
        picture = PictureFromImage(image);  // opaque when Qt read it as RGB32
    }
    return DecodedOrDamaged(std::move(picture));
}

// A reader that runs out of data fills the rest of the picture and only
// warns ("Premature end of JPEG file").
bool TellsOfPrematureEnd(const std::string& said) {
    return QString::fromStdString(said).contains("premature end", Qt::CaseInsensitive);
}

// What the reader said is the better reason for a failure. Never throws.
DecodeResult Decode(ContentView bytes, const char* qtFormat, bool askSize, bool holdLimit) {
    try {
        const ReaderMessages said;
        DecodeResult result = Read(bytes, qtFormat, askSize, holdLimit);
        if (result && !result->isTooLarge() && TellsOfPrematureEnd(said.first())) return Damaged(said.first());
        if (!result && !said.first().empty()) return Damaged(said.first());
        return result;
    } catch (const std::exception& e) {
        return Damaged(e.what());
    }
}

// Without a QCoreApplication (dotwright-cli), Qt takes the first thread
// that makes a QObject as its main thread and moves the format plugins it
// loads to it. Were that a decoding worker, it would end with its batch, and
// at exit Qt frees that thread's data before it deletes the plugins, which
// still use it: the heap is corrupted at exit, however the decodes are
// serialised. So a thread of our own, made Qt's main thread before any
// picture is read, lasts as long as the process; it only sleeps.
void StartQtMainThread() {
    if (QCoreApplication::instance() != nullptr) return;  // the window's main thread already is
    try {
        std::promise<void> made;
        std::future<void> done = made.get_future();
        // The promise goes with the thread, which never ends: nothing it
        // touches is destroyed under it.
        std::thread([made = std::move(made)]() mutable {
            QThread::currentThread();  // Qt's first data for a thread: its main thread
            made.set_value();
            for (;;) ::pause();
        }).detach();
        done.wait();
    } catch (const std::exception&) {
        // No thread to spare: the pictures are read all the same.
    }
}

const QtReaderPluginApi* Start() {
    static std::once_flag started;
    std::call_once(started, StartQtMainThread);
    static constexpr QtReaderPluginApi kApi{kQtReaderPluginVersion, Decode, HoldAllocationLimit};
    return &kApi;
}

}  // namespace
}  // namespace dw

extern "C" __attribute__((visibility("default"))) const dw::QtReaderPluginApi* dotwright_qt_reader_plugin() {
    return dw::Start();
}
