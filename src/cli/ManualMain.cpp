// dotwright-manual TEMPLATE PAGE: writes the manual page of dotwright-cli
// from its template, at build time.
#include <cstdint>
#include <cstdio>

#include "cli/ManualPage.h"
#include "files/RegularFile.h"
#include "files/WholeFile.h"

namespace {

// Turns a template file into a manual page file, with status 2 for wrong arguments and 1 for a
// failed read or write, which is reported on the standard error stream.
int Fail(const dw::Failure& failure) {
    std::fprintf(stderr, "dotwright-manual: %s: %s\n", failure.what.c_str(), failure.reason.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: dotwright-manual TEMPLATE PAGE\n", stderr);
        return 2;
    }
    constexpr std::uint64_t kLargestTemplate = 1024 * 1024;
    // The template is read whole before the page is written, so a failed read leaves the page
    // untouched.
    const dw::FileContent source = dw::ReadRegularFile(argv[1], {kLargestTemplate});
    if (!source.ok()) return Fail(source.bytes.failure());
    if (const dw::Result<void> written = dw::WriteWholeFile(argv[2], dw::cli::ManualPage(*source.bytes)); !written)
        return Fail(written.failure());
    return 0;
}
