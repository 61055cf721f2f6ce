// dotwright-manual TEMPLATE PAGE: writes the manual page of dotwright-cli
// from its template, at build time.
#include <cstdint>
#include <cstdio>

#include "cli/ManualPage.h"
#include "files/RegularFile.h"
#include "files/WholeFile.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: dotwright-manual TEMPLATE PAGE\n", stderr);
        return 2;
    }
    constexpr std::uint64_t kLargestTemplate = 1024 * 1024;
    const dw::FileContent source = dw::ReadRegularFile(argv[1], {kLargestTemplate});
    if (!source.ok()) {
        std::fprintf(stderr, "dotwright-manual: %s: %s\n", argv[1],
                     dw::DescribeFileProblem(source, kLargestTemplate).c_str());
        return 1;
    }
    if (const std::string error = dw::WriteWholeFile(argv[2], dw::cli::ManualPage(source.bytes)); !error.empty()) {
        std::fprintf(stderr, "dotwright-manual: %s: %s\n", argv[2], error.c_str());
        return 1;
    }
    return 0;
}
