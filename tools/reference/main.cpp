// vornref DOCS OUT: checks the reference in DOCS/reference against the registered commands and writes the
// documentation site into OUT. Prints every problem as FILE:LINE: MESSAGE and fails when there is one, so
// that a command without an entry, or an entry without a command, stops the build.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/reference/site.h"

namespace fs = std::filesystem;

namespace {

std::string readText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: vornref DOCS OUT\n");
        return 2;
    }
    fs::path docs = argv[1], out = argv[2];
    fs::path home = out / "index.html";
    std::error_code ignored;
    fs::remove(home, ignored);  // stays away unless the run succeeds, so that the next build runs it again

    std::vector<site::Document> documents;
    std::vector<reference::SourceFile> referenceFiles;
    for (const auto& item : fs::recursive_directory_iterator(docs)) {
        if (!item.is_regular_file() || item.path().extension() != ".md") continue;
        std::string path = fs::relative(item.path(), docs).generic_string();
        documents.push_back({path, readText(item.path())});
        if (path.rfind("reference/", 0) == 0 && path.find('/', 10) == std::string::npos)
            referenceFiles.push_back({path.substr(10), documents.back().text});
    }
    std::sort(documents.begin(), documents.end(), [](const site::Document& a, const site::Document& b) { return a.path < b.path; });
    std::sort(referenceFiles.begin(), referenceFiles.end(),
              [](const reference::SourceFile& a, const reference::SourceFile& b) { return a.name < b.name; });
    // Problems name their files from docs/, as an editor finds them.
    auto under = [](const fs::path& folder, std::vector<reference::Problem>& found, std::vector<reference::Problem>& all) {
        for (reference::Problem& p : found) p.file = (folder / p.file).string();
        all.insert(all.end(), found.begin(), found.end());
    };
    std::vector<reference::Problem> problems, read, checked, written;
    reference::Reference reference = reference::load(referenceFiles, read);
    reference::check(reference, registeredCommands(), checked);
    under(docs / "reference", read, problems);
    under(docs / "reference", checked, problems);
    if (problems.empty()) {
        site::write(documents, reference, out.string(), written);
        under(docs, written, problems);
        if (!fs::exists(home)) problems.push_back({(docs / "index.md").string(), 0, "the documentation has no home page"});
    }
    if (!problems.empty()) fs::remove(home, ignored);
    for (const reference::Problem& p : problems) std::fprintf(stderr, "%s\n", p.text().c_str());
    return problems.empty() ? 0 : 1;
}
