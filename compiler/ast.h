// The compiler's shared definitions: source files, tokens, types, the syntax tree and the program's
// declarations. Every phase (lexer, parser, checker, code generator) works on these.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "compiler/compiler.h"

namespace vorn {

// ---------------------------------------------------------------------------------------------------------
// Text kept elsewhere

// A piece of text the compiler does not own: a slice of a source file or of its lower-case copy, a string
// constant, or a string the program keeps (Program::keep). Tokens and nodes refer to their names and literals
// this way instead of copying them. It is made from a std::string only on purpose (explicitly), since a
// temporary string would leave it dangling; it converts to std::string where one is needed.
class TextRef : public std::string_view {
public:
    TextRef() = default;
    TextRef(const char* constant) : std::string_view(constant) {}
    explicit TextRef(std::string_view text) : std::string_view(text) {}
    TextRef(const std::string&) = delete;
    operator std::string() const { return std::string(data(), size()); }
};

inline std::string operator+(const std::string& a, TextRef b) { return std::string(a).append(b); }
inline std::string operator+(TextRef a, const std::string& b) { return std::string(a).append(b); }
inline std::string operator+(const char* a, TextRef b) { return std::string(a).append(b); }
inline std::string operator+(TextRef a, const char* b) { return std::string(a).append(b); }
inline std::string operator+(TextRef a, TextRef b) { return std::string(a).append(b); }
inline std::string operator+(TextRef a, char b) { return std::string(a) + b; }
inline std::string operator+(char a, TextRef b) { return std::string(1, a).append(b); }

// Declarations by lower-case name, looked up by a name in the tree without making a string of it.
template <typename T>
using NameMap = std::map<std::string, T, std::less<>>;

// ---------------------------------------------------------------------------------------------------------
// Source and errors

struct SourceFile {
    std::string path;
    std::string text;
    std::string lowered;  // text in lower case: names are compared in lower case, spelled as written
    std::vector<size_t> lineStarts;
    size_t textStart = 0;  // past a byte order mark, which is no part of the program

    std::string lineText(int line) const;
    // Where column 1 of a line is.
    size_t lineStart(int line) const { return line == 1 ? textStart : lineStarts[static_cast<size_t>(line) - 1]; }
    // The line of a place in the text, from 1.
    int lineAt(size_t offset) const;
};

// A character of a name after its first: letters, digits and '_'.
inline bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// How the source writes a slice of its lower-case copy; any other text is its own spelling.
inline TextRef spellingIn(const SourceFile* file, TextRef text) {
    if (!file) return text;
    uintptr_t at = reinterpret_cast<uintptr_t>(text.data()), start = reinterpret_cast<uintptr_t>(file->lowered.data());
    if (at < start || at + text.size() > start + file->lowered.size()) return text;
    return TextRef(std::string_view(file->text).substr(at - start, text.size()));
}

// A place in a source file, by its offset in the text; its line and column are worked out when asked for.
// Without a file, it is nowhere: line and column 0.
struct Location {
    const SourceFile* file = nullptr;
    uint32_t offset = 0;

    int line() const { return file ? file->lineAt(offset) : 0; }
    int column() const {
        if (!file) return 0;
        return static_cast<int>(offset - file->lineStart(line())) + 1;
    }
};

class Diagnostics {
public:
    void error(const Location& where, const std::string& message);
    void warning(const Location& where, const std::string& message);
    bool empty() const { return errors_.empty(); }
    std::vector<CompileError>& errors() { return errors_; }
    std::vector<CompileError>& warnings() { return warnings_; }
    // By file as first read, then by position.
    void sortInReadingOrder(const std::deque<SourceFile>& files);
    // Puts the errors of an earlier phase first, as if it had ended before this one began: under the cap on
    // errors, the same are kept either way.
    void putFirst(Diagnostics& earlier);

private:
    static CompileError diagnostic(const Location& where, const std::string& message, CompileError::Severity severity);

    std::vector<CompileError> errors_;
    std::vector<CompileError> warnings_;
};

// ---------------------------------------------------------------------------------------------------------
// Tokens

enum class Tok { Ident, Int, Float, String, Label, Keyword, Op, Newline, Colon, Eof };

// clang-format off
#define VORN_KEYWORDS(X) \
    X(If) X(Then) X(Else) X(ElseIf) X(EndIf) X(End) X(While) X(Wend) X(Repeat) X(Until) X(Forever) \
    X(For) X(To) X(Step) X(Next) X(Each) X(Exit) X(Goto) X(Gosub) X(Return) X(Function) X(Global) \
    X(Local) X(Dim) X(Const) X(Type) X(Field) X(Select) X(Case) X(Default) X(Data) X(Read) X(Restore) \
    X(Include) X(New) X(Delete) X(Insert) X(Before) X(After) X(First) X(Last) X(Handle) X(Object) \
    X(Null) X(True) X(False) X(Pi) X(And) X(Or) X(Xor) X(Not) X(Mod) X(Shl) X(Shr) X(Sar) X(Int) \
    X(Float) X(Str) X(Abs) X(Sgn)
// clang-format on

enum class Kw {
#define VORN_KEYWORD_ENUM(name) name,
    VORN_KEYWORDS(VORN_KEYWORD_ENUM)
#undef VORN_KEYWORD_ENUM
    None
};

struct Token {
    Tok kind = Tok::Eof;
    Kw keyword = Kw::None;
    char tag = 0;       // 0, '%', '#', '$', or '.' with typeName
    TextRef text;       // identifiers, keywords and labels in lower case; operator text; a string literal's bytes
    union {
        int32_t intValue = 0;
        float floatValue;
        uint32_t typeNameSize;  // after tag '.'
    };
    Location loc;

    // Identifiers, keywords and labels as written, for messages: the same slice of the source as text is of
    // its lower-case copy.
    TextRef spelling() const { return spellingIn(loc.file, text); }
    // The type name after '.', in lower case, and where it starts.
    TextRef typeName() const {
        if (tag != '.') return {};
        return TextRef(std::string_view(loc.file->lowered).substr(offset() + text.size() + 1, typeNameSize));
    }
    Location typeLoc() const { return Location{loc.file, loc.offset + static_cast<uint32_t>(text.size()) + 1}; }

private:
    size_t offset() const { return static_cast<size_t>(text.data() - loc.file->lowered.data()); }
};

// ---------------------------------------------------------------------------------------------------------
// Types

struct TypeDecl;

enum class Kind : uint8_t { Void, Int, Float, String, Object, Error };

struct Type {
    Kind kind = Kind::Int;
    TypeDecl* object = nullptr;  // for Object; null for the type of Null

    static Type of(Kind kind) { return Type{kind, nullptr}; }
    static Type objectOf(TypeDecl* decl) { return Type{Kind::Object, decl}; }
    bool is(Kind k) const { return kind == k; }
    bool isNumber() const { return kind == Kind::Int || kind == Kind::Float; }
};

std::string typeName(const Type& type);
// A type's tag as programs write it after a name: "#", "$", ".Player", or nothing for an int.
std::string typeTag(const Type& type);
bool sameType(const Type& a, const Type& b);

// ---------------------------------------------------------------------------------------------------------
// Declarations

struct Node;
template <typename T>
class FixedList;
using NodeList = FixedList<Node*>;
struct FunctionDecl;

struct VectorDesc {
    int count = 0;    // element slots
    Type element;
    int id = 0;       // for its symbol
};

struct Variable {
    enum Storage : uint8_t { Global, Local, Param };
    TextRef name;          // lower case: its declaring name node's, or "(hidden)"
    Type type;
    Storage storage = Local;
    bool hidden = false;   // made by the compiler (loop limits, Select values)
    int offset = 0;        // locals: below EBP; params: index
    VectorDesc* vector = nullptr;  // a vector variable holds the address of its block
    Location loc;
    uint32_t number = 0;   // its place in Program::variables, for tables kept per variable

    // As the source writes it, for messages.
    TextRef spelling() const { return spellingIn(loc.file, name); }
};

struct ArrayDecl {
    std::string name;
    std::string spelling;
    Type element;
    int dimensions = 0;
    Location loc;
};

struct FieldDecl {
    std::string name;
    std::string spelling;
    Type type;
    VectorDesc* vector = nullptr;
    Location loc;
};

struct TypeDecl {
    std::string name;
    std::string spelling;
    std::vector<FieldDecl> fields;
    Location loc;
    int id = 0;
    Node* definition = nullptr;
};

struct ConstDecl {
    std::string name;
    std::string spelling;
    char tag = 0;
    Node* expr = nullptr;
    Node* value = nullptr;  // a literal once evaluated
    int state = 0;          // 0 not evaluated, 1 being evaluated, 2 done
    Location loc;
};

struct LabelDecl {
    std::string name;
    std::string spelling;
    FunctionDecl* owner = nullptr;  // null: the main program
    int dataIndex = 0;              // data items before the label
    Location loc;
};

// A runtime command, from its registered signature.
struct Command {
    std::string name;     // lower case
    std::string spelling;
    std::string shown;    // as programs write it, for messages: "DrawImage image, x, y [, frame = 0]"
    std::string linkName;
    char result = 0;
    struct Param {
        char type;
        bool hasDefault;
        std::string defaultValue;
    };
    std::vector<Param> params;
};

struct FunctionDecl {
    std::string name;
    std::string spelling;
    Type result = Type::of(Kind::Int);
    std::vector<Variable*> params;
    std::vector<Node*> defaults;  // per parameter, null when none
    NodeList* body = nullptr;
    std::vector<Variable*> locals;  // params first, then locals in order of declaration
    // Its parameters and locals by lower-case name (kept in the variable), until its body is checked.
    std::map<std::string_view, Variable*, std::less<>> scope;
    bool isMain = false;
    Location loc;
};

// ---------------------------------------------------------------------------------------------------------
// Syntax tree

enum class NodeKind : uint8_t {
    // expressions
    IntLit, FloatLit, StrLit, NullLit,
    Name,        // a variable or constant
    NameArgs,    // name(args): an array element or a call, until checked
    ArrayElem, Call, VecElem, Field,
    Unary, Binary, Convert, Truth,
    NewObj, FirstObj, LastObj, AfterObj, BeforeObj, HandleOf, ObjectOf, AbsOf, SgnOf,
    ReadValue,
    // statements
    Assign, CallStmt, If, While, Repeat, For, ForEach, Exit, Goto, Gosub, Return, End, Select,
    Dim, Decl, Read, Restore, Label, Delete, DeleteEach, Insert, Data, Const, Function, TypeDef,
};

// The operators of Unary and Binary nodes.
enum class Operator : uint8_t {
    None,
    Add, Sub, Mul, Div, Mod, Pow,   // arithmetic; Add also joins strings
    Eq, Ne, Lt, Gt, Le, Ge,         // comparisons
    And, Or, Xor, Shl, Shr, Sar,    // bits, also the logic of truth values
    Not, Neg, BitNot,               // unary: "Not", "-", "~"
};

// Each binary operator as the lexer gives its text: lower case, comparisons in one spelling.
inline constexpr std::pair<Operator, std::string_view> binaryOperatorTexts[] = {
    {Operator::Add, "+"},   {Operator::Sub, "-"},   {Operator::Mul, "*"},   {Operator::Div, "/"},
    {Operator::Mod, "mod"}, {Operator::Pow, "^"},   {Operator::Eq, "="},    {Operator::Ne, "<>"},
    {Operator::Lt, "<"},    {Operator::Gt, ">"},    {Operator::Le, "<="},   {Operator::Ge, ">="},
    {Operator::And, "and"}, {Operator::Or, "or"},   {Operator::Xor, "xor"}, {Operator::Shl, "shl"},
    {Operator::Shr, "shr"}, {Operator::Sar, "sar"},
};

// The binary operator written as text; None for any other text.
inline Operator binaryOperator(std::string_view text) {
    for (const auto& [op, written] : binaryOperatorTexts)
        if (text == written) return op;
    return Operator::None;
}

// The operator as programs write it, lower case, for messages.
inline std::string_view operatorText(Operator op) {
    switch (op) {
    case Operator::Not: return "not";
    case Operator::Neg: return "-";
    case Operator::BitNot: return "~";
    default: break;
    }
    for (const auto& [binary, written] : binaryOperatorTexts)
        if (binary == op) return written;
    return "";
}

inline bool isComparison(Operator op) { return op >= Operator::Eq && op <= Operator::Ge; }

// Memory handed out in pieces and given back all at once when the pool goes: the syntax tree's nodes and
// lists, which live as long as the program. What is kept here is never destroyed one by one.
class MemoryPool {
public:
    MemoryPool() = default;
    MemoryPool(const MemoryPool&) = delete;
    MemoryPool& operator=(const MemoryPool&) = delete;
    ~MemoryPool() {
        for (char* block : blocks_) ::operator delete(block);
    }

    // Room for bytes, aligned for any object of the tree.
    void* allocate(size_t bytes) {
        bytes = (bytes + alignment - 1) / alignment * alignment;
        // A piece larger than a quarter block gets a block of its own, so that little room is left unused.
        if (bytes > blockSize / 4) return newBlock(bytes);
        if (bytes > blockSize - used_) {
            filling_ = newBlock(blockSize);
            used_ = 0;
        }
        void* piece = filling_ + used_;
        used_ += bytes;
        return piece;
    }

private:
    static constexpr size_t blockSize = 64 * 1024;
    static constexpr size_t alignment = alignof(void*);  // enough for every object kept here (checked where made)

    char* newBlock(size_t bytes) {
        blocks_.reserve(blocks_.size() + 1);  // first, so that a failure leaks nothing
        blocks_.push_back(static_cast<char*>(::operator new(bytes)));
        return blocks_.back();
    }

    std::vector<char*> blocks_;
    char* filling_ = nullptr;
    size_t used_ = blockSize;
};

// A list made once all its items are known, kept in a memory pool: one pointer in its node, null while empty
// as most lists are (expressions have no arguments, no body and no branches). Its items can be replaced but
// it does not grow. Its length is kept in front of the items. The list is a handle: copies share its items,
// so it is passed by value; only a list kept somewhere (not a temporary) can be given other items.
template <typename T>
class FixedList {
    static_assert(std::is_trivially_destructible_v<T>, "a pool does not destroy what it keeps");
    static_assert(alignof(T) <= alignof(void*), "a pool aligns for pointers");

public:
    FixedList() = default;
    FixedList(const FixedList&) = default;
    FixedList& operator=(const FixedList&) & = default;
    FixedList(MemoryPool& pool, const std::vector<T>& items) {
        if (items.empty()) return;
        block_ = static_cast<Header*>(pool.allocate(itemsAt + sizeof(T) * items.size()));
        block_->size = static_cast<uint32_t>(items.size());
        std::uninitialized_copy(items.begin(), items.end(), begin());
    }

    size_t size() const { return block_ ? block_->size : 0; }
    bool empty() const { return size() == 0; }
    T* begin() { return block_ ? items(block_) : nullptr; }
    T* end() { return begin() + size(); }
    const T* begin() const { return block_ ? items(block_) : nullptr; }
    const T* end() const { return begin() + size(); }
    T& operator[](size_t i) { return begin()[i]; }
    const T& operator[](size_t i) const { return begin()[i]; }
    T& front() { return begin()[0]; }
    T& back() { return begin()[size() - 1]; }

private:
    struct alignas(T) Header {
        uint32_t size;
    };
    static constexpr size_t itemsAt = (sizeof(Header) + alignof(T) - 1) / alignof(T) * alignof(T);

    static T* items(Header* block) { return reinterpret_cast<T*>(reinterpret_cast<char*>(block) + itemsAt); }
    static const T* items(const Header* block) {
        return reinterpret_cast<const T*>(reinterpret_cast<const char*>(block) + itemsAt);
    }

    Header* block_ = nullptr;
};

struct Branch {
    Node* cond = nullptr;
    NodeList body;
};

struct CaseClause {
    NodeList values;
    NodeList body;
    Location loc;
};

// The statement lists of a compound statement (If, While, Repeat, For, ForEach, Select, Function), kept
// beside its node: most nodes are expressions or simple statements and have none of them.
struct Compound {
    Compound() {}  // the lists start empty (the union's first member initialises it)

    NodeList body;
    NodeList elseBody;
    // An If has branches, a Select cases; they share their room, and Node::branches and Node::cases check the
    // kind before reading either.
    union {
        FixedList<Branch> branches = {};  // If
        FixedList<CaseClause> cases;      // Select
    };
};

struct Node {
    Node(NodeKind k, const Location& where)
        : kind(k), hasDefault(false), forever(false), isGlobal(false), callsCommand(false), loc(where) {}

    NodeKind kind;
    char tag = 0;
    // Flags of a few kinds, one bit each (a bit-field has no initialiser of its own before C++20).
    bool hasDefault : 1;      // Select
    bool forever : 1;         // Repeat ... Forever
    bool isGlobal : 1;        // Decl: Global or Local
    bool callsCommand : 1;    // Call, CallStmt: the callee is command, not func
    Operator op = Operator::None;  // Unary, Binary
    uint16_t height = 1;      // of an expression tree; the parser bounds it, so later phases may recurse
    // An expression's type once checked, in two pieces so that its kind fills the byte left beside the flags;
    // read and set it whole with type() and setType().
    Kind typeKind = Kind::Void;
    Location loc;
    // An expression of an object type has its type declaration, a compound statement (of no type) its lists:
    // they share their room, so the accessors below check the kind first.
    union {
        TypeDecl* typeObject = nullptr;
        Compound* compound;  // Program::compoundOf makes it
    };

    // names
    TextRef name;          // lower case; also a string literal's bytes

    // A number literal's value, or where a type name is written, which no literal has; they share their
    // room, so typeLoc and typeName check the kind.
    union {
        int32_t intValue = 0;  // IntLit
        float floatValue;      // FloatLit
        // Where a type name is written: after '.' in a name with tag '.', after New, First, Last, Object.,
        // Each and Delete Each. Goto, Gosub and Restore: where the label is written. An offset in the node's
        // file (a statement is all in one file); 0 for none, as nothing of the kind can start a file.
        uint32_t typeAt;
    };

    Node* lhs = nullptr;   // operands, targets, values
    Node* rhs = nullptr;
    NodeList args;         // arguments; For: the limit, then the Step; a Decl or Field item: a vector's size

    bool isCompound() const {
        switch (kind) {
        case NodeKind::If: case NodeKind::While: case NodeKind::Repeat: case NodeKind::For: case NodeKind::ForEach:
        case NodeKind::Select: case NodeKind::Function: return true;
        default: return false;
        }
    }
    // A compound statement's lists; empty for any other node.
    NodeList body() const { return isCompound() && compound ? compound->body : NodeList{}; }
    NodeList elseBody() const { return isCompound() && compound ? compound->elseBody : NodeList{}; }
    FixedList<Branch> branches() const { return kind == NodeKind::If && compound ? compound->branches : FixedList<Branch>{}; }
    FixedList<CaseClause> cases() const { return kind == NodeKind::Select && compound ? compound->cases : FixedList<CaseClause>{}; }

    Type type() const { return Type{typeKind, typeKind == Kind::Object ? typeObject : nullptr}; }
    void setType(const Type& type) {
        typeKind = type.kind;
        if (type.kind == Kind::Object) typeObject = type.object;
    }

    // A name as the source writes it, for messages.
    TextRef spelling() const { return spellingIn(loc.file, name); }
    Location typeLoc() const { return typeOffset() ? Location{loc.file, typeOffset()} : Location{}; }
    // The type name written at typeLoc, lower case; empty when there is none.
    TextRef typeName() const {
        if (!typeOffset()) return {};
        std::string_view text = std::string_view(loc.file->lowered).substr(typeOffset());
        size_t size = 0;
        while (size < text.size() && isNameChar(text[size])) ++size;
        return TextRef(text.substr(0, size));
    }

    // Resolved by the checker: what the name means. Each kind has at most one of these, so they share
    // their room; code that reads one checks the node's kind first. A call has either callee: set it with
    // callFunction or callCommand and read it with calledFunction or command.
    union {
        Variable* var = nullptr;  // Name
        ArrayDecl* array;         // ArrayElem; a Dim item
        FunctionDecl* func;       // Function
        const Command* command;   // Call, CallStmt calling a runtime command; End
        TypeDecl* typeDecl;       // NewObj, FirstObj, LastObj, ObjectOf, ForEach, DeleteEach
        LabelDecl* label;         // Goto, Gosub, Restore, Label
        VectorDesc* vector;       // VecElem: the vector indexed
        Variable* limit;          // For: the limit; Select: the value tested
        int fieldIndex;           // Field
    };

    void callFunction(FunctionDecl* function) {
        func = function;
        callsCommand = false;
    }
    void callCommand(const Command* runtimeCommand) {
        command = runtimeCommand;
        callsCommand = true;
    }
    // The program function a Call or CallStmt calls; null when it calls a runtime command.
    FunctionDecl* calledFunction() const { return callsCommand ? nullptr : func; }

private:
    uint32_t typeOffset() const { return kind == NodeKind::IntLit || kind == NodeKind::FloatLit ? 0 : typeAt; }
};

struct Program {
    MemoryPool pool;  // the syntax tree
    std::deque<std::string> kept;  // text made while compiling (folded string constants)
    std::deque<Variable> variables;
    std::deque<VectorDesc> vectors;
    std::deque<FunctionDecl> functions;  // the main program first
    NameMap<FunctionDecl*> functionsByName;
    std::deque<TypeDecl> types;
    NameMap<TypeDecl*> typesByName;
    std::deque<ArrayDecl> arrays;
    NameMap<ArrayDecl*> arraysByName;
    std::deque<ConstDecl> consts;
    NameMap<ConstDecl*> constsByName;
    std::deque<LabelDecl> labels;
    NameMap<LabelDecl*> labelsByName;
    NameMap<Variable*> globals;
    std::vector<Variable*> globalOrder;
    std::vector<Node*> data;          // literals, in program order
    NodeList topLevel;     // the main program's statements, with Function and Type nodes
    NameMap<Command> commands;
    std::string mainFile;

    // A new variable, numbered in the order made.
    Variable* newVariable() {
        variables.push_back(Variable{});
        variables.back().number = static_cast<uint32_t>(variables.size() - 1);
        return &variables.back();
    }
    Node* newNode(NodeKind kind, const Location& loc) {
        static_assert(std::is_trivially_destructible_v<Node>, "a pool does not destroy what it keeps");
        static_assert(alignof(Node) <= alignof(void*), "a pool aligns for pointers");
        return new (pool.allocate(sizeof(Node))) Node(kind, loc);
    }
    // A compound statement's lists, made on first use (only a compound statement has room for them).
    Compound& compoundOf(Node* statement) {
        static_assert(std::is_trivially_destructible_v<Compound>, "a pool does not destroy what it keeps");
        if (!statement->compound) statement->compound = new (pool.allocate(sizeof(Compound))) Compound();
        return *statement->compound;
    }
    template <typename T>
    FixedList<T> list(const std::vector<T>& items) {
        return FixedList<T>(pool, items);
    }
    TextRef keep(std::string text) {
        kept.push_back(std::move(text));
        return TextRef(std::string_view(kept.back()));
    }
};

// A program function as programs write a call of it, for messages: "clamp#(v# [, lo# = 0, hi# = 1])".
std::string signatureOf(const FunctionDecl& function);
// A literal as programs write it: 2, 2.5, "text", Null.
std::string literalText(const Node* literal);
// The one error of a program the compiler has no memory left for.
CompileError tooLargeToCompile(const std::string& path);

// Builds the command table from the registered names.
void loadCommands(Program& program, const std::vector<std::string>& registered);

// Every phase before code generation: tokens, syntax tree, names and types, and the warnings of a program
// without errors; the diagnostics end in reading order.
void analyzeProgram(const std::string& path, const std::string* text, const std::vector<std::string>& commands,
                    SourceReader reader, Program& program, std::deque<SourceFile>& files, Diagnostics& diagnostics);

// Phases.
class TokenStream;
void parseProgram(Program& program, TokenStream& tokens, Diagnostics& diagnostics);
void checkProgram(Program& program, Diagnostics& diagnostics);
// Warnings about a checked program without errors.
void warnProgram(Program& program, Diagnostics& diagnostics);
// The module image, and its line table into lines.
std::vector<uint8_t> generateImage(Program& program, const CompileOptions& options, std::vector<uint8_t>& lines);

// Constant folding: the literal an expression reduces to, or null. Used for Const, Data, defaults, Step
// and sizes, and to fold operators on literals everywhere.
Node* foldConstant(Program& program, Node* expr);

}  // namespace vorn
