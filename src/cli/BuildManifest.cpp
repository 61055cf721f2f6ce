/*
 * Turns a manifest into header and FX data files: it reads the manifest, makes the content of the
 * outputs in memory, and only then compares and writes. MakeOutputs queues the pictures for
 * conversion and hands the results, in manifest order, to MakeHeader or MakeFxFiles. The
 * identities of the files read are gathered on the way, and BuildManifest checks the outputs
 * against them before the first write. Failures are reported where they are found and passed up as
 * an empty optional, which ends in the exit status.
 */
#include "cli/BuildManifest.h"

#include <algorithm>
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
#include "codec/Sheet.h"
#include "export/HeaderFile.h"
#include "files/RegularFile.h"
#include "files/WholeFile.h"
#include "fxdata/FxDataFiles.h"
#include "fxdata/FxPictures.h"

namespace dw::cli {

namespace {

// The FX data files a [[fx]] writes into its folder: fxdata.bin, fxdata.h, ...
constexpr const char* kFxStem = "fxdata";

// Headers are source: far below this.
constexpr std::uint64_t kLargestOutput = 256 * 1024 * 1024;

// "sprites_all[]", every picture's array in the manifest's order, and
// "sprites_count", named after the header's file.
std::string IndexTable(const std::string& all, const std::string& count, const std::vector<std::string>& arrays,
                       const Options& options) {
    // The definition's text decides where the table lives: with PROGMEM in it, the pointer table
    // goes to flash like the arrays it points to.
    const bool inFlash = options.definition.find("PROGMEM") != std::string::npos;
    std::string out = "\r\n";
    out += std::string(inFlash ? "PROGMEM " : "") + "const unsigned char* const " + all + "[] =\r\n{\r\n";
    for (const std::string& array : arrays) out += "  " + array + ",\r\n";
    out += "};\r\n";
    // 255 arrays still fit uint8_t; at 256 the count would wrap to 0 there, so uint16_t takes
    // over.
    out += std::string("constexpr ") + (arrays.size() > 255 ? "uint16_t " : "uint8_t ") + count + " = " +
           std::to_string(arrays.size()) + ";\r\n";
    return out;
}

// One file to write, held whole in memory with its dependencies, so that a later picture's failure
// can still drop it.
struct Output {
    std::string path;
    std::string text;
    DepfileRule rule;
    // Empty until BuildManifest reads it, once the outputs are made; the input check and the
    // comparison before writing both use this one reading.
    FileContent now;  // the file as it is
};

// What the build's pictures were read into, taken in the manifest's order.
struct Pictures {
    OrderedWork<ConvertedFile>& work;
    // Shared by the headers and FX folders, so it must advance once for each picture in the order
    // MakeOutputs queued them; a skipped picture would hand its result to the next one.
    std::size_t next = 0;
    std::vector<FileId>& inputs;  // the files they were read from
};

// The next picture's entry; nothing when it gave no bitmap (said with its line).
std::optional<ImageSlots> TakePicture(const Manifest& manifest, const ManifestPicture& picture, Pictures& pictures) {
    // The counter moves before the result is looked at, so a failed picture uses up its place too.
    ConvertedFile converted = pictures.work.take(pictures.next++);
    if (converted.file) pictures.inputs.push_back(*converted.file);
    const PictureEntry& entry = converted.entry.front();
    if (entry.isFailure()) {
        Report(Failure{manifest.path, picture.file + ": " + entry.failure()->text(), picture.line});
        return std::nullopt;
    }
    return std::move(converted.entry);
}

// A [[fx]]'s files: its pictures as FX data.
std::optional<std::vector<Output>> MakeFxFiles(const Manifest& manifest, const ManifestHeader& fx, Pictures& pictures) {
    FxData data;
    ArrayNames names;
    bool failed = false;
    std::vector<std::string> inputs{manifest.path};
    for (const ManifestPicture& picture : fx.pictures) {
        inputs.push_back(picture.file);
        const std::optional<ImageSlots> entry = TakePicture(manifest, picture, pictures);
        if (!entry) {
            // Goes on after a failure, so that one run reports the other bad pictures as well and
            // the shared counter stays in step.
            failed = true;
            continue;
        }
        const OutputSettings& output = picture.options.output;
        // A name from the manifest wins over one made from the file name and the frame settings.
        const std::string name = picture.name.empty() ? SheetArrayName(picture.file, output.frames) : picture.name;
        AddFxPicture(data, names.claim(name), entry->front(), output.mask);
    }
    if (failed) return std::nullopt;
    std::vector<Output> outputs;
    // Each of these files depends on all the pictures, so they share one input list. Only the
    // content is moved out, since the path is needed twice.
    for (FxFile& file : FxDataFiles(fx.path, kFxStem, data, FxGenerator()))
        outputs.push_back({file.path, std::move(file.content), {file.path, inputs}, {}});
    return outputs;
}

// A [[header]]: every picture's arrays, then the index table.
std::optional<Output> MakeHeader(const Manifest& manifest, const ManifestHeader& header, Pictures& pictures) {
    Output output{header.path, {}, {header.path, {manifest.path}}, {}};
    ArrayNames names;
    // Taken first, so that a picture of the same name gives way.
    const std::string stem = MakeIdentifier(header.path);
    const std::string all = names.claim(stem + "_all");
    const std::string count = names.claim(stem + "_count");
    std::string code;
    std::vector<std::string> files;
    std::vector<std::string> arrays;
    bool failed = false;
    for (const ManifestPicture& picture : header.pictures) {
        output.rule.inputs.push_back(picture.file);
        const std::optional<ImageSlots> entry = TakePicture(manifest, picture, pictures);
        if (!entry) {
            failed = true;
            continue;
        }
        std::string fileList;
        AppendEntry(fileList, picture.name.empty() ? picture.file : picture.name);
        // Generating the code may claim several names. The first new one is the picture's own
        // array for the index table: with 3 names given before, that is given()[3]. Names after it
        // stay out of the table, and a picture that claims none gets no entry.
        const std::size_t before = names.given().size();
        const Options& o = picture.options;
        code += GenerateCodeText(*entry, fileList, o.definition, o.code, o.output, names);
        if (names.given().size() > before)
            arrays.push_back(names.given()[before] + PictureAddressSuffix(entry->front(), picture.options.output));
        std::string path;
        AppendEntry(path, picture.file);
        files.push_back(HeaderPictureNames(path, *entry).front());
    }
    if (failed) return std::nullopt;
    // Comes after the pictures' code, since C++ needs an array declared before the table can list
    // it.
    code += IndexTable(all, count, arrays, header.options);
    const Options& o = header.options;
    output.text = HeaderText(code, files, HeaderSettings(o.output.format, o.code, o.definition));
    return output;
}

// Every output's content, or nothing when a picture gives no bitmap (each such
// picture said with its line). `inputs` gets the files the pictures were read from.
std::optional<std::vector<Output>> MakeOutputs(const Manifest& manifest, std::vector<FileId>& inputs) {
    // Flattens the pictures in the order the loop below takes them: headers of 2 and 3 pictures
    // give indexes 0 to 4. The pointers lead into the manifest, which must stay unchanged while
    // the work runs.
    std::vector<const ManifestPicture*> all;
    for (const ManifestHeader& header : manifest.headers)
        for (const ManifestPicture& picture : header.pictures) all.push_back(&picture);
    // Declared before the work, whose jobs hold it by reference, so that it is destroyed after
    // them.
    MemoryBudget budget(kBatchMemory);
    OrderedWork<ConvertedFile> work(all.size(), HelperThreads(all.size()), [&](std::size_t i) {
        ConvertedFile converted;
        ConvertPictureFile(all[i]->file, all[i]->options, all[i]->options.conversion, budget, converted);
        return converted;
    });
    Pictures pictures{work, 0, inputs};
    std::vector<Output> outputs;
    bool failed = false;
    for (const ManifestHeader& header : manifest.headers) {
        if (header.fx) {
            std::optional<std::vector<Output>> files = MakeFxFiles(manifest, header, pictures);
            // A failed header does not end the loop, as the later ones still have pictures to take
            // and faults to report.
            failed = failed || !files;
            if (files) outputs.insert(outputs.end(), files->begin(), files->end());
        } else {
            std::optional<Output> file = MakeHeader(manifest, header, pictures);
            failed = failed || !file;
            if (file) outputs.push_back(std::move(*file));
        }
    }
    if (failed) return std::nullopt;
    return outputs;
}

FileContent ReadOutput(const std::string& path) { return ReadRegularFile(path, {.maxBytes = kLargestOutput}); }

// Writes `text` unless the file holds it already (`now`), making its folder
// when it is missing (a build tree's, say); a failure names the file.
Result<void> WriteIfChanged(const std::string& path, const std::string& text, const FileContent& now) {
    // Only a successful reading can skip the write; a file that is missing or could not be read
    // goes on to be written.
    if (now.ok() && *now.bytes == text) return {};
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code error;
    // create_directories returns false for a folder that already exists, so is_directory is asked
    // first; otherwise that would look like a failure. An empty parent means the current folder,
    // which needs no making.
    if (!folder.empty() && !std::filesystem::is_directory(folder, error) &&
        !std::filesystem::create_directories(folder, error))
        return Failure{path, "cannot make its folder (" + error.message() + ")"};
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

// Puts each input on a continued line of its own: an output out.h made from a.png gives "out.h: \"
// and then "a.png", indented by two spaces.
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
    const Result<Manifest> reading = ReadManifest(request.manifest, request.outputFolder);
    if (!reading) {
        Report(reading.failure());
        return kSomethingFailed;
    }
    const Manifest& manifest = *reading;
    if (request.listOutputs) {
        OutputStream out;
        for (const ManifestHeader& header : manifest.headers) {
            if (!header.fx) out.write(header.path + "\n");
            // The names alone: no picture is read.
            if (header.fx)
                for (const FxFile& file : FxDataFiles(header.path, kFxStem, {}, {})) out.write(file.path + "\n");
        }
        if (const Result<void> written = out.commit(); !written) {
            Report(written.failure());
            return kSomethingFailed;
        }
        return kAllConverted;
    }
    std::vector<FileId> inputs;
    // The manifest counts as an input too, so an output path that leads to it is refused.
    if (manifest.file) inputs.push_back(*manifest.file);
    std::optional<std::vector<Output>> outputs = MakeOutputs(manifest, inputs);
    if (!outputs) return kSomethingFailed;
    // Told by the files themselves, whatever names led there; before anything is written.
    for (Output& output : *outputs) {
        // A loop of its own ahead of the writing, so that a clash at the last output leaves the
        // first ones untouched.
        output.now = ReadOutput(output.path);
        if (output.now.id && std::find(inputs.begin(), inputs.end(), *output.now.id) != inputs.end()) {
            Report(output.path, "is an input of this build; not replaced");
            return kSomethingFailed;
        }
    }
    std::vector<DepfileRule> rules;
    for (const Output& output : *outputs) rules.push_back(output.rule);
    // A line break would end the rule, and EscapedForMake has no form for it. Asked before the
    // outputs are written, so that this failure changes no file.
    if (request.depfile)
        for (const DepfileRule& rule : rules)
            for (const std::string& name : rule.inputs)
                if (name.find('\n') != std::string::npos || rule.output.find('\n') != std::string::npos) {
                    Report(*request.depfile, "a name with a line break cannot go into a depfile");
                    return kSomethingFailed;
                }
    // From here on a failure is kept in the status and the remaining outputs are still written.
    int status = kAllConverted;
    for (const Output& output : *outputs)
        if (const Result<void> written = WriteIfChanged(output.path, output.text, output.now); !written) {
            Report(written.failure());
            status = kSomethingFailed;
        }
    // After a failed output the depfile stays as it was, so it does not describe a build that was
    // not finished.
    if (request.depfile && status == kAllConverted)
        if (const Result<void> written =
                WriteIfChanged(*request.depfile, DepfileText(rules), ReadOutput(*request.depfile));
            !written) {
            Report(written.failure());
            status = kSomethingFailed;
        }
    return status;
}

}  // namespace dw::cli
