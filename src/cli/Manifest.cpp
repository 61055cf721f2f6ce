/*
 * Reads a TOML manifest into headers and pictures whose options are already resolved, so that a
 * fault in them is found before the caller gets a Manifest. [defaults] is read first into a
 * CommandLine; each header resolves it as it stands, and each picture lays its own options over a
 * copy. Option values are turned into command-line words and go through the option table's own
 * readers. The first fault is thrown as a Failure with its line and caught in ReadManifest, which
 * adds the path.
 */
#include "cli/Manifest.h"

#include <toml++/toml.h>

#include <set>

#include "cli/CommandLine.h"
#include "cli/Settings.h"
#include "files/RegularFile.h"
#include "options/OptionTable.h"

namespace dw::cli {

const char* const kDefaultManifest = "dotwright.toml";

namespace {

// A manifest lists pictures, it never holds them.
constexpr std::uint64_t kLargestManifest = 16 * 1024 * 1024;

int LineOf(const toml::source_region& source) { return static_cast<int>(source.begin.line); }

// The first fault met, with its line, thrown to leave the reading at once;
// ReadManifest names the file.
[[noreturn]] void Fail(const toml::source_region& where, std::string reason) {
    throw Failure{{}, std::move(reason), LineOf(where)};
}

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// A path written in the manifest, taken from its folder.
std::string FromFolder(const std::string& folder, const std::string& path) {
    // With folder "game", "art/a.png" becomes "game/art/a.png". An empty folder means the manifest
    // was named without one, so its paths stay relative to the current folder.
    if (path.starts_with('/') || folder.empty()) return path;
    return folder + "/" + path;
}

std::string FolderOf(const std::string& manifest) {
    const std::size_t slash = manifest.rfind('/');
    if (slash == std::string::npos) return {};
    // The root keeps its slash: an empty result would stand for the current folder.
    return slash == 0 ? std::string("/") : manifest.substr(0, slash);
}

// The value of an option as the command line would spell it.
std::string OptionValue(const OptionRow& row, const std::string& key, const toml::node& value) {
    if (row.text.valueName == nullptr) {
        const auto* on = value.as_boolean();
        if (on == nullptr) Fail(value.source(), Quoted(key) + " is true or false");
        // A switch can be reached by its on name or its off name. The word is "1" when value and
        // name agree: the on name with true, or the off name with false; the other two pairs give
        // "0".
        return on->get() == (key == row.text.option) ? "1" : "0";
    }
    if (const auto* text = value.as_string()) return text->get();
    if (const auto* number = value.as_integer()) return std::to_string(number->get());
    // Booleans, fractions, dates and lists within a list end here.
    Fail(value.source(), Quoted(key) + " takes a word or a number (" + OptionRange(row) + ")");
}

// Notes that an option was set, once however often it is given. ReadPicture goes through these
// rows to know which defaults a picture replaces.
void Gave(CommandLine& line, const OptionRow* row) {
    if (std::find(line.givenRows.begin(), line.givenRows.end(), row) == line.givenRows.end())
        line.givenRows.push_back(row);
}

// One option of the table, by its command-line name without the dashes, over
// `line`; false when `key` names no option. A list gives the option once
// for each value, as the command line takes it several times (flip = ["h", "v"]).
bool ApplyOption(CommandLine& line, const std::string& key, const toml::node& value) {
    const OptionRow* row = FindOptionRow(key);
    // A row without a reader counts as unknown too, and the caller reports the key, since only it
    // knows which table the key stands in.
    if (row == nullptr || row->read == nullptr) return false;
    const auto apply = [&](const toml::node& one) {
        const std::string word = OptionValue(*row, key, one);
        if (!row->read(line.given, word))
            Fail(one.source(),
                 "invalid " + std::string(row->name) + " " + Quoted(word) + " (" + OptionRange(*row) + ")");
    };
    if (const auto* list = value.as_array())
        for (const toml::node& one : *list) apply(one);
    else
        apply(value);
    // This comes after the values, so an empty list applies none but still marks the option as
    // given.
    Gave(line, row);
    return true;
}

// The options of `line` as the run takes them; a fault where they do not go
// together (at `where`).
Options Resolved(const CommandLine& line, const toml::source_region& where) {
    const OutputLayout& format = LayoutOf(line.given.output.format);
    // Only a format that was given is refused here; `line` may have it from [defaults] or from the
    // picture.
    if (line.gave("format") && format.switchesFromUser)
        Fail(where, std::string("format ") + format.key +
                        " takes its switches from the window's preferences, which a build does not read");
    const Options options = ResolveOptions(line, std::nullopt);
    // The check sees the merged options, so a picture whose format does not go with an option from
    // [defaults] fails at the picture's line.
    if (const std::string mismatch = FormatMismatch(line, options); !mismatch.empty()) Fail(where, mismatch);
    return options;
}

// The ranges are plain ASCII, whatever the locale: "sprite_1" passes, "1up" and an accented letter
// do not.
bool IsIdentifier(std::string_view name) {
    if (name.empty() || (name[0] >= '0' && name[0] <= '9')) return false;
    for (const char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

// The reference points into the parsed tree and lives no longer than it does, so callers copy the
// text.
const std::string& StringOf(const toml::node& value, const std::string& key) {
    const auto* text = value.as_string();
    if (text == nullptr) Fail(value.source(), Quoted(key) + " is a string");
    if (text->get().empty()) Fail(value.source(), Quoted(key) + " is empty");
    return text->get();
}

ManifestPicture ReadPicture(const toml::node& node, const CommandLine& defaults, const std::string& folder) {
    ManifestPicture picture;
    picture.line = LineOf(node.source());
    // Reading straight into a copy of the defaults would add to an option that takes several
    // values: flip "h" in [defaults] and "v" in the picture would give both. Read apart and then
    // taken over, the picture's "v" stands alone.
    CommandLine own;  // the picture's options, each over its default whole
    if (const auto* file = node.as_string()) {
        if (file->get().empty()) Fail(node.source(), "empty picture file name");
        picture.file = FromFolder(folder, file->get());
    } else if (const auto* table = node.as_table()) {
        for (const auto& [key, value] : *table) {
            const std::string name(key.str());
            if (name == "file") {
                picture.file = FromFolder(folder, StringOf(value, name));
            } else if (name == "name") {
                picture.name = StringOf(value, name);
                if (!IsIdentifier(picture.name))
                    Fail(value.source(), "name " + Quoted(picture.name) + " is not a C identifier");
            } else if (!ApplyOption(own, name, value)) {
                Fail(key.source(), "unknown key " + Quoted(name) + " in a picture");
            }
        }
        // This has to wait for the end of the loop, as the keys may come in any order.
        if (picture.file.empty()) Fail(node.source(), "a picture without 'file'");
    } else {
        Fail(node.source(), "a picture is a file name or a table { file = ... }");
    }
    CommandLine line = defaults;
    // Options the picture did not give keep their defaults. Marking the taken rows as given lets
    // the checks in Resolved treat them like those of [defaults].
    for (const OptionRow* row : own.givenRows) {
        row->take(line.given, own.given);
        Gave(line, row);
    }
    picture.options = Resolved(line, node.source());
    // The name goes where "Bmp" is: without one the header's arrays would share a name.
    if (picture.options.definition.find("Bmp") == std::string::npos)
        Fail(node.source(), "definition has no \"Bmp\" to name the array");
    return picture;
}

ManifestHeader ReadHeader(const toml::table& table, const CommandLine& defaults, const std::string& folder,
                          const std::string& outputFolder, bool fx) {
    ManifestHeader header;
    header.fx = fx;
    header.line = LineOf(table.source());
    // Each kind knows only its own key: "path" in an [[fx]] or "folder" in a [[header]] is an
    // unknown key.
    const char* const pathKey = fx ? "folder" : "path";
    const std::string kind = fx ? "[[fx]]" : "[[header]]";
    const toml::array* pictures = nullptr;
    for (const auto& [key, value] : table) {
        const std::string name(key.str());
        if (name == pathKey) {
            // The output is taken from the output folder, while the pictures below are taken from
            // the manifest's.
            header.path = FromFolder(outputFolder, StringOf(value, name));
        } else if (name == "pictures") {
            pictures = value.as_array();
            if (pictures == nullptr) Fail(value.source(), "'pictures' is a list");
        } else {
            Fail(key.source(), "unknown key " + Quoted(name) + " in a " + kind);
        }
    }
    if (header.path.empty()) Fail(table.source(), "a " + kind + " without " + Quoted(pathKey));
    if (pictures == nullptr || pictures->empty()) Fail(table.source(), "a " + kind + " without pictures");
    header.options = Resolved(defaults, table.source());
    for (const toml::node& picture : *pictures) header.pictures.push_back(ReadPicture(picture, defaults, folder));
    return header;
}

Manifest ReadTables(const toml::table& root, const std::string& path, const std::string& outputFolder) {
    Manifest manifest;
    manifest.path = path;
    const std::string folder = FolderOf(path);
    CommandLine defaults;
    // Fetched by name ahead of the loop, because the headers need the defaults wherever the table
    // stands in the file.
    if (const toml::node* node = root.get("defaults")) {
        const auto* table = node->as_table();
        if (table == nullptr) Fail(node->source(), "'defaults' is a table");
        for (const auto& [key, value] : *table)
            if (!ApplyOption(defaults, std::string(key.str()), value))
                Fail(key.source(), "unknown option " + Quoted(key.str()) + " in [defaults]");
        // The result is dropped; the call is made for its faults, so that defaults that clash are
        // reported at [defaults] and not at the first header.
        Resolved(defaults, table->source());
    }
    // One set serves both kinds, so a [[header]] and an [[fx]] cannot name the same path either.
    std::set<std::string> outputs;
    for (const auto& [key, value] : root) {
        const std::string name(key.str());
        if (name == "defaults") continue;
        if (name != "header" && name != "fx") Fail(key.source(), "unknown key " + Quoted(name));
        const bool fx = name == "fx";
        const auto* headers = value.as_array();
        // An empty array is not an array of tables and fails here as well. Past this test
        // as_table() below cannot be null.
        if (headers == nullptr || !headers->is_array_of_tables())
            Fail(value.source(), Quoted(name) + " is [[" + name + "]] tables");
        for (const toml::node& header : *headers) {
            manifest.headers.push_back(
                ReadHeader(*header.as_table(), defaults, folder, outputFolder.empty() ? folder : outputFolder, fx));
            if (!outputs.insert(manifest.headers.back().path).second)
                Fail(header.source(), "a second [[" + name + "]] writes " + manifest.headers.back().path);
        }
    }
    if (manifest.headers.empty()) Fail({}, "no [[header]] or [[fx]] to write");
    return manifest;
}

}  // namespace

Result<Manifest> ReadManifest(const std::string& path, const std::string& outputFolder) {
    const FileContent content = ReadRegularFile(path, {.maxBytes = kLargestManifest});
    if (!content.ok()) return Failure{path, content.bytes.failure().reason};
    try {
        // The parsed tree is a temporary that lasts until ReadTables returns; the Manifest must
        // hold copies and no references into it.
        Manifest manifest = ReadTables(toml::parse(*content.bytes, path), path, outputFolder);
        manifest.file = content.id;
        return manifest;
    } catch (const toml::parse_error& error) {
        // Syntax errors come from the parser with their own type, whereas faults in the content
        // come as Failure and lack only the path.
        return Failure{path, std::string(error.description()), LineOf(error.source())};
    } catch (Failure& fault) {
        fault.what = path;
        return fault;
    }
}

}  // namespace dw::cli
