/*
 * Reads C arrays out of a code file and writes them back as pictures, or prints what they hold.
 * ParseCodeFile() loads the text, finds its arrays and either picks one or hands them all to
 * ParseEveryArray(); ReadSheetArray() then turns an array into frames. Results leave through
 * WriteOutput(), which compares the target with the id of the input, so that id travels along from
 * the read to the last write. Failures are reported where they occur, and callers get only a bool.
 */
#include "cli/ParseCodeFile.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <set>

#include "bitmap/Text.h"
#include "cli/Diagnostics.h"
#include "cli/OutputStream.h"
#include "codec/CodeArrays.h"
#include "codec/Parser.h"
#include "codec/SheetParser.h"
#include "export/BmpFile.h"
#include "export/PngFile.h"
#include "files/RegularFile.h"

namespace dw::cli {

namespace {

const std::string kStandardInputName = "<stdin>";

// Far more than any table of a picture we take; a larger input is refused
// unread, so a stray /dev/zero or a huge log ends at once.
constexpr std::uint64_t kMaxCodeBytes = 16 * 1024 * 1024;

// A view, not a copy: the vector must outlive it. A temporary passed in a WriteOutput() call lives
// until that call has returned.
std::string_view AsText(const std::vector<std::uint8_t>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

bool HasMask(const std::vector<Frame>& frames) {
    return std::any_of(frames.begin(), frames.end(), [](const Frame& frame) { return frame.mask.has_value(); });
}

// A mask that hides a pixel: what a BMP file would lose.
bool HidesAPixel(const std::vector<Frame>& frames) {
    // A frame without a mask ends its row loop at once; in a mask, a byte of 0 marks a hidden
    // pixel.
    for (const Frame& frame : frames)
        for (int y = 0; frame.mask && y < frame.mask->height(); ++y)
            for (const std::uint8_t set : frame.mask->row(y))
                if (set == 0) return true;
    return false;
}

bool NamesAPng(const std::string& path) {
    if (path.size() < 4) return false;
    std::string tail = path.substr(path.size() - 4);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char of a UTF-8 name can have.
    std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::tolower(c); });
    return tail == ".png";
}

// Where a failed read is told: the value in the compiler form, so that
// editors jump to it, else the file (or the array's line).
void ReportFailure(const std::string& name, const std::string& code, const Failure& failure,
                   const std::string& prefix = {}, int line = 0) {
    // Grows to "name:line:column" when the failure marks a place in the code, or to "name:line"
    // when only the array's line is known.
    std::string where = name;
    if (failure.selection) {
        const TextPosition at = PositionOf(code, failure.selection->start);
        where += ":" + std::to_string(at.line) + ":" + std::to_string(at.column);
    } else if (line > 0) {
        where += ":" + std::to_string(line);
    }
    Report(where, prefix + failure.reason);
}

std::string ArrayNamesOf(const CodeArrays& arrays) {
    std::string names;
    for (const CodeArray& array : arrays.arrays) names += (names.empty() ? "" : ", ") + array.name;
    return names;
}

// A file name for each array: its own (a C identifier), made distinct.
std::string FileStem(const CodeArray& array, std::size_t index, std::set<std::string>& used) {
    // The index counts every array of the file, masks too, so an unnamed third array is "array_3"
    // whatever stands before it.
    std::string stem = array.name.empty() ? "array_" + std::to_string(index + 1) : array.name;
    // insert() both tests and reserves the name. With "a" used already, n = 2 gives "a_2"; if that
    // is used too, n = 3 gives "a_3".
    for (int n = 2; !used.insert(stem).second; ++n)
        stem = (array.name.empty() ? "array_" + std::to_string(index + 1) : array.name) + "_" + std::to_string(n);
    return stem;
}

// --array all: each array listed, or written into the folder `job.output`;
// a mask array goes into its image's file.
bool ParseEveryArray(const ParseJob& job, const std::string& name, const FileContent& input, const CodeArrays& arrays) {
    const std::string& code = *input.bytes;
    if (arrays.arrays.empty()) {
        Report(name, arrays.syntaxError);
        return false;
    }
    // Gathered in a pass of its own, so that a mask is known as one wherever it stands, even
    // before its image.
    std::set<std::size_t> pairedMasks;
    for (std::size_t i = 0; i < arrays.arrays.size(); ++i)
        if (const std::optional<std::size_t> mask = MaskArrayOf(arrays, i)) pairedMasks.insert(*mask);

    bool allRead = true;
    std::string listing;
    std::set<std::string> used;
    for (std::size_t i = 0; i < arrays.arrays.size(); ++i) {
        const CodeArray& array = arrays.arrays[i];
        // Read for the listing too, where the summary or the reason of the failure becomes the
        // last column.
        const Result<ParsedSheet> result = ReadSheetArray(code, arrays, i, job.settings, job.size);
        if (job.output.empty()) {
            listing += (array.name.empty() ? "-" : array.name) + "\t" + std::to_string(array.values.size()) +
                       " values\tline " + std::to_string(array.line) + "\t" +
                       (pairedMasks.count(i) != 0 ? "the mask of its image"
                        : result                  ? result->summary
                                                  : result.failure().reason) +
                       "\n";
            continue;
        }
        // Skipped before its result is looked at: a mask array that does not read as a picture is
        // no failure by itself.
        if (pairedMasks.count(i) != 0) continue;
        if (!result) {
            ReportFailure(name, code, result.failure(), (array.name.empty() ? "" : array.name + ": "), array.line);
            allRead = false;
            continue;
        }
        const std::string path = job.output + "/" + FileStem(array, i, used);
        // The write stands left of && so that it still runs after an earlier array has failed; the
        // other way round, one failure would end all further writing.
        if (HasMask(result->frames))
            allRead = WriteOutput(input.id, path + ".png", AsText(EncodePngWithMask(result->frames)), "the PNG file") &&
                      allRead;
        else
            allRead = WriteFramesBmp(input.id, path + ".bmp", result->frames) && allRead;
    }
    // A listing succeeds once it is written, even when some of its rows hold a reason instead of a
    // summary.
    if (job.output.empty()) return WriteOutput(input.id, {}, listing);
    return allRead;
}

}  // namespace

// A sheet's BMP file holds its frames side by side, as the window shows
// them, so that the picture converts back into the same code.
bool WriteFramesBmp(const std::optional<FileId>& input, const std::string& output, const std::vector<Frame>& frames) {
    std::vector<Bitmap> sideBySide;
    for (const Frame& frame : frames) sideBySide.push_back(frame.image);
    return WriteOutput(input, output, AsText(EncodeBmp1bpp(sideBySide)));
}

std::string CodeFileName(const std::string& path) { return path == "-" ? kStandardInputName : path; }

// `output` is a file name, "-" or empty (standard output); never the
// file `input` is.
bool WriteOutput(const std::optional<FileId>& input, const std::string& output, std::string_view bytes,
                 std::string_view writing) {
    // Opening, the check against the input and the commit share one result, so a failure at any
    // step skips the rest and is reported once, at the end.
    OutputStream out;
    Result<void> written = out.open(output.empty() ? "-" : output, writing);
    // Asked after open(), which finds out what the path leads to, and before commit(), the step
    // that touches the existing file.
    if (written && out.replaces(input)) {
        out.discard();
        written = Failure{output, "is the input of this run; not replaced"};
    }
    if (written) {
        out.write(bytes);
        written = out.commit();
    }
    if (!written) Report(written.failure());
    return written.ok();
}

FileContent ReadCodeFile(const std::string& path) {
    FileContent input = path == "-" ? ReadStandardInput(kMaxCodeBytes) : ReadRegularFile(path, {kMaxCodeBytes});
    // The failure is told here, so a caller has only to test ok() and stop.
    if (!input.ok()) Report(CodeFileName(path), input.bytes.failure().reason);
    return input;
}

TextPosition PositionOf(const std::string& text, std::size_t offset) {
    TextPosition position;
    // An offset past the end gives the position of the end.
    const std::size_t end = std::min(offset, text.size());
    for (std::size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++position.line;
            position.column = 1;
        } else if (!IsUtf8Continuation(text[i])) {
            ++position.column;
        }
    }
    return position;
}

bool ParseCodeFile(const ParseJob& job) {
    const std::string name = CodeFileName(job.input);
    const FileContent input = ReadCodeFile(job.input);
    if (!input.ok()) return false;
    const std::string& code = *input.bytes;
    const CodeArrays arrays = FindArrays(code);
    if (job.array && *job.array == "all") return ParseEveryArray(job, name, input, arrays);

    // The array that PictureArray() picks comes first, then the default one. Without any array the
    // index is 0 and a given name is not looked up, so ReadSheetArray() has the say on the text.
    std::size_t index =
        arrays.arrays.empty() ? 0 : PictureArray(code, arrays, job.settings, job.size).value_or(DefaultArray(arrays));
    if (job.array && !arrays.arrays.empty()) {
        const std::optional<std::size_t> found = FindArray(arrays, *job.array);
        if (!found) {
            Report(name, "no array called " + *job.array + " (the arrays: " + ArrayNamesOf(arrays) + ")");
            return false;
        }
        index = *found;
    }
    const Result<ParsedSheet> read = ReadSheetArray(code, arrays, index, job.settings, job.size);
    if (!read) {
        ReportFailure(name, code, read.failure());
        return false;
    }
    const ParsedSheet& result = *read;
    // An empty output prints the summary, while "-" goes on and sends the picture itself to
    // standard output.
    if (job.output.empty()) return WriteOutput(input.id, {}, result.summary + "\n");
    // The reading taken is told when others fit too.
    if (!result.note.empty()) Report(name, result.note);
    if (HasMask(result.frames) && NamesAPng(job.output))
        return WriteOutput(input.id, job.output, AsText(EncodePngWithMask(result.frames)), "the PNG file");
    // Only a message: the BMP file is written all the same. A mask with no hidden pixel loses
    // nothing and is passed over in silence.
    if (HidesAPixel(result.frames))
        Report(job.output, "a BMP file holds no mask: the mask of " + name + " is left out (a .png file keeps it)");
    return WriteFramesBmp(input.id, job.output, result.frames);
}

}  // namespace dw::cli
