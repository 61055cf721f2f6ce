#include "export/Preferences.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <climits>
#include <cstring>

#include "bitmap/Text.h"
#include "export/IniText.h"
#include "export/WholeFile.h"
#include "files/RegularFile.h"

namespace dw {

namespace {

constexpr const char* kSection = "Pref";

// The keys added after the first six, each with its field.
struct NumberKey {
    const char* key;
    int PreferenceValues::*field;
};
constexpr NumberKey kSpriteKeys[] = {
    {"Invert", &PreferenceValues::invert},
    {"Mask", &PreferenceValues::mask},
    {"Compress", &PreferenceValues::compress},
    {"Constants", &PreferenceValues::constants},
    {"Frame_width", &PreferenceValues::frameWidth},
    {"Frame_height", &PreferenceValues::frameHeight},
    {"Frame_spacing", &PreferenceValues::frameSpacing},
    {"Custom_columns", &PreferenceValues::customColumns},
    {"Custom_low_first", &PreferenceValues::customLowFirst},
    {"Custom_one_light", &PreferenceValues::customOneLight},
    {"Screen", &PreferenceValues::screen},
};
constexpr std::size_t kLongestValue = 259;         // what the profile reader's buffer holds
constexpr std::uint64_t kLargestFile = 64 * 1024;  // far more than six keys need

// A regular file of ours, never through a link, never a FIFO.
FileContent ReadOwnFile(const QByteArray& nativePath) {
    return ReadRegularFile(nativePath.toStdString(), {kLargestFile, /*followLinks=*/false, /*ownOnly=*/true});
}

// At most kLongestValue bytes, never ending inside a UTF-8 sequence.
std::string CutValue(std::string value) {
    if (value.size() <= kLongestValue) return value;
    std::size_t end = kLongestValue;
    while (end > 0 && IsUtf8Continuation(value[end])) --end;
    value.resize(end);
    return value;
}

// The leading decimal number, with an optional sign; 0 when there is none,
// clamped to the int range.
int LeadingNumber(const std::string& value) {
    std::size_t i = 0;
    bool negative = false;
    if (i < value.size() && (value[i] == '+' || value[i] == '-')) negative = value[i++] == '-';
    long long n = 0;
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
        n = n * 10 + (value[i] - '0');
        if (n > static_cast<long long>(INT_MAX) + 1) n = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) n = -n;
    if (n > INT_MAX) n = INT_MAX;
    return static_cast<int>(n);
}

std::string TrimSpaces(const std::string& s) {
    const std::size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

void ReadNumber(const std::string& text, const char* key, int& field) {
    if (const std::optional<std::string> v = IniRead(text, kSection, key)) field = LeadingNumber(CutValue(*v));
}

// The conversion dialog's keys, each with its words ("fs", "90", "hv", ...).
void ReadConversion(const std::string& text, PreferenceValues& values) {
    ConversionSettings& c = values.conversion;
    const auto word = [&](const char* key) { return IniRead(text, kSection, key).value_or(""); };
    if (const std::optional<Dither> d = ReadDither(word("Dither"))) c.dither = *d;
    ReadScale(word("Scale"), c);
    if (const std::optional<int> r = ReadRotation(word("Rotate"))) c.rotation = *r;
    if (const std::optional<std::string> flip = IniRead(text, kSection, "Flip")) {
        c.flipHorizontal = flip->find_first_of("hH") != std::string::npos;
        c.flipVertical = flip->find_first_of("vV") != std::string::npos;
    }
    if (const std::optional<Background> b = ReadBackground(word("Background"))) c.background = *b;
    ReadNumber(text, "Scale_large", values.scaleLargePictures);
}

std::string FlipWord(const ConversionSettings& c) {
    if (!c.flipHorizontal && !c.flipVertical) return "none";
    return std::string(c.flipHorizontal ? "h" : "") + (c.flipVertical ? "v" : "");
}

std::string WriteConversion(std::string text, const PreferenceValues& values) {
    const ConversionSettings& c = values.conversion;
    const ConversionSettings defaults;
    const auto write = [&](const char* key, const std::string& value, const std::string& byDefault) {
        if (value != byDefault || IniRead(text, kSection, key)) text = IniWrite(text, kSection, key, value);
    };
    write("Dither", DitherWord(c.dither), DitherWord(defaults.dither));
    write("Scale", ScaleWord(c), ScaleWord(defaults));
    write("Rotate", std::to_string(c.rotation), std::to_string(defaults.rotation));
    write("Flip", FlipWord(c), FlipWord(defaults));
    write("Background", BackgroundWord(c.background), BackgroundWord(defaults.background));
    write("Scale_large", std::to_string(values.scaleLargePictures), "0");
    return text;
}

// Creates the missing folders of dir, each private to us.
bool MakeFolders(const QString& dir) {
    struct stat st {};
    if (::stat(QFile::encodeName(dir).constData(), &st) == 0) return S_ISDIR(st.st_mode);
    if (errno != ENOENT) return false;
    const QString parent = QFileInfo(dir).path();
    if (parent != dir && !MakeFolders(parent)) return false;
    return ::mkdir(QFile::encodeName(dir).constData(), 0700) == 0 || errno == EEXIST;
}

}  // namespace

QString PreferencesBaseName(const QString& executablePath) {
    const QString name = QFileInfo(executablePath).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

QString PreferencesPathFor(const QString& programBaseName) {
    QString folder = qEnvironmentVariable("TEMP");
    if (folder.isEmpty()) folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    if (folder.isEmpty()) return {};
    return folder + QLatin1Char('/') + programBaseName + QStringLiteral(".cfg");
}

QString PreferencesPath() { return PreferencesPathFor(PreferencesBaseName(QCoreApplication::applicationFilePath())); }

bool PathExists(const QString& path) {
    if (path.isEmpty()) return false;
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

std::optional<PreferenceValues> LoadPreferencesFile(const QString& path, std::string* whyNot) {
    if (path.isEmpty()) return std::nullopt;
    const FileContent file = ReadOwnFile(QFile::encodeName(path));
    if (!file.ok()) {
        if (whyNot != nullptr) *whyNot = DescribeFileProblem(file, kLargestFile);
        return std::nullopt;
    }
    const std::string* text = &file.bytes;

    PreferenceValues values;
    ReadNumber(*text, "Hexadecimal", values.hexadecimal);
    ReadNumber(*text, "Size_header", values.sizeHeader);
    ReadNumber(*text, "Wrap_lines", values.wrapLines);
    ReadNumber(*text, "Rotate_90d", values.rotate90d);
    if (const std::optional<std::string> v = IniRead(*text, kSection, "Definition")) values.definition = CutValue(*v);
    values.definition = TrimSpaces(values.definition);
    ReadNumber(*text, "Zoom_level", values.zoomLevel);
    for (const NumberKey& number : kSpriteKeys) ReadNumber(*text, number.key, values.*number.field);
    ReadConversion(*text, values);
    return values;
}

bool SavePreferencesFile(const QString& path, const PreferenceValues& values, QString* reason) {
    const auto fail = [reason](const QString& why) {
        if (reason) *reason = why;
        return false;
    };
    if (path.isEmpty()) return fail(QStringLiteral("no folder for the preferences"));
    const QByteArray native = QFile::encodeName(path);

    // QSaveFile would follow a link, so the name is checked first.
    std::string text;
    bool isNew = false;
    struct stat st {};
    if (::lstat(native.constData(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) return fail(QStringLiteral("not a regular file"));
        if (st.st_uid != ::geteuid()) return fail(QStringLiteral("belongs to another user"));
        FileContent existing = ReadOwnFile(native);
        if (!existing.ok())
            return fail(existing.reason.empty() ? QStringLiteral("cannot be read")
                                                : QString::fromStdString(existing.reason));
        text = std::move(existing.bytes);
    } else {
        if (errno != ENOENT) return fail(QString::fromLocal8Bit(std::strerror(errno)));
        if (!MakeFolders(QFileInfo(path).path())) return fail(QStringLiteral("cannot make its folder"));
        isNew = true;
    }

    text = IniWrite(text, kSection, "Hexadecimal", std::to_string(values.hexadecimal));
    text = IniWrite(text, kSection, "Size_header", std::to_string(values.sizeHeader));
    text = IniWrite(text, kSection, "Wrap_lines", std::to_string(values.wrapLines));
    text = IniWrite(text, kSection, "Definition", TrimSpaces(values.definition));
    text = IniWrite(text, kSection, "Zoom_level", std::to_string(values.zoomLevel));
    text = IniWrite(text, kSection, "Rotate_90d", std::to_string(values.rotate90d));
    // A key of the sprite options goes into the file once it differs from
    // its default, so the file of a user who never touched them stays as it was.
    const PreferenceValues defaults;
    for (const NumberKey& number : kSpriteKeys)
        if (values.*number.field != defaults.*number.field || IniRead(text, kSection, number.key))
            text = IniWrite(text, kSection, number.key, std::to_string(values.*number.field));
    text = WriteConversion(std::move(text), values);

    const QString error = WriteWholeFile(path, text.data(), static_cast<qint64>(text.size()), isNew);
    return error.isEmpty() ? true : fail(error);
}

}  // namespace dw
