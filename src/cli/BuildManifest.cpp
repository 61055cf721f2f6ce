#include "cli/BuildManifest.h"

#include <filesystem>

#include "bitmap/FileList.h"
#include "cli/ConvertPictures.h"
#include "cli/Diagnostics.h"
#include "cli/Manifest.h"
#include "cli/MemoryBudget.h"
#include "cli/OrderedWork.h"
#include "cli/OutputStream.h"
#include "cli/RunCli.h"
#include "codec/ArrayName.h"
#include "codec/Generator.h"
#include "export/HeaderFile.h"
#include "files/RegularFile.h"
#include "files/WholeFile.h"

namespace dw::cli {

namespace {

// Headers are source: far below this.
constexpr std::uint64_t kLargestOutput = 256 * 1024 * 1024;

std::string Where(const Manifest& manifest, int line) {
    return line > 0 ? manifest.path + ":" + std::to_string(line) : manifest.path;
}

// "sprites_all[]", every picture's array in the manifest's order, and
// "sprites_count", named after the header's file.
std::string IndexTable(const std::string& all, const std::string& count, const std::vector<std::string>& arrays,
                       const Options& options) {
    const bool inFlash = options.definition.find("PROGMEM") != std::string::npos;
    std::string out = "\r\n";
    out += std::string(inFlash ? "PROGMEM " : "") + "const unsigned char* const " + all + "[] =\r\n{\r\n";
    for (const std::string& array : arrays) out += "  " + array + ",\r\n";
    out += "};\r\n";
    out += std::string("constexpr ") + (arrays.size() > 255 ? "uint16_t " : "uint8_t ") + count + " = " +
           std::to_string(arrays.size()) + ";\r\n";
    return out;
}

struct Output {
    std::string path;
    std::string text;
    DepfileRule rule;
};

// Every header's text, or nothing when a picture gives no bitmap (each such
// picture said with its line).
std::optional<std::vector<Output>> MakeHeaders(const Manifest& manifest) {
    std::vector<const ManifestPicture*> pictures;
    for (const ManifestHeader& header : manifest.headers)
        for (const ManifestPicture& picture : header.pictures) pictures.push_back(&picture);
    MemoryBudget budget(kBatchMemory);
    OrderedWork<ConvertedFile> work(pictures.size(), HelperThreads(pictures.size()), [&](std::size_t i) {
        ConvertedFile converted;
        ConvertPictureFile(pictures[i]->file, pictures[i]->options, pictures[i]->options.conversion, budget, converted);
        return converted;
    });

    std::vector<Output> outputs;
    bool failed = false;
    std::size_t next = 0;
    for (const ManifestHeader& header : manifest.headers) {
        Output output{header.path, {}, {header.path, {manifest.path}}};
        ArrayNames names;
        // Taken first, so that a picture of the same name gives way.
        const std::string stem = MakeIdentifier(header.path);
        const std::string all = names.claim(stem + "_all");
        const std::string count = names.claim(stem + "_count");
        std::string code;
        std::vector<std::string> files;
        std::vector<std::string> arrays;
        for (const ManifestPicture& picture : header.pictures) {
            const ConvertedFile converted = work.take(next++);
            output.rule.inputs.push_back(picture.file);
            const PictureEntry& entry = converted.entry.front();
            if (entry.isFailure()) {
                Report(Where(manifest, picture.line), picture.file + ": " + entry.failure()->text());
                failed = true;
                continue;
            }
            std::string fileList;
            AppendEntry(fileList, picture.name.empty() ? picture.file : picture.name);
            const std::size_t before = names.given().size();
            const Options& o = picture.options;
            code += GenerateCodeText(converted.entry, fileList, o.definition, o.code, o.output, names);
            if (names.given().size() > before) arrays.push_back(names.given()[before]);
            std::string path;
            AppendEntry(path, picture.file);
            files.push_back(HeaderPictureNames(path, converted.entry).front());
        }
        code += IndexTable(all, count, arrays, header.options);
        const Options& o = header.options;
        output.text = HeaderText(code, files, HeaderSettings(o.output.format, o.code, o.definition));
        outputs.push_back(std::move(output));
    }
    if (failed) return std::nullopt;
    return outputs;
}

// Writes `text` unless the file holds it already, making its folder when
// it is missing (a build tree's, say); the reason of a failure.
std::string WriteIfChanged(const std::string& path, const std::string& text) {
    const FileContent now = ReadRegularFile(path, {.maxBytes = kLargestOutput});
    if (now.ok() && now.bytes == text) return {};
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code error;
    if (!folder.empty() && !std::filesystem::is_directory(folder, error) &&
        !std::filesystem::create_directories(folder, error))
        return "cannot make its folder (" + error.message() + ")";
    return WriteWholeFile(path, text);
}

std::string EscapedForMake(const std::string& path) {
    std::string out;
    for (const char c : path) {
        if (c == ' ' || c == '#' || c == '\\') out += '\\';
        if (c == '$') out += '$';
        out += c;
    }
    return out;
}

}  // namespace

std::string DepfileText(const std::vector<DepfileRule>& rules) {
    std::string out;
    for (const DepfileRule& rule : rules) {
        out += EscapedForMake(rule.output) + ":";
        for (const std::string& input : rule.inputs) out += " \\\n  " + EscapedForMake(input);
        out += "\n";
    }
    return out;
}

int BuildManifest(const BuildRequest& request) {
    const ManifestReading reading = ReadManifest(request.manifest, request.outputFolder);
    const Manifest& manifest = reading.manifest;
    if (!reading.error.empty()) {
        Report(Where(manifest, reading.errorLine), reading.error);
        return kSomethingFailed;
    }
    if (request.listOutputs) {
        OutputStream out;
        for (const ManifestHeader& header : manifest.headers) out.write(header.path + "\n");
        if (const std::string error = out.commit(); !error.empty()) {
            Report("standard output", error);
            return kSomethingFailed;
        }
        return kAllConverted;
    }
    const std::optional<std::vector<Output>> outputs = MakeHeaders(manifest);
    if (!outputs) return kSomethingFailed;
    std::vector<DepfileRule> rules;
    for (const Output& output : *outputs) rules.push_back(output.rule);
    if (request.depfile)
        for (const DepfileRule& rule : rules)
            for (const std::string& name : rule.inputs)
                if (name.find('\n') != std::string::npos || rule.output.find('\n') != std::string::npos) {
                    Report(*request.depfile, "a name with a line break cannot go into a depfile");
                    return kSomethingFailed;
                }
    int status = kAllConverted;
    for (const Output& output : *outputs)
        if (const std::string error = WriteIfChanged(output.path, output.text); !error.empty()) {
            Report(output.path, error);
            status = kSomethingFailed;
        }
    if (request.depfile && status == kAllConverted)
        if (const std::string error = WriteIfChanged(*request.depfile, DepfileText(rules)); !error.empty()) {
            Report(*request.depfile, error);
            status = kSomethingFailed;
        }
    return status;
}

}  // namespace dw::cli
