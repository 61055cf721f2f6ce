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
#include "options/OptionTable.h"

namespace dw {

namespace {

constexpr const char* kSection = "Pref";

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

// The value of a row's key as the row reads it: a number as its leading
// number, the definition cut and without the blanks and tabs around it, a
// word as it is.
std::string StoredValue(const OptionRow& row, const std::string& value) {
    switch (row.stored) {
        case StoredAs::Number:
            return std::to_string(LeadingNumber(CutValue(value)));
        case StoredAs::Text:
            return TrimSpaces(CutValue(value));
        case StoredAs::Word:
            break;
    }
    return value;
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

bool MakeFolders(const std::string& dir) {
    struct stat st {};
    if (::stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    if (errno != ENOENT) return false;
    const std::string parent = FolderOf(dir);
    if (parent != dir && !MakeFolders(parent)) return false;
    return ::mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST;
}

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

Result<Options> LoadPreferencesFile(const std::string& path) {
    if (path.empty()) return Failure{path, "cannot be read"};
    const FileContent file = ReadOwnFile(path);
    if (!file.ok()) return file.bytes.failure();
    Options options;
    for (const OptionRow& row : OptionRows())
        if (row.key != nullptr)
            if (const std::optional<std::string> value = IniRead(*file.bytes, kSection, row.key))
                row.load(options, StoredValue(row, *value));
    return options;
}

Result<void> SavePreferencesFile(const std::string& path, const Options& options) {
    const auto fail = [&path](std::string why) { return Failure{path, std::move(why)}; };
    if (path.empty()) return fail("no folder for the preferences");

    // The whole-file writer would follow a link, so the name is checked first.
    std::string text;
    bool isNew = false;
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) return fail("not a regular file");
        if (st.st_uid != ::geteuid()) return fail("belongs to another user");
        FileContent existing = ReadOwnFile(path);
        // The system's own words where it gave any.
        if (existing.problem == FileProblem::AccessDenied) return fail(std::strerror(EACCES));
        if (existing.problem == FileProblem::ReadError) return existing.bytes.failure();
        if (!existing.ok()) return fail("cannot be read");
        text = std::move(*existing.bytes);
    } else {
        if (errno != ENOENT) return fail(std::strerror(errno));
        if (!MakeFolders(FolderOf(path))) return fail("cannot make its folder");
        isNew = true;
    }

    // A key after the first six goes into the file once it differs from its
    // default, so the file of a user who never touched it stays as it was.
    const Options defaults;
    for (const OptionRow& row : OptionRows()) {
        if (row.key == nullptr) continue;
        const std::string value = row.store(options);
        if (row.always || value != row.store(defaults) || IniRead(text, kSection, row.key))
            text = IniWrite(text, kSection, row.key, row.stored == StoredAs::Text ? StoredDefinition(value) : value);
    }

    return WriteWholeFile(path, text, isNew);
}

}  // namespace dw
