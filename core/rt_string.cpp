#include "core/rt_string.h"

#include <memory>
#include <new>
#include <utility>

#include "core/tracked_alloc.h"
#include "startup/runtime_error.h"

namespace {

// Nodes come from the tracked allocator in blocks and are never returned to it while the program runs:
// taking and giving back a node is a pair of list operations.
constexpr int nodesPerBlock = 512;

RtStringLinks freeNodes{&freeNodes, &freeNodes};
RtStringLinks usedNodes{&usedNodes, &usedNodes};
int activeStrings = 0;

inline void unlink(RtStringLinks* node) {
    node->prev->next = node->next;
    node->next->prev = node->prev;
}

inline void append(RtStringLinks& list, RtStringLinks* node) {
    node->next = &list;
    node->prev = list.prev;
    list.prev->next = node;
    list.prev = node;
}

void addBlock() {
    auto* nodes = static_cast<RtString*>(trackedAlloc(sizeof(RtString) * nodesPerBlock));
    for (int i = 0; i < nodesPerBlock; ++i) append(freeNodes, &nodes[i]);
}

// A node moved from the free list to the used list; its text is not constructed yet.
RtString* takeNode() {
    if (freeNodes.next == &freeNodes) addBlock();
    RtStringLinks* node = freeNodes.next;
    unlink(node);
    append(usedNodes, node);
    ++activeStrings;
    return static_cast<RtString*>(node);
}

}  // namespace

RtString* newString(std::string_view text) {
    RtString* string = takeNode();
    growText([&] {
        try {
            new (&string->text) std::string(text);
        } catch (...) {
            new (&string->text) std::string();  // the node holds a live string whatever happens
            throw;
        }
    });
    return string;
}

RtString* adoptString(std::string&& text) {
    RtString* string = takeNode();
    new (&string->text) std::string(std::move(text));
    return string;
}

void releaseString(RtString* string) {
    if (!string) return;
    --activeStrings;
    std::destroy_at(&string->text);
    unlink(string);
    append(freeNodes, string);
}

void raiseOutOfStringMemory() { raiseRuntimeError("Out of memory"); }

std::string takeString(RtString* string) {
    if (!string) return {};
    std::string text = std::move(string->text);
    releaseString(string);
    return text;
}

int activeStringCount() { return activeStrings; }

void clearStringPool() {
    while (usedNodes.next != &usedNodes) releaseString(static_cast<RtString*>(usedNodes.next));
    freeNodes.next = freeNodes.prev = &freeNodes;
    activeStrings = 0;
}
