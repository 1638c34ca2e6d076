// Tokens to a syntax tree. Each function parses one rule of the grammar written above it. Names are not
// resolved here: name(args) stays a NameArgs node until the checker knows whether it is an array or a call.
// Tokens are held by value: the stream keeps only those looked ahead at.
#include "compiler/lexer.h"

namespace vorn {

namespace {

// Deeper nesting than this is refused rather than risking the compiler's own stack. A level is a block, the
// body of a one-line If, a bracket (grouping, arguments, an index) or a prefix operator: each counts once.
constexpr int maxNesting = 200;
// Operator chains build trees without nesting in the source ("1 + 2 + 3 ..."); their height is bounded too.
constexpr int maxHeight = 1000;

// Thrown by fail after the error is recorded; statementLine and typeDefinition catch it and
// recover at the granularity of a line.
struct ParseError {};

// Recursive descent over a token stream. depth_ counts open nesting levels through Depth guards,
// open_ holds the terminators of every block being parsed, and resync_ tells the catching
// statementLine whether to keep the current token or skip the rest of the line.
class Parser {
public:
    Parser(Program& program, TokenStream& tokens, Diagnostics& diagnostics)
        : program_(program), tokens_(tokens), diagnostics_(diagnostics) {}

    // program = { statement (NEWLINE | ":") }
    void run() {
        std::vector<Node*> statements;
        while (!at(Tok::Eof)) {
            // At top level a terminator has no block to close, so it is reported and its line is
            // skipped before any statement is tried.
            if (skipSeparators()) continue;
            if (rejectStrayTerminator()) continue;
            // Only this call passes true, so Function and Type definitions are accepted only at
            // top level.
            statementLine(statements, true);
        }
        program_.topLevel = program_.list(statements);
    }

private:
    // ---- token access

    const Token& tok(size_t ahead = 0) const { return tokens_.peek(ahead); }
    bool at(Tok kind) const { return tok().kind == kind; }
    // The lookahead lets the two-word forms such as "End If" be recognised before anything is
    // consumed.
    bool atKw(Kw keyword, size_t ahead = 0) const {
        return tok(ahead).kind == Tok::Keyword && tok(ahead).keyword == keyword;
    }
    bool atOp(const char* op) const { return tok().kind == Tok::Op && tok().text == op; }
    bool atStatementEnd() const { return at(Tok::Newline) || at(Tok::Colon) || at(Tok::Eof); }
    // Returns a copy; callers bind it to a const reference, which keeps the temporary alive for
    // the whole scope even after the stream moves on.
    Token next() { return tokens_.next(); }

    // Marked noreturn so parsing functions such as primary can end in a call to fail without a
    // return value.
    [[noreturn]] void fail(const Location& where, const std::string& message) {
        diagnostics_.error(where, message);
        throw ParseError{};
    }

    // Both number kinds read as "number", and a label is shown with its leading dot.
    static std::string describe(const Token& t) {
        switch (t.kind) {
        case Tok::Newline: return "end of line";
        case Tok::Eof: return "end of file";
        case Tok::Colon: return "':'";
        case Tok::String: return "string \"" + t.text + "\"";
        case Tok::Int:
        case Tok::Float: return "number";
        case Tok::Label: return "label '." + t.spelling() + "'";
        case Tok::Op: return "'" + t.text + "'";
        default: return "'" + t.spelling() + "'";
        }
    }

    void expectOp(const char* op) {
        // Example: expectOp(")") at the end of a line reports "expected ')' but found end of
        // line".
        if (!atOp(op)) fail(tok().loc, std::string("expected '") + op + "' but found " + describe(tok()));
        next();
    }
    void expectKw(Kw keyword, const char* text) {
        if (!atKw(keyword)) fail(tok().loc, std::string("expected '") + text + "' but found " + describe(tok()));
        next();
    }
    Token expectIdent(const char* what) {
        if (!at(Tok::Ident)) fail(tok().loc, std::string("expected ") + what + " but found " + describe(tok()));
        return next();
    }

    // Returns whether anything was skipped, so loops can continue and look at the next token
    // afresh.
    bool skipSeparators() {
        bool skipped = false;
        while (at(Tok::Newline) || at(Tok::Colon)) next(), skipped = true;
        return skipped;
    }

    // The newline itself is left for the caller, so the statement still ends at a separator.
    void skipLine() {
        while (!at(Tok::Newline) && !at(Tok::Eof)) next();
    }

    Node* node(NodeKind kind, const Location& loc) { return program_.newNode(kind, loc); }

    // Counts one nesting level for its lifetime. The counter is decremented before fail because a
    // constructor that throws never runs its destructor.
    struct Depth {
        Parser& p;
        Depth(Parser& parser, const Location& loc) : p(parser) {
            if (++p.depth_ > maxNesting) {
                --p.depth_;
                p.fail(loc, "too deeply nested");
            }
        }
        ~Depth() { --p.depth_; }
    };

    // ---- statements

    // One statement, then its separator; an error skips the rest of the line.
    void statementLine(std::vector<Node*>& out, bool topLevel) {
        // Any ParseError from the statement or its separator check lands here. Normally the rest
        // of the line is skipped. After failUnclosed the current token is a definition, an
        // enclosing terminator or the end of the file, so it is kept for the caller, and the flag
        // is cleared.
        try {
            statement(out, topLevel);
            if (!atStatementEnd()) fail(tok().loc, "unexpected " + describe(tok()) + " after the statement");
        } catch (ParseError&) {
            if (!resync_) skipLine();
            resync_ = false;
        }
    }

    // An unclosed block ends at a definition or the end of the file; parsing resumes right there.
    [[noreturn]] void failUnclosed(const Location& where, const std::string& message) {
        resync_ = true;
        fail(where, message);
    }

    // The keyword that ends a block, when the current token is one: its text, or empty.
    std::string terminatorAt() const {
        // A plain End not followed by If, Function, Type or Select gives empty, so it parses as
        // the End statement. "EndIf" and "End If" both give "endif".
        if (tok().kind != Tok::Keyword) return {};
        switch (tok().keyword) {
        case Kw::Wend: return "wend";
        case Kw::Next: return "next";
        case Kw::Until: return "until";
        case Kw::Forever: return "forever";
        case Kw::EndIf: return "endif";
        case Kw::Else: return "else";
        case Kw::ElseIf: return "elseif";
        case Kw::Case: return "case";
        case Kw::Default: return "default";
        case Kw::End:
            if (atKw(Kw::If, 1)) return "endif";
            if (atKw(Kw::Function, 1)) return "endfunction";
            if (atKw(Kw::Type, 1)) return "endtype";
            if (atKw(Kw::Select, 1)) return "endselect";
            return {};
        default: return {};
        }
    }

    bool rejectStrayTerminator() {
        std::string term = terminatorAt();
        if (term.empty()) return false;
        // Holds an entry for every text terminatorAt can return, so at() finds each one.
        static const std::map<std::string, std::string> owners = {
            {"wend", "'Wend' without 'While'"},         {"next", "'Next' without 'For'"},
            {"until", "'Until' without 'Repeat'"},      {"forever", "'Forever' without 'Repeat'"},
            {"endif", "'EndIf' without 'If'"},          {"else", "'Else' without 'If'"},
            {"elseif", "'ElseIf' without 'If'"},        {"case", "'Case' without 'Select'"},
            {"default", "'Default' without 'Select'"},  {"endfunction", "'End Function' without 'Function'"},
            {"endtype", "'End Type' without 'Type'"},   {"endselect", "'End Select' without 'Select'"},
        };
        diagnostics_.error(tok().loc, owners.at(term));
        skipLine();
        return true;
    }

    // block = { statement } up to one of the terminators; the terminator itself is not consumed.
    NodeList block(std::initializer_list<const char*> terminators, const Token& opener,
                             const char* missing) {
        std::vector<Node*> body;
        // The whole block counts as one nesting level, however many statements it holds.
        Depth depth(*this, opener.loc);
        // Registering this block's terminators lets a nested block tell when a terminator belongs
        // to an enclosing one.
        OpenBlock open(*this, terminators);
        while (true) {
            if (skipSeparators()) continue;
            if (at(Tok::Eof)) failUnclosed(opener.loc, missing);
            std::string term = terminatorAt();
            if (!term.empty()) {
                // A match returns without consuming the terminator; the caller consumes it, since
                // "End Function" and the like take two tokens.
                for (const char* t : terminators)
                    if (term == t) return program_.list(body);
                // The end of an enclosing block: this one was never closed.
                if (closesEnclosing(term)) failUnclosed(opener.loc, missing);
                if (!rejectStrayTerminator()) skipLine();
                continue;
            }
            // Definitions are only legal at top level, so the block is reported unclosed and the
            // definition is parsed again at top level.
            if (atKw(Kw::Function) || atKw(Kw::Type)) {
                // A definition inside a block most often means the block was never closed.
                failUnclosed(opener.loc, missing);
            }
            statementLine(body, false);
        }
    }

    // The terminators of the blocks being parsed, innermost last.
    struct OpenBlock {
        Parser& p;
        OpenBlock(Parser& parser, std::initializer_list<const char*> terminators) : p(parser) {
            p.open_.push_back(std::vector<std::string>(terminators.begin(), terminators.end()));
        }
        ~OpenBlock() { p.open_.pop_back(); }
    };

    bool closesEnclosing(const std::string& term) const {
        // The last entry is the block now being parsed, so only the enclosing entries are
        // searched.
        for (size_t i = 0; i + 1 < open_.size(); ++i)
            for (const std::string& t : open_[i])
                if (t == term) return true;
        return false;
    }

    // Consumes End, then requires the keyword that pairs with it.
    void endPair(Kw second, const char* text) {
        next();  // End
        expectKw(second, text);
    }

    void statement(std::vector<Node*>& out, bool topLevel) {
        // Copied because the stream's peeked token changes once next() advances.
        const Token t = tok();
        if (t.kind == Tok::Label) {
            Node* n = node(NodeKind::Label, t.loc);
            n->name = t.text;
            next();
            out.push_back(n);
            return;
        }
        if (t.kind == Tok::Ident) {
            out.push_back(nameStatement());
            return;
        }
        if (t.kind != Tok::Keyword) fail(t.loc, "expected a statement but found " + describe(t));
        switch (t.keyword) {
        case Kw::If: out.push_back(ifStatement()); return;
        case Kw::While: out.push_back(whileStatement()); return;
        case Kw::Repeat: out.push_back(repeatStatement()); return;
        case Kw::For: out.push_back(forStatement()); return;
        case Kw::Select: out.push_back(selectStatement()); return;
        case Kw::Exit: next(); out.push_back(node(NodeKind::Exit, t.loc)); return;
        case Kw::Goto:
        case Kw::Gosub: {
            Node* n = node(t.keyword == Kw::Goto ? NodeKind::Goto : NodeKind::Gosub, t.loc);
            next();
            // The target may be written as a label token or as a bare name. typeAt holds the
            // offset of that token.
            const Token& label = at(Tok::Label) ? next() : expectIdent("a label name");
            n->name = label.text;
            n->typeAt = label.loc.offset;
            out.push_back(n);
            return;
        }
        case Kw::Return: {
            Node* n = node(NodeKind::Return, t.loc);
            next();
            // The value is optional and ends at Else, so "If x Then Return Else y" parses as a
            // one-line If.
            if (!atStatementEnd() && !atKw(Kw::Else)) n->lhs = expression();
            out.push_back(n);
            return;
        }
        // Reached only for a bare End: the two-word terminators are caught by run, block or
        // singleLineBody before a statement is tried.
        case Kw::End:
            next();
            out.push_back(node(NodeKind::End, t.loc));
            return;
        case Kw::Function:
            // Nested blocks pass topLevel as false, so a definition inside one is refused here.
            if (!topLevel) fail(t.loc, "a Function must be defined outside other blocks");
            out.push_back(functionDefinition());
            return;
        case Kw::Type:
            if (!topLevel) fail(t.loc, "a Type must be defined outside other blocks");
            out.push_back(typeDefinition());
            return;
        case Kw::Global:
        case Kw::Local: out.push_back(declaration()); return;
        case Kw::Dim: out.push_back(dimStatement()); return;
        // One Const node is pushed per name, straight into the caller's list.
        case Kw::Const: constStatement(out); return;
        case Kw::Data: {
            Node* n = node(NodeKind::Data, t.loc);
            next();
            n->args = expressionList();
            out.push_back(n);
            return;
        }
        case Kw::Read: {
            Node* n = node(NodeKind::Read, t.loc);
            next();
            std::vector<Node*> targets;
            // Targets are parsed as postfix rather than full expressions, so names, elements and
            // fields are accepted but operators are not.
            do targets.push_back(postfix()); while (acceptComma());
            n->args = program_.list(targets);
            out.push_back(n);
            return;
        }
        case Kw::Restore: {
            Node* n = node(NodeKind::Restore, t.loc);
            next();
            // The data position is optional; without it name stays empty.
            if (at(Tok::Ident) || at(Tok::Label)) {
                n->name = tok().text;
                n->typeAt = tok().loc.offset;
                next();
            }
            out.push_back(n);
            return;
        }
        case Kw::Delete: {
            next();
            // "Delete Each T" names a type; any other Delete takes an expression.
            if (atKw(Kw::Each)) {
                Node* n = node(NodeKind::DeleteEach, t.loc);
                next();
                typeNameInto(n);
                out.push_back(n);
                return;
            }
            Node* n = node(NodeKind::Delete, t.loc);
            n->lhs = expression();
            out.push_back(n);
            return;
        }
        case Kw::Insert: {
            Node* n = node(NodeKind::Insert, t.loc);
            next();
            n->lhs = expression();
            // The position word is kept in name as "before" or "after".
            if (atKw(Kw::Before)) n->name = "before";
            else if (atKw(Kw::After)) n->name = "after";
            else fail(tok().loc, "expected 'Before' or 'After' but found " + describe(tok()));
            next();
            n->rhs = expression();
            out.push_back(n);
            return;
        }
        default: fail(t.loc, "expected a statement but found " + describe(t));
        }
    }

    bool acceptComma() {
        if (!atOp(",")) return false;
        next();
        return true;
    }

    // typeAt holds the offset of the type name's token.
    void typeNameInto(Node* n) { n->typeAt = expectIdent("a type name").loc.offset; }

    // Skips a bracketed group starting i tokens ahead; returns how far ahead the token after its closing
    // bracket is.
    size_t skipGroup(size_t i) const {
        // Counts brackets of either shape and stops once the count returns to zero, or at the end
        // of the line or file if it never does. Example: "( a [ 1 ] )" starting at 0 returns 6,
        // the token after ")".
        int depth = 0;
        for (;; ++i) {
            const Token& t = tok(i);
            if (t.kind == Tok::Newline || t.kind == Tok::Eof) return i;
            if (t.kind == Tok::Op && (t.text == "(" || t.text == "[")) ++depth;
            if (t.kind == Tok::Op && (t.text == ")" || t.text == "]") && --depth == 0) return i + 1;
        }
    }

    // name_statement = target "=" expr | name [ "(" args ")" | args ]
    Node* nameStatement() {
        // Scans past index brackets and "\field" pairs to find out whether "=" follows the target.
        // Example: "a\b[2] = 5" moves i from 1 past "\b" to 3, past "[2]" to 6, and finds "=", so
        // the line is an assignment.
        size_t i = 1;
        while (true) {
            const Token& t = tok(i);
            if (t.kind == Tok::Op && (t.text == "(" || t.text == "[")) i = skipGroup(i);
            else if (t.kind == Tok::Op && t.text == "\\") i += 2;
            else break;
        }
        if (tok(i).kind == Tok::Op && tok(i).text == "=") {
            Node* n = node(NodeKind::Assign, tok().loc);
            n->lhs = postfix();
            expectOp("=");
            n->rhs = expression();
            return n;
        }
        const Token& name = next();
        Node* n = node(NodeKind::CallStmt, name.loc);
        setName(n, name);
        // A call with no arguments at all.
        if (atStatementEnd() || atKw(Kw::Else)) return n;
        const Token& close = tok(skipGroup(0));
        // Brackets are read as the call's own parentheses only when the group ends the statement.
        // In "f (a)+1, b" the group closes before "+", so the whole rest of the line is the
        // argument list and "(a)+1" is its first argument.
        bool parenthesised = atOp("(") && (close.kind == Tok::Newline || close.kind == Tok::Colon ||
                                           close.kind == Tok::Eof ||
                                           (close.kind == Tok::Keyword && close.keyword == Kw::Else));
        if (parenthesised) {
            next();
            if (!atOp(")")) n->args = expressionList();
            expectOp(")");
        } else {
            n->args = expressionList();
        }
        return n;
    }

    static void setName(Node* n, const Token& t) {
        n->name = t.text;
        n->tag = t.tag;
        // A '.' tag also records where the token's type location starts.
        if (t.tag == '.') n->typeAt = t.typeLoc().offset;
    }

    // if = "If" expr ["Then"] (NEWLINE block {elseif} [else] endif | simple {":" simple} ["Else" simple...])
    Node* ifStatement() {
        const Token& opener = next();
        Node* n = node(NodeKind::If, opener.loc);
        std::vector<Branch> branches(1);
        branches[0].cond = expression();
        if (atKw(Kw::Then)) next();
        // A newline or end of file after the condition selects the block form; anything else is
        // the one-line form.
        if (at(Tok::Newline) || at(Tok::Eof)) {
            branches[0].body = block({"elseif", "else", "endif"}, opener, "'If' without 'EndIf'");
            while (true) {
                // Both "ElseIf" and the two-word "Else If" open another branch, each with its own
                // optional Then.
                if (atKw(Kw::ElseIf) || (atKw(Kw::Else) && atKw(Kw::If, 1))) {
                    if (atKw(Kw::Else)) next();
                    next();
                    Branch branch;
                    branch.cond = expression();
                    if (atKw(Kw::Then)) next();
                    branch.body = block({"elseif", "else", "endif"}, opener, "'If' without 'EndIf'");
                    branches.push_back(branch);
                } else if (atKw(Kw::Else)) {
                    next();
                    // After the Else block the loop runs once more, finds the endif terminator and
                    // ends the statement.
                    program_.compoundOf(n).elseBody = block({"endif"}, opener, "'If' without 'EndIf'");
                } else {
                    // "End If" takes two tokens and "EndIf" one, so End is consumed first when
                    // present.
                    if (atKw(Kw::End)) next();
                    next();
                    program_.compoundOf(n).branches = program_.list(branches);
                    return n;
                }
            }
        }
        // In the one-line form the body runs to the end of the line or to an Else.
        branches[0].body = singleLineBody(opener);
        program_.compoundOf(n).branches = program_.list(branches);
        if (atKw(Kw::Else)) {
            next();
            program_.compoundOf(n).elseBody = singleLineBody(opener);
        }
        return n;
    }

    // Colons separate statements here. Because the body stops at Else, in "If a Then If b Then x
    // Else y" the Else belongs to the inner If. Errors propagate to the enclosing statementLine,
    // which skips the rest of the line.
    NodeList singleLineBody(const Token& opener) {
        Depth depth(*this, opener.loc);
        std::vector<Node*> body;
        while (true) {
            while (at(Tok::Colon)) next();
            if (at(Tok::Newline) || at(Tok::Eof) || atKw(Kw::Else)) return program_.list(body);
            // Block terminators cannot appear in a one-line body.
            if (!terminatorAt().empty()) fail(tok().loc, "unexpected " + describe(tok()) + " in a one-line If");
            statement(body, false);
            if (!atStatementEnd() && !atKw(Kw::Else))
                fail(tok().loc, "unexpected " + describe(tok()) + " after the statement");
        }
    }

    // while = "While" expr block "Wend"
    Node* whileStatement() {
        const Token& opener = next();
        Node* n = node(NodeKind::While, opener.loc);
        n->lhs = expression();
        program_.compoundOf(n).body = block({"wend"}, opener, "'While' without 'Wend'");
        // Consumes the Wend that block left in place.
        next();
        return n;
    }

    // repeat = "Repeat" block ("Until" expr | "Forever")
    Node* repeatStatement() {
        const Token& opener = next();
        Node* n = node(NodeKind::Repeat, opener.loc);
        program_.compoundOf(n).body = block({"until", "forever"}, opener, "'Repeat' without 'Until' or 'Forever'");
        // block returns at either Until or Forever; the one found decides whether a condition
        // follows.
        if (atKw(Kw::Forever)) {
            next();
            n->forever = true;
        } else {
            next();
            n->lhs = expression();
        }
        return n;
    }

    // for = "For" name "=" (expr "To" expr ["Step" expr] | "Each" type) block "Next" [name]
    Node* forStatement() {
        const Token& opener = next();
        const Token& var = expectIdent("a loop variable");
        Node* target = node(NodeKind::Name, var.loc);
        setName(target, var);
        expectOp("=");
        Node* n;
        if (atKw(Kw::Each)) {
            // Each loop keeps the type name's offset in typeAt; counted loops keep the start in
            // rhs and the limit, then an optional step, in args.
            n = node(NodeKind::ForEach, opener.loc);
            next();
            typeNameInto(n);
        } else {
            n = node(NodeKind::For, opener.loc);
            n->rhs = expression();
            expectKw(Kw::To, "To");
            std::vector<Node*> limitAndStep{expression()};
            if (atKw(Kw::Step)) {
                next();
                limitAndStep.push_back(expression());
            }
            n->args = program_.list(limitAndStep);
        }
        n->lhs = target;
        program_.compoundOf(n).body = block({"next"}, opener, "'For' without 'Next'");
        next();
        // The name after Next is optional. A mismatch is reported without throwing, so parsing
        // goes on.
        if (at(Tok::Ident)) {
            if (tok().text != var.text) diagnostics_.error(tok().loc, "'Next " + tok().spelling() +
                                                                          "' does not match 'For " +
                                                                          var.spelling() + "'");
            next();
        }
        return n;
    }

    // select = "Select" expr { "Case" exprs block | "Default" block } "End" "Select"
    Node* selectStatement() {
        const Token& opener = next();
        Node* n = node(NodeKind::Select, opener.loc);
        n->lhs = expression();
        // Separators between the selector and the first clause are skipped here; later ones are
        // skipped by the clause blocks.
        skipSeparators();
        std::vector<CaseClause> cases;
        while (true) {
            if (at(Tok::Eof)) failUnclosed(opener.loc, "'Select' without 'End Select'");
            std::string term = terminatorAt();
            // "End Select" closes the statement; clauses are stored in source order.
            if (term == "endselect") {
                endPair(Kw::Select, "Select");
                program_.compoundOf(n).cases = program_.list(cases);
                return n;
            }
            if (term == "case") {
                CaseClause clause;
                clause.loc = tok().loc;
                next();
                clause.values = expressionList();
                clause.body = block({"case", "default", "endselect"}, opener, "'Select' without 'End Select'");
                cases.push_back(clause);
            } else if (term == "default") {
                // A second Default is reported but still parsed, and its body is stored as
                // elseBody.
                if (n->hasDefault) diagnostics_.error(tok().loc, "a second 'Default' in one 'Select'");
                next();
                n->hasDefault = true;
                program_.compoundOf(n).elseBody = block({"case", "default", "endselect"}, opener, "'Select' without 'End Select'");
            } else {
                fail(tok().loc, "expected 'Case', 'Default' or 'End Select' but found " + describe(tok()));
            }
        }
    }

    // function = "Function" name ["(" [param {"," param}] ")"] block "End" "Function"
    // param = name ["=" expr]
    Node* functionDefinition() {
        const Token& opener = next();
        const Token& name = expectIdent("a function name");
        // The node takes the name's location, not the keyword's.
        Node* n = node(NodeKind::Function, name.loc);
        setName(n, name);
        if (atOp("(")) {
            next();
            if (!atOp(")")) {
                std::vector<Node*> params;
                do {
                    const Token& param = expectIdent("a parameter name");
                    Node* p = node(NodeKind::Name, param.loc);
                    setName(p, param);
                    // A parameter may carry a default value, kept in rhs.
                    if (atOp("=")) {
                        next();
                        p->rhs = expression();
                    }
                    params.push_back(p);
                } while (acceptComma());
                n->args = program_.list(params);
            }
            expectOp(")");
        }
        program_.compoundOf(n).body = block({"endfunction"}, opener, "'Function' without 'End Function'");
        endPair(Kw::Function, "Function");
        return n;
    }

    // type = "Type" name { "Field" field {"," field} } "End" "Type";  field = name ["[" expr "]"]
    Node* typeDefinition() {
        const Token& opener = next();
        const Token& name = expectIdent("a type name");
        Node* n = node(NodeKind::TypeDef, name.loc);
        setName(n, name);
        std::vector<Node*> fields;
        // Fields are parsed in this loop rather than through block, so only "End Type" ends it and
        // any other line must start with Field.
        while (true) {
            if (skipSeparators()) continue;
            if (at(Tok::Eof)) failUnclosed(opener.loc, "'Type' without 'End Type'");
            if (terminatorAt() == "endtype") {
                endPair(Kw::Type, "Type");
                n->args = program_.list(fields);
                return n;
            }
            try {
                if (!atKw(Kw::Field)) fail(tok().loc, "expected 'Field' or 'End Type' but found " + describe(tok()));
                next();
                do fields.push_back(declItem(false)); while (acceptComma());
                if (!atStatementEnd()) fail(tok().loc, "unexpected " + describe(tok()) + " after the fields");
            } catch (ParseError&) {
                skipLine();
            }
        }
    }

    // Field names follow "\\" or "Field", so they may be words that are keywords elsewhere ("Next").
    Token expectFieldName() {
        // Any keyword is accepted as a field name.
        if (at(Tok::Keyword)) return next();
        return expectIdent("a field name");
    }

    // decl_item = name ["[" expr "]"] ["=" expr]
    Node* declItem(bool withValue) {
        // Fields accept keyword names but take no initializer. An optional "[size]" is kept as the
        // single entry of args, and an initializer in rhs.
        const Token& name = withValue ? expectIdent("a name") : expectFieldName();
        Node* item = node(NodeKind::Name, name.loc);
        setName(item, name);
        if (atOp("[")) {
            next();
            item->args = program_.list(std::vector<Node*>{expression()});
            expectOp("]");
        }
        if (withValue && atOp("=")) {
            next();
            item->rhs = expression();
        }
        return item;
    }

    // decl = ("Global" | "Local") decl_item {"," decl_item}
    Node* declaration() {
        const Token& t = next();
        Node* n = node(NodeKind::Decl, t.loc);
        // Global and Local share one node kind, told apart by this flag.
        n->isGlobal = t.keyword == Kw::Global;
        std::vector<Node*> items;
        do items.push_back(declItem(true)); while (acceptComma());
        n->args = program_.list(items);
        return n;
    }

    // dim = "Dim" name "(" exprs ")" {"," name "(" exprs ")"}
    Node* dimStatement() {
        const Token& t = next();
        Node* n = node(NodeKind::Dim, t.loc);
        std::vector<Node*> items;
        do {
            const Token& name = expectIdent("an array name");
            // Each array is a NameArgs node with its dimension expressions as args.
            Node* item = node(NodeKind::NameArgs, name.loc);
            setName(item, name);
            expectOp("(");
            item->args = expressionList();
            expectOp(")");
            items.push_back(item);
        } while (acceptComma());
        n->args = program_.list(items);
        return n;
    }

    // const = "Const" name "=" expr {"," name "=" expr}
    void constStatement(std::vector<Node*>& out) {
        next();
        do {
            const Token& name = expectIdent("a constant name");
            Node* n = node(NodeKind::Const, name.loc);
            setName(n, name);
            expectOp("=");
            n->rhs = expression();
            out.push_back(n);
        } while (acceptComma());
    }

    // ---- expressions

    NodeList expressionList() {
        std::vector<Node*> list;
        // At least one expression is required; the list then continues while commas follow.
        do list.push_back(expression()); while (acceptComma());
        return program_.list(list);
    }

    // Records the height of a new expression node from its operands. Leaves are 1 high, so a chain of
    // maxHeight operators stands maxHeight + 1 high.
    Node* bounded(Node* n) {
        // Starts from the node's own height and takes one more than its highest child. Example: "1
        // + 2 + 3" makes the first "+" 2 high and the second 3 high. The check stops at maxHeight
        // + 1, which also keeps the value within uint16_t.
        int height = n->height;
        for (const Node* child : {n->lhs, n->rhs})
            if (child) height = std::max(height, child->height + 1);
        for (const Node* child : n->args) height = std::max(height, child->height + 1);
        if (height > maxHeight + 1) fail(n->loc, "this expression is too long");
        n->height = static_cast<uint16_t>(height);
        return n;
    }

    Node* binary(const Token& op, Node* lhs, Node* rhs) {
        Node* n = node(NodeKind::Binary, op.loc);
        n->op = binaryOperator(op.text);
        n->lhs = lhs;
        n->rhs = rhs;
        return bounded(n);
    }

    // expr = not_expr
    Node* expression() { return notExpr(); }

    // not_expr = "Not" not_expr | logic
    Node* notExpr() {
        // Each Not counts a nesting level, because the rule recurses once per Not.
        if (atKw(Kw::Not)) {
            const Token& op = next();
            Depth depth(*this, op.loc);
            Node* n = node(NodeKind::Unary, op.loc);
            n->op = Operator::Not;
            n->lhs = notExpr();
            return bounded(n);
        }
        return logic();
    }

    // logic = compare {("And" | "Or" | "Xor") (compare | "Not" not_expr)}
    Node* logic() {
        Node* lhs = compare();
        // And, Or and Xor share one level and group from the left: "a Or b And c" is (a Or b) And
        // c.
        while (atKw(Kw::And) || atKw(Kw::Or) || atKw(Kw::Xor)) {
            const Token& op = next();
            // A Not after the operator takes a whole comparison, so "a And Not b = c" is a And
            // (Not (b = c)).
            Node* rhs = atKw(Kw::Not) ? notExpr() : compare();
            lhs = binary(op, lhs, rhs);
        }
        return lhs;
    }

    bool atCompare() const {
        if (tok().kind != Tok::Op) return false;
        std::string_view t = tok().text;
        return t == "=" || t == "<>" || t == "<" || t == ">" || t == "<=" || t == ">=";
    }

    // compare = add {("=" | "<>" | "<" | ">" | "<=" | ">=") add}
    Node* compare() {
        // Comparisons are looser than "+" and "-", which are looser than the shifts; "1 + 2 Shl 3"
        // is 1 + (2 Shl 3).
        Node* lhs = additive();
        while (atCompare()) {
            const Token& op = next();
            lhs = binary(op, lhs, additive());
        }
        return lhs;
    }

    // add = shift {("+" | "-") shift}
    Node* additive() {
        Node* lhs = shift();
        while (atOp("+") || atOp("-")) {
            const Token& op = next();
            lhs = binary(op, lhs, shift());
        }
        return lhs;
    }

    // shift = mul {("Shl" | "Shr" | "Sar") mul}
    Node* shift() {
        Node* lhs = multiplicative();
        while (atKw(Kw::Shl) || atKw(Kw::Shr) || atKw(Kw::Sar)) {
            const Token& op = next();
            lhs = binary(op, lhs, multiplicative());
        }
        return lhs;
    }

    // mul = power {("*" | "/" | "Mod") power}
    Node* multiplicative() {
        Node* lhs = power();
        while (atOp("*") || atOp("/") || atKw(Kw::Mod)) {
            const Token& op = next();
            lhs = binary(op, lhs, power());
        }
        return lhs;
    }

    // power = unary ["^" power]
    Node* power() {
        Node* lhs = unary();
        // Recursion makes "^" group from the right: "2^3^2" is 2^(3^2). Its left side comes from
        // unary, so "-2^2" is (-2)^2.
        if (atOp("^")) {
            const Token& op = next();
            Depth depth(*this, op.loc);
            return binary(op, lhs, power());
        }
        return lhs;
    }

    // unary = ("-" | "+" | "~") unary | postfix
    Node* unary() {
        if (atOp("-") || atOp("+") || atOp("~")) {
            const Token& op = next();
            Depth depth(*this, op.loc);
            Node* operand = unary();
            // A unary plus builds no node and returns its operand unchanged.
            if (op.text == "+") return operand;
            Node* n = node(NodeKind::Unary, op.loc);
            n->op = op.text == "-" ? Operator::Neg : Operator::BitNot;
            n->lhs = operand;
            return bounded(n);
        }
        return postfix();
    }

    // postfix = primary {"[" expr "]" | "\" name}
    Node* postfix() {
        Node* n = primary();
        while (true) {
            // Indexes and field accesses chain left to right, each wrapping the node built so far.
            if (atOp("[")) {
                const Token& open = next();
                Depth depth(*this, open.loc);
                Node* e = node(NodeKind::VecElem, open.loc);
                e->lhs = n;
                e->rhs = expression();
                expectOp("]");
                n = bounded(e);
            } else if (atOp("\\")) {
                const Token& slash = next();
                const Token& field = expectFieldName();
                Node* f = node(NodeKind::Field, slash.loc);
                setName(f, field);
                f->lhs = n;
                n = bounded(f);
            } else {
                return n;
            }
        }
    }

    Node* builtin(NodeKind kind, const Token& t) {
        Node* n = node(kind, t.loc);
        // Written as a call, the operand is the bracketed expression alone, so that what follows applies to
        // the result: "Object.T(h)\x" is a field of the object found. The bracket is the level then.
        if (atOp("(")) {
            // primary counts the bracket's own nesting level, so none is added here.
            n->lhs = primary();
        } else {
            Depth depth(*this, t.loc);
            n->lhs = unary();
        }
        return bounded(n);
    }

    // primary = literal | "(" expr ")" | name ["(" [exprs] ")"] | "New" type | "First" type | "Last" type
    //         | "After" unary | "Before" unary | "Handle" unary | "Object.T" unary
    //         | ("Int" | "Float" | "Str" | "Abs" | "Sgn") unary | "True" | "False" | "Pi" | "Null"
    Node* primary() {
        // Copied because next() would change the peeked token the reference pointed to.
        const Token t = tok();
        switch (t.kind) {
        case Tok::Int: {
            next();
            Node* n = node(NodeKind::IntLit, t.loc);
            n->intValue = t.intValue;
            return n;
        }
        case Tok::Float: {
            next();
            Node* n = node(NodeKind::FloatLit, t.loc);
            n->floatValue = t.floatValue;
            return n;
        }
        case Tok::String: {
            next();
            Node* n = node(NodeKind::StrLit, t.loc);
            n->name = t.text;
            return n;
        }
        case Tok::Ident: {
            next();
            // A name followed by "(" stays NameArgs, array or call alike, and the bracket counts
            // one nesting level.
            if (atOp("(")) {
                Node* n = node(NodeKind::NameArgs, t.loc);
                setName(n, t);
                Depth depth(*this, tok().loc);
                next();
                if (!atOp(")")) n->args = expressionList();
                expectOp(")");
                return bounded(n);
            }
            Node* n = node(NodeKind::Name, t.loc);
            setName(n, t);
            return n;
        }
        case Tok::Op:
            // Grouping brackets build no node; the inner expression is returned as it is.
            if (t.text == "(") {
                Depth depth(*this, t.loc);
                next();
                Node* n = expression();
                expectOp(")");
                return n;
            }
            break;
        case Tok::Keyword:
            switch (t.keyword) {
            case Kw::True:
            case Kw::False: {
                next();
                Node* n = node(NodeKind::IntLit, t.loc);
                n->intValue = t.keyword == Kw::True ? 1 : 0;
                return n;
            }
            case Kw::Pi: {
                next();
                Node* n = node(NodeKind::FloatLit, t.loc);
                n->floatValue = 3.1415927f;
                return n;
            }
            case Kw::Null: next(); return node(NodeKind::NullLit, t.loc);
            case Kw::New:
            case Kw::First:
            case Kw::Last: {
                next();
                NodeKind kind = t.keyword == Kw::New    ? NodeKind::NewObj
                                : t.keyword == Kw::First ? NodeKind::FirstObj
                                                         : NodeKind::LastObj;
                Node* n = node(kind, t.loc);
                // The type name may be bracketed, as in "New(T)".
                bool paren = atOp("(");
                if (paren) next();
                typeNameInto(n);
                if (paren) expectOp(")");
                return n;
            }
            case Kw::After: next(); return builtin(NodeKind::AfterObj, t);
            case Kw::Before: next(); return builtin(NodeKind::BeforeObj, t);
            case Kw::Handle: next(); return builtin(NodeKind::HandleOf, t);
            case Kw::Object: {
                next();
                // Object is accepted only with a '.' tag, whose type location names the type.
                if (t.tag != '.') fail(t.loc, "write 'Object.TypeName(handle)'");
                Node* n = builtin(NodeKind::ObjectOf, t);
                n->typeAt = t.typeLoc().offset;
                return n;
            }
            case Kw::Int:
            case Kw::Float:
            case Kw::Str: {
                next();
                Node* n = builtin(NodeKind::Convert, t);
                // The conversion's type is fixed by the keyword, and name "explicit" marks that it
                // was written in the source.
                n->setType(Type::of(t.keyword == Kw::Int     ? Kind::Int
                                    : t.keyword == Kw::Float ? Kind::Float
                                                             : Kind::String));
                n->name = "explicit";
                return n;
            }
            case Kw::Abs: next(); return builtin(NodeKind::AbsOf, t);
            case Kw::Sgn: next(); return builtin(NodeKind::SgnOf, t);
            default: break;
            }
            break;
        default: break;
        }
        // Every token that starts no expression ends here, including operators other than "(".
        fail(t.loc, "expected an expression but found " + describe(t));
    }

    Program& program_;
    TokenStream& tokens_;
    Diagnostics& diagnostics_;
    // Open nesting levels, kept below maxNesting by Depth.
    int depth_ = 0;
    // Set by failUnclosed so the catching statementLine keeps the current token for the enclosing
    // block or top level.
    bool resync_ = false;
    // One terminator list per open block, innermost last; pushed and popped by OpenBlock.
    std::vector<std::vector<std::string>> open_;
};

}  // namespace

void parseProgram(Program& program, TokenStream& tokens, Diagnostics& diagnostics) {
    // Parses the whole stream and stores the top-level statements in program.topLevel; errors go
    // to diagnostics instead of stopping the parse.
    Parser(program, tokens, diagnostics).run();
}

}  // namespace vorn
