/*
 * A name-to-value registry kept as a vector in registration order plus a hash index into it. It is
 * filled by handing every module's link function a callback. The callbacks are plain functions, so
 * fill and registeredCommands point a file-level pointer at their target for the length of the
 * call and reset it afterwards.
 */
#include "startup/command_registry.h"

#include "startup/library_modules.h"

void CommandRegistry::add(const char* name, int32_t value) {
    auto found = index_.find(name);
    if (found != index_.end()) {
        // A repeated name keeps its first position but takes the new value.
        entries_[found->second].value = value;
        return;
    }
    // index_ keys are string_views over the caller's name, so each name must outlive the registry.
    index_.emplace(name, entries_.size());
    entries_.push_back({name, value});
}

int32_t CommandRegistry::value(std::string_view name) const {
    auto found = index_.find(name);
    return found == index_.end() ? -1 : entries_[found->second].value;
}

void CommandRegistry::clear() {
    entries_.clear();
    index_.clear();
}

static CommandRegistry* filling = nullptr;

static void addToFilling(const char* name, int32_t value) { filling->add(name, value); }

void CommandRegistry::fill(CommandRegistry& registry) {
    filling = &registry;
    linkAllModules(addToFilling);
    filling = nullptr;
}

static std::vector<RegisteredCommand>* listing = nullptr;
static const char* listingModule = nullptr;

static void addToListing(const char* name, int32_t) {
    // Names starting with an underscore are internal and left out of the listing.
    if (name[0] != '_') listing->push_back({listingModule, name});
}

std::vector<RegisteredCommand> registeredCommands() {
    std::vector<RegisteredCommand> commands;
    listing = &commands;
    // The runtime's own commands come first, then each library module in table order.
    listingModule = "runtime";
    runtime_link(addToListing);
    for (size_t i = 0; i < libraryModuleCount; ++i) {
        listingModule = libraryModules[i].name;
        libraryModules[i].link(addToListing);
    }
    listing = nullptr;
    return commands;
}
