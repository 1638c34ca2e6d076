// Libraries that only some commands need (pictures, movies, sounds and music, multiplayer sessions and
// their dialog) are opened by name the first time one of those commands needs them, not linked to the
// runtime: loading them and the many libraries they pull in would cost more than everything else a start
// does. Each library, or group of libraries, gives its functions through a table of pointers named and
// typed as the functions, filled when it is opened; a table is null when the library or one of its
// functions is missing, and the commands then fail as when a file cannot be read.
//
//     #define VORN_FREEIMAGE_FUNCTIONS(F) F(FreeImage_Load) F(FreeImage_Unload)
//     struct FreeImageFunctions { VORN_FREEIMAGE_FUNCTIONS(VORN_LIBRARY_FUNCTION) };
//     const FreeImageFunctions* freeImage() {
//         return openLibraries<FreeImageFunctions>({VORN_LIBRARIES_PICTURES}, [](OptionalLibraries& library,
//             FreeImageFunctions& table) { VORN_FREEIMAGE_FUNCTIONS(VORN_FIND_FUNCTION) });
//     }
#pragma once
#include <initializer_list>
#include <vector>

// The file names (sonames) of every library opened on first use, null at the end: a bundle of a program
// carries these beside the libraries its executable lists.
extern const char* const optionalLibraryFiles[];

// Some libraries opened together; functions are looked up in each of them in turn (and in what they need).
class OptionalLibraries {
public:
    explicit OptionalLibraries(std::initializer_list<const char*> fileNames);

    // Sets member to the named function; a missing one makes the set incomplete.
    template <class Function>
    void find(Function& member, const char* name) {
        member = reinterpret_cast<Function>(function(name));
        if (!member) complete_ = false;
    }
    // Every library opened and every function looked up found.
    bool complete() const { return complete_; }

private:
    void* function(const char* name) const;

    std::vector<void*> handles_;
    bool complete_ = true;
};

// A member of a function table: a pointer named and typed as the library function it holds.
#define VORN_LIBRARY_FUNCTION(name) decltype(&::name) name = nullptr;
// Inside a table's fill function: looks the function up for the member of its name (the name as the
// library's header finally spells it, where a header renames functions with a macro).
#define VORN_FIND_FUNCTION(name) library.find(table.name, VORN_FUNCTION_NAME_TEXT(name));
#define VORN_FUNCTION_NAME_TEXT(name) #name

// The table of Table's functions, filled from the libraries the first time it is asked for (by fill,
// given the libraries and the table); null when they could not all be found.
template <class Table>
const Table* openLibraries(std::initializer_list<const char*> fileNames, void (*fill)(OptionalLibraries&, Table&)) {
    static Table table;
    static const bool complete = [&] {
        OptionalLibraries library(fileNames);
        fill(library, table);
        return library.complete();
    }();
    return complete ? &table : nullptr;
}
