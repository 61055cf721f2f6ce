/*
 * Turns the arguments into one run and its exit status. RunCli() reads the command line, serves
 * the modes that need no options, then resolves the options and passes them to the mode asked for;
 * what is left is a conversion. Convert() opens every target first, converts the pictures, and
 * only then decides whether the output is committed or discarded. Messages are reported on the
 * way, so the callers of these functions pass on just a status.
 */
#include "cli/RunCli.h"

#include <tuple>

#include "cli/BmpFolder.h"
#include "cli/BuildManifest.h"
#include "cli/CommandLine.h"
#include "cli/ConvertPictures.h"
#include "cli/Diagnostics.h"
#include "cli/FxDataBuild.h"
#include "cli/GuessLayoutFile.h"
#include "cli/HelpText.h"
#include "cli/OutputStream.h"
#include "cli/ParseCodeFile.h"
#include "cli/Settings.h"
#include "dotwright/Version.h"
#include "fxdata/FxDataFiles.h"

namespace dw::cli {

namespace {

int PrintAndSucceed(const std::string& text) {
    // A stream that was never opened writes to standard output; commit() shows whether the text
    // got there.
    OutputStream out;
    out.write(text);
    if (const Result<void> written = out.commit(); !written) {
        Report(written.failure());
        return kSomethingFailed;
    }
    return kAllConverted;
}

// The options of the run; nullopt, said on standard error, when --prefs
// names a file that is refused.
std::optional<Options> OptionsOfTheRun(const CommandLine& line) {
    // Without --prefs no file is looked at. With it, a missing file is still a success that holds
    // nullopt, so the nullopt returned below means a refused file alone.
    if (!line.usePreferences) return ResolveOptions(line, std::nullopt);
    const Result<std::optional<Options>> preferences = LoadWindowPreferences();
    if (!preferences) {
        Report(preferences.failure().what, preferences.failure().reason + "; not used");
        return std::nullopt;
    }
    return ResolveOptions(line, *preferences);
}

int Convert(const CommandLine& line, const Options& settings) {
    ConversionJob job;
    job.pictures = line.pictures;
    job.settings = settings;
    // Resolved a second time without the preferences, so it holds the command line's values over
    // the defaults even when `settings` started from the preferences file.
    job.given = ResolveOptions(line, std::nullopt).conversion;
    job.lineFeeds = line.lineFeeds;
    job.header = line.header;
    job.gridGiven = line.gave("frame size");

    // The folders and `fx` are locals whose addresses go into the job, so they must stay in this
    // scope until ConvertPictures() has returned.
    BmpFolder bmpFolder;
    if (line.bmpFolder) {
        if (const Result<void> opened = bmpFolder.open(*line.bmpFolder, line.pictures); !opened) {
            Report(opened.failure());
            return kSomethingFailed;
        }
        job.bmpFolder = &bmpFolder;
    }
    BmpFolder xbmFolder(".xbm");
    BmpFolder pngFolder;
    BmpFolder gifFolder;
    // Each row ties a folder to its command line option and to the job's pointer for it. The
    // tuples hold addresses, so the assignment at the end of the loop changes the job itself.
    for (const auto& [folder, named, given] : {std::tuple{&xbmFolder, &line.xbmFolder, &job.xbmFolder},
                                               std::tuple{&pngFolder, &line.pngFolder, &job.pngFolder},
                                               std::tuple{&gifFolder, &line.gifFolder, &job.gifFolder}}) {
        // A folder that was not asked for is neither opened nor handed to the job.
        if (!*named) continue;
        if (const Result<void> opened = folder->open(**named, line.pictures); !opened) {
            Report(opened.failure());
            return kSomethingFailed;
        }
        *given = folder;
    }

    FxData fx;
    if (line.fxFolder) {
        // Only the folder is checked: the data's names are its own.
        if (const Result<void> opened = BmpFolder().open(*line.fxFolder, {}); !opened) {
            Report(opened.failure());
            return kSomethingFailed;
        }
        job.fx = &fx;
    }
    // Kept under a name because the message about a replaced picture needs it after the
    // conversion.
    const std::string outputPath = line.output.value_or("-");
    OutputStream out;
    if (line.fxFolder) {
        // Nothing goes to standard output: the data is written once every picture is in.
    } else if (const Result<void> opened = out.open(outputPath); !opened) {
        Report(opened.failure());
        return kSomethingFailed;
    }

    // The decoder is not started beforehand: Magick++ starts with the first
    // picture that needs it, so a run of PNG files never pays for it.
    const ConversionTally tally = ConvertPictures(job, out);
    // These checks come before the commit, so an existing output file keeps its content. A misfit
    // is the user's to mend on the command line, hence the usage status.
    if (!tally.gridMisfit.empty()) {
        out.discard();
        ReportUsage(tally.gridMisfit);
        return kUsageError;
    }
    // Known only from the tally, once the pictures have been gone through; committing here would
    // overwrite one of the run's own inputs.
    if (tally.outputIsPicture) {
        out.discard();
        Report(outputPath, "is a picture of this run; not replaced");
        return kSomethingFailed;
    }

    // A single picture that fails leaves the code alone, as the window's
    // code box keeps its text; a batch always has its code, empty or not.
    if (line.pictures.size() == 1 && tally.converted == 0) {
        // With two pictures that both fail, this is passed by: the code is committed and the
        // status below tells of the failure.
        out.discard();
        return kSomethingFailed;
    }
    if (line.fxFolder) {
        bool written = true;
        // Goes through all the failures before giving up, so that one run names every one of them.
        for (const Failure& failure : WriteFxData(*line.fxFolder, "fxdata", fx, FxGenerator())) {
            Report(failure);
            written = false;
        }
        if (!written) return kSomethingFailed;
    } else if (const Result<void> written = out.commit(); !written) {
        Report(written.failure());
        return kSomethingFailed;
    }
    // Output and status are separate: a batch with tally.failed at 1 has its code committed and
    // still ends with kSomethingFailed.
    return tally.failed == 0 && !tally.bmpFailed ? kAllConverted : kSomethingFailed;
}

}  // namespace

std::string FxGenerator() { return std::string(kProgramName) + " " + kVersion; }

int RunCli(const std::vector<std::string>& args) {
    const CommandLineResult read = ReadCommandLine(args);
    if (!read.usageError.empty()) {
        ReportUsage(read.usageError);
        return kUsageError;
    }
    const CommandLine& line = read.commandLine;
    // Help, version and build are served before the preferences are read, so a refused preferences
    // file cannot stop them.
    if (line.mode == CommandLine::Mode::Help) return PrintAndSucceed(HelpText());
    if (line.mode == CommandLine::Mode::Version) return PrintAndSucceed(VersionText());
    if (line.mode == CommandLine::Mode::Build)
        return BuildManifest({line.manifest, line.outdir.value_or(""), line.depfile, line.listOutputs});

    const std::optional<Options> options = OptionsOfTheRun(line);
    if (!options) return kSomethingFailed;
    // Only once the preferences are read is the format known.
    if (const std::string mismatch = FormatMismatch(line, *options); !mismatch.empty()) {
        ReportUsage(mismatch);
        return kUsageError;
    }
    // The mode's own argument is dereferenced untested here and in the two modes below:
    // ReadCommandLine() must have set it along with the mode.
    if (line.mode == CommandLine::Mode::FxData)
        return BuildFxDataFile(*line.fxDescription, line.output, FxGenerator()) ? kAllConverted : kSomethingFailed;
    if (line.mode == CommandLine::Mode::Guess)
        return GuessLayoutFile({*line.guessInput, line.parseArray, line.guessFolder}) ? kAllConverted
                                                                                      : kSomethingFailed;
    // No output becomes an empty name, for which ParseCodeFile() prints a summary instead of
    // writing a picture.
    if (line.mode == CommandLine::Mode::Parse)
        return ParseCodeFile({*line.parseInput, line.output.value_or(""), options->output, GivenParseSize(*options),
                              line.parseArray})
                   ? kAllConverted
                   : kSomethingFailed;
    return Convert(line, *options);
}

}  // namespace dw::cli
