#include "export/Preferences.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "bitmap/Text.h"
#include "export/IniText.h"
#include "files/RegularFile.h"
#include "files/WholeFile.h"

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
FileContent ReadOwnFile(const std::string& path) {
    return ReadRegularFile(path, {kLargestFile, /*followLinks=*/false, /*ownOnly=*/true});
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

// Without the bytes of `blanks` at either end.
std::string TrimSpaces(const std::string& s, const char* blanks = " \t") {
    const std::size_t first = s.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

// The definition as the file keeps it, which reads back byte for byte:
// without the blanks, tabs and line breaks around it, at most kLongestValue
// bytes (a line break inside becomes a blank as the line is written).
std::string StoredDefinition(const std::string& definition) {
    const char* outer = " \t\r\n";
    return TrimSpaces(CutValue(TrimSpaces(definition, outer)), outer);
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

// The folder part of a path ("a/b/c" -> "a/b", "/c" -> "/", "c" -> ".").
std::string ParentOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Creates the missing folders of dir, each private to us.
bool MakeFolders(const std::string& dir) {
    struct stat st {};
    if (::stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    if (errno != ENOENT) return false;
    const std::string parent = ParentOf(dir);
    if (parent != dir && !MakeFolders(parent)) return false;
    return ::mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST;
}

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// Without doubled or trailing slashes, as a folder name is shown.
std::string CleanFolder(std::string path) {
    std::string clean;
    for (char c : path)
        if (c != '/' || clean.empty() || clean.back() != '/') clean += c;
    if (clean.size() > 1 && clean.back() == '/') clean.pop_back();
    return clean;
}

// The per-user configuration folder of the window, "dotwright".
std::string ConfigFolder() {
    std::string base = Environment("XDG_CONFIG_HOME");
    if (base.empty()) {
        std::string home = Environment("HOME");
        base = (home.empty() ? std::string("/") : CleanFolder(home)) + "/.config";
    }
    return CleanFolder(base) + "/dotwright";
}

}  // namespace

std::string PreferencesBaseName(const std::string& executablePath) {
    const std::size_t slash = executablePath.find_last_of('/');
    const std::string name = slash == std::string::npos ? executablePath : executablePath.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string PreferencesPathFor(const std::string& programBaseName) {
    std::string folder = Environment("TEMP");
    if (folder.empty()) folder = ConfigFolder();
    return folder + "/" + programBaseName + ".cfg";
}

std::string PreferencesPath() {
    std::string exe(4096, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", exe.data(), exe.size() - 1);
    exe.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    return PreferencesPathFor(PreferencesBaseName(exe));
}

bool PathExists(const std::string& path) {
    if (path.empty()) return false;
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

std::optional<PreferenceValues> LoadPreferencesFile(const std::string& path, std::string* whyNot) {
    if (path.empty()) return std::nullopt;
    const FileContent file = ReadOwnFile(path);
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

bool SavePreferencesFile(const std::string& path, const PreferenceValues& values, std::string* reason) {
    const auto fail = [reason](std::string why) {
        if (reason) *reason = std::move(why);
        return false;
    };
    if (path.empty()) return fail("no folder for the preferences");

    // The whole-file writer would follow a link, so the name is checked first.
    std::string text;
    bool isNew = false;
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) return fail("not a regular file");
        if (st.st_uid != ::geteuid()) return fail("belongs to another user");
        FileContent existing = ReadOwnFile(path);
        if (!existing.ok()) return fail(existing.reason.empty() ? "cannot be read" : existing.reason);
        text = std::move(existing.bytes);
    } else {
        if (errno != ENOENT) return fail(std::strerror(errno));
        if (!MakeFolders(ParentOf(path))) return fail("cannot make its folder");
        isNew = true;
    }

    text = IniWrite(text, kSection, "Hexadecimal", std::to_string(values.hexadecimal));
    text = IniWrite(text, kSection, "Size_header", std::to_string(values.sizeHeader));
    text = IniWrite(text, kSection, "Wrap_lines", std::to_string(values.wrapLines));
    text = IniWrite(text, kSection, "Definition", StoredDefinition(values.definition));
    text = IniWrite(text, kSection, "Zoom_level", std::to_string(values.zoomLevel));
    text = IniWrite(text, kSection, "Rotate_90d", std::to_string(values.rotate90d));
    // A key of the sprite options goes into the file once it differs from
    // its default, so the file of a user who never touched them stays as it was.
    const PreferenceValues defaults;
    for (const NumberKey& number : kSpriteKeys)
        if (values.*number.field != defaults.*number.field || IniRead(text, kSection, number.key))
            text = IniWrite(text, kSection, number.key, std::to_string(values.*number.field));
    text = WriteConversion(std::move(text), values);

    std::string error = WriteWholeFile(path, text, isNew);
    return error.empty() ? true : fail(std::move(error));
}

}  // namespace dw
