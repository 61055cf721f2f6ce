#pragma once
// dotwright-cli --build: every header a manifest names, each written whole
// and only when its bytes change, so that a build's timestamps stay; a
// fault in the manifest or a picture that gives no bitmap writes nothing.
#include <optional>
#include <string>
#include <vector>

namespace dw::cli {

struct BuildRequest {
    std::string manifest;
    std::string outputFolder;            // --outdir: where the outputs' paths start, else the manifest's folder
    std::optional<std::string> depfile;  // --depfile: the outputs' dependencies in make's syntax
    bool listOutputs = false;            // --list-outputs: print the outputs, build nothing
};

// The exit status.
int BuildManifest(const BuildRequest& request);

// The rules of a depfile: each output depends on the manifest and its pictures.
struct DepfileRule {
    std::string output;
    std::vector<std::string> inputs;
};
std::string DepfileText(const std::vector<DepfileRule>& rules);

}  // namespace dw::cli
