// vorn help [NAME]: the command reference in a terminal. Without a name, every command by page and module;
// with one, the entry of that command (letter case aside) or a topic of the reference ("key codes"), and
// for a name that is neither, the names it is close to.
#include <cstdio>
#include <sys/stat.h>

#include "compiler/near_names.h"
#include "tools/reference/markdown.h"
#include "tools/reference/reference.h"
#include "tools/vorn/commands.h"
#include "tools/vorn/runtime_path.h"

namespace {

constexpr size_t width = 78;

std::string joined(const std::vector<std::string>& parts, const char* separator) {
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : separator) + part;
    return text;
}

// Names in rows across the width, each row indented.
std::string columns(const std::vector<std::string>& names) {
    std::string text, line = "  ";
    for (const std::string& name : names) {
        if (line.size() > 2 && line.size() + name.size() > width) {
            text += line + "\n";
            line = "  ";
        }
        line += (line.size() > 2 ? "  " : "") + name;
    }
    return text + line + "\n";
}

void listCommands(const reference::Reference& ref) {
    std::printf("Vorn Basic commands by page of the reference. `vorn help NAME` shows one of them.\n");
    for (const reference::Page& page : ref.pages) {
        std::vector<std::string> names;
        for (const reference::Topic& topic : page.topics)
            for (const reference::Entry& entry : topic.entries) names.push_back(entry.name);
        std::printf("\n%s (%s)\n%s", page.title.c_str(), joined(page.modules, ", ").c_str(), columns(names).c_str());
    }
    // The site lies beside the programs in a build: bin/vorn and docs/index.html.
    std::string bin = runtimeExecutablePath();
    std::string site = bin.substr(0, bin.rfind('/', bin.rfind('/') - 1) + 1) + "docs/index.html";
    struct stat info;
    if (stat(site.c_str(), &info) == 0) std::printf("\nThe whole reference, with the guide: %s\n", site.c_str());
}

void showEntry(const reference::Reference& ref, const reference::Entry& entry) {
    const reference::Page* page = ref.pageOf(&entry);
    std::string where = page ? page->title + ", module " + joined(page->modules, ", ") : "";
    std::printf("%s  (%s)\n\n    %s\n\n%s", entry.name.c_str(), where.c_str(), entry.signature.c_str(),
                markdown::toText(markdown::parse(entry.body), width).c_str());
}

const reference::Topic* findTopic(const reference::Reference& ref, const std::string& name, const reference::Page** page) {
    std::string wanted = markdown::anchorOf(name);
    for (const reference::Page& p : ref.pages)
        for (const reference::Topic& topic : p.topics)
            if (!topic.title.empty() && markdown::anchorOf(topic.title) == wanted) {
                *page = &p;
                return &topic;
            }
    return nullptr;
}

}  // namespace

int helpCommand(int argc, char** argv) {
    const reference::Reference& ref = reference::builtIn();
    if (argc == 0) {
        listCommands(ref);
        return 0;
    }
    std::vector<std::string> words(argv, argv + argc);
    std::string name = joined(words, " ");
    if (const reference::Entry* entry = ref.find(name)) {
        showEntry(ref, *entry);
        return 0;
    }
    const reference::Page* page = nullptr;
    if (const reference::Topic* topic = findTopic(ref, name, &page)) {
        std::printf("%s  (%s)\n\n%s", topic->title.c_str(), page->title.c_str(),
                    markdown::toText(markdown::parse(topic->body), width).c_str());
        return 0;
    }
    std::vector<std::string> names;
    for (const reference::Entry* entry : ref.entries()) names.push_back(entry->name);
    std::fprintf(stderr, "vorn: no command or topic '%s'%s\n", name.c_str(), vorn::didYouMean(vorn::nearNames(name, names)).c_str());
    return 1;
}
