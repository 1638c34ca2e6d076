// The table of every registered runtime symbol: name -> entry address or data-record address.
#pragma once
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

// A registered command (not an internal name) and the module that registers it: "runtime" for the
// runtime's own commands, else the module's name ("graphics").
struct RegisteredCommand {
    const char* module;
    const char* signature;
};

// Every registered command in registration order.
std::vector<RegisteredCommand> registeredCommands();

class CommandRegistry {
public:
    struct Entry {
        const char* name;
        int32_t value;
    };

    // Adds or replaces a name; a name registered twice keeps its last value.
    void add(const char* name, int32_t value);
    // The value registered under name, or -1.
    int32_t value(std::string_view name) const;
    const std::vector<Entry>& entries() const { return entries_; }
    bool empty() const { return entries_.empty(); }
    void clear();

    // Fills a registry with every module's registrations, in registration order.
    static void fill(CommandRegistry& registry);

private:
    std::vector<Entry> entries_;
    std::unordered_map<std::string_view, size_t> index_;
};
