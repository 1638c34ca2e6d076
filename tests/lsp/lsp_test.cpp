// `vorn lsp` driven over JSON-RPC by a test client, as an editor drives it: diagnostics as a document
// changes, completion, hover, go to definition, document symbols, and the end of a session.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <string>

#include "support/run_process.h"

namespace {

using json = nlohmann::json;

// A language server in a child process, spoken to through its standard input and output.
class Client {
public:
    // Two pipes connect the test to the server. If either cannot be made, the client is left with
    // pid_ and both descriptors at -1. In the child, stdin reads toServer, stdout writes
    // fromServer and stderr goes to /dev/null, and status 127 marks a failed exec.
    Client() {
        int toServer[2], fromServer[2];
        if (pipe(toServer) != 0 || pipe(fromServer) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(toServer[0], 0);
            dup2(fromServer[1], 1);
            int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, 2);
            // The child drops its copy of the write end so that closing in_ in the parent gives
            // the server end of input.
            close(toServer[1]);
            close(fromServer[0]);
            std::string vorn = std::string(VORN_BIN_DIR) + "/vorn";
            execl(vorn.c_str(), vorn.c_str(), "lsp", static_cast<char*>(nullptr));
            _exit(127);
        }
        // The parent keeps only its write end to the server and its read end from the server.
        close(toServer[0]);
        close(fromServer[1]);
        in_ = toServer[1];
        out_ = fromServer[0];
    }

    // Closing in_ ends the server's input. waitpid then reaps the child unless exitStatus has
    // already done so, in which case pid_ is -1.
    ~Client() {
        if (in_ >= 0) close(in_);
        if (out_ >= 0) close(out_);
        if (pid_ > 0) waitpid(pid_, nullptr, 0);
    }

    void sendRaw(const std::string& body) {
        // Base-protocol framing: a Content-Length header counting body bytes, a blank line, then
        // the body.
        std::string frame = "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
        ASSERT_EQ(write(in_, frame.data(), frame.size()), static_cast<ssize_t>(frame.size()));
    }

    void notify(const std::string& method, const json& params) {
        // A notification carries no id, so no response is awaited.
        sendRaw(json{{"jsonrpc", "2.0"}, {"method", method}, {"params", params}}.dump());
    }

    // Sends a request and returns its response, passing over notifications (kept for next()).
    json request(const std::string& method, const json& params = json::object()) {
        // Ids count up from 1. Messages with another id, or with none, are queued in pending_ so
        // that later next() calls return them in arrival order.
        int id = ++lastId_;
        sendRaw(json{{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", params}}.dump());
        for (;;) {
            json message = next();
            // A null message means the server sent nothing within the timeout or closed its
            // output.
            if (message.is_null()) return message;
            if (message.contains("id") && message["id"] == id) return message;
            pending_.push_back(message);
        }
    }

    // The next message from the server; null when none comes within a few seconds.
    json next() {
        // Queued messages come first, oldest first, before anything new is read.
        if (!pending_.empty()) {
            json message = pending_.front();
            pending_.erase(pending_.begin());
            return message;
        }
        std::string header;
        // The header is read one byte at a time until it ends in CRLF CRLF. The length is taken
        // after the first colon, and stoul skips the space: "Content-Length: 42\r\n\r\n" gives 42.
        while (header.size() < 4 || header.compare(header.size() - 4, 4, "\r\n\r\n") != 0) {
            char c;
            if (!readByte(c)) return nullptr;
            header += c;
        }
        size_t length = std::stoul(header.substr(header.find(':') + 1));
        std::string body(length, '\0');
        for (char& c : body)
            if (!readByte(c)) return nullptr;
        // parse throws on a malformed body, which fails the test.
        return json::parse(body);
    }

    // Reads until diagnostics for this uri arrive. Other messages are consumed and lost, not
    // queued, and a timeout gives null.
    json diagnosticsOf(const std::string& uri) {
        for (json message = next(); !message.is_null(); message = next())
            if (message.value("method", "") == "textDocument/publishDiagnostics" && message["params"]["uri"] == uri)
                return message["params"]["diagnostics"];
        return nullptr;
    }

    void closeInput() {
        // Setting in_ to -1 keeps the destructor from closing it again.
        close(in_);
        in_ = -1;
    }

    // Returns -1 if the server did not exit normally, for example when it was killed by a signal.
    // Setting pid_ to -1 keeps the destructor from waiting a second time.
    int exitStatus() {
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    bool readByte(char& c) {
        pollfd ready{out_, POLLIN, 0};
        // Each byte may wait up to 10 seconds. A timeout, a poll error or end of output returns
        // false.
        if (poll(&ready, 1, 10000) <= 0) return false;
        return read(out_, &c, 1) == 1;
    }

    pid_t pid_ = -1;
    int in_ = -1, out_ = -1;
    int lastId_ = 0;
    std::vector<json> pending_;
};

// Builds the position parameters for a request. Line and character both count from 0.
json at(const std::string& uri, int line, int character) {
    return {{"textDocument", {{"uri", uri}}}, {"position", {{"line", line}, {"character", character}}}};
}

void open(Client& client, const std::string& uri, const std::string& text) {
    client.notify("textDocument/didOpen", {{"textDocument", {{"uri", uri}, {"languageId", "vorn"}, {"version", 1}, {"text", text}}}});
}

// The trailing numbers are 0-based line numbers, which the tests use as positions.
const char program[] =
    "Include \"lib.vb\"\n"                          // 0
    "Global score\n"                                // 1
    "Type Ship\n"                                   // 2
    "    Field x#, name$\n"                         // 3
    "End Type\n"                                    // 4
    "p.Ship = New Ship\n"                           // 5
    "p\\x = Helper(2)\n"                            // 6
    "score = shout(\"a\") + 1\n"                   // 7
    "DrawImage 0, 1, 2\n"                           // 8
    ".again\n"                                      // 9
    "Goto again\n"                                  // 10
    "Function shout(s$, times = 2)\n"               // 11
    "    Return Len(s) * times\n"                   // 12
    "End Function\n";                               // 13

class LanguageServer : public testing::Test {
protected:
    void SetUp() override {
        // Each case gets a fresh folder holding lib.vb for the Include. The uri encodes the space
        // in the file name as %20.
        dir_ = makeTempDir();
        std::string lib = "Function Helper#(v#)\n    Return v * 2\nEnd Function\n";
        writeFile(dir_ + "/lib.vb", std::vector<unsigned char>(lib.begin(), lib.end()));
        uri_ = "file://" + dir_ + "/main%20file.vb";
        // initialize must come before anything else. Its capabilities are kept, and the
        // diagnostics that didOpen triggers are awaited so that later requests do not read them.
        json init = client_.request("initialize", {{"processId", nullptr}, {"rootUri", nullptr}, {"capabilities", json::object()}});
        ASSERT_TRUE(init.contains("result")) << init;
        capabilities_ = init["result"]["capabilities"];
        client_.notify("initialized", json::object());
        open(client_, uri_, program);
        diagnostics_ = client_.diagnosticsOf(uri_);
    }

    Client client_;
    std::string dir_, uri_;
    json capabilities_, diagnostics_;
};

TEST_F(LanguageServer, AnnouncesWhatItOffers) {
    // Sync kind 1 means the whole text is sent on each change, which is how the change helper
    // below sends it.
    EXPECT_EQ(capabilities_["textDocumentSync"]["change"], 1);
    EXPECT_TRUE(capabilities_["hoverProvider"]);
    EXPECT_TRUE(capabilities_["definitionProvider"]);
    EXPECT_TRUE(capabilities_["documentSymbolProvider"]);
    EXPECT_TRUE(capabilities_["completionProvider"].is_object());
    ASSERT_TRUE(diagnostics_.is_array());
    EXPECT_TRUE(diagnostics_.empty()) << diagnostics_;  // the program and its include are clean
}

TEST_F(LanguageServer, DiagnosticsFollowTheTextAsItChanges) {
    auto change = [&](const std::string& text) {
        // Every change sends the full new text and reuses version 2.
        client_.notify("textDocument/didChange", {{"textDocument", {{"uri", uri_}, {"version", 2}}},
                                                  {"contentChanges", json::array({{{"text", text}}})}});
        return client_.diagnosticsOf(uri_);
    };
    json errors = change("x = 1\nDrawImage x\n");
    ASSERT_EQ(errors.size(), 1u) << errors;
    EXPECT_EQ(errors[0]["severity"], 1);
    EXPECT_EQ(errors[0]["message"], "'DrawImage' takes 3 or 4 arguments, not 1: DrawImage image, x, y [, frame = 0]");
    EXPECT_EQ(errors[0]["range"], json::parse(R"({"start":{"line":1,"character":0},"end":{"line":1,"character":9}})"));

    json warnings = change("score = 1\nPrint scroe\n");
    ASSERT_EQ(warnings.size(), 1u) << warnings;
    // Severity 2 is a warning, placed on "scroe" at characters 6 to 11.
    EXPECT_EQ(warnings[0]["severity"], 2);
    EXPECT_EQ(warnings[0]["range"], json::parse(R"({"start":{"line":1,"character":6},"end":{"line":1,"character":11}})"));
    EXPECT_NE(warnings[0]["message"].get<std::string>().find("did you mean 'score'?"), std::string::npos);

    EXPECT_TRUE(change("Print 1\n").empty());
}

TEST_F(LanguageServer, CompletesCommandsProgramNamesAndFields) {
    json items = client_.request("textDocument/completion", at(uri_, 7, 2))["result"];
    auto find = [&](const std::string& label) -> json {
        for (const json& item : items)
            if (item["label"] == label) return item;
        return nullptr;
    };
    ASSERT_FALSE(find("DrawImage").is_null());
    EXPECT_EQ(find("DrawImage")["detail"], "DrawImage image, x, y [, frame = 0]");
    EXPECT_EQ(find("shout")["detail"], "shout(s$ [, times = 2])");
    EXPECT_EQ(find("Helper")["detail"], "Helper#(v#)");  // from the included file
    // Completion kinds 6 and 7 are the protocol's Variable and Class.
    EXPECT_EQ(find("score")["kind"], 6);
    EXPECT_EQ(find("Ship")["kind"], 7);
    EXPECT_FALSE(find("While").is_null());
    EXPECT_TRUE(find("times").is_null());  // a parameter of shout, not of the main program

    json fields = client_.request("textDocument/completion", at(uri_, 6, 2))["result"];
    ASSERT_EQ(fields.size(), 2u) << fields;
    EXPECT_EQ(fields[0]["label"], "x");
    EXPECT_EQ(fields[1]["label"], "name");

    json labels = client_.request("textDocument/completion", at(uri_, 10, 5))["result"];
    ASSERT_EQ(labels.size(), 1u) << labels;
    EXPECT_EQ(labels[0]["label"], "again");
}

TEST_F(LanguageServer, HoverShowsTheReferenceEntryOrTheDeclaration) {
    json command = client_.request("textDocument/hover", at(uri_, 8, 3))["result"];
    std::string text = command["contents"]["value"];
    EXPECT_EQ(text.rfind("```vorn\nDrawImage image, x, y [, frame = 0]\n```", 0), 0u) << text;
    EXPECT_NE(text.find("Draws a frame of an image"), std::string::npos);
    EXPECT_EQ(command["range"], json::parse(R"({"start":{"line":8,"character":0},"end":{"line":8,"character":9}})"));

    json function = client_.request("textDocument/hover", at(uri_, 7, 10))["result"];
    EXPECT_EQ(function["contents"]["value"], "```vorn\nFunction shout(s$ [, times = 2])\n```");
    json parameter = client_.request("textDocument/hover", at(uri_, 12, 20))["result"];
    EXPECT_EQ(parameter["contents"]["value"], "```vorn\ntimes\n```\n\nparameter of shout");
    EXPECT_TRUE(client_.request("textDocument/hover", at(uri_, 12, 4))["result"].is_null());  // a keyword
}

TEST_F(LanguageServer, GoesToDefinitionsHereAndInIncludedFiles) {
    auto definition = [&](int line, int character) { return client_.request("textDocument/definition", at(uri_, line, character))["result"]; };
    json function = definition(7, 10);
    EXPECT_EQ(function["uri"], uri_);
    EXPECT_EQ(function["range"]["start"], json::parse(R"({"line":11,"character":9})"));
    EXPECT_EQ(definition(6, 1)["range"]["start"], json::parse(R"({"line":5,"character":0})"));  // p, first set here
    EXPECT_EQ(definition(7, 1)["range"]["start"], json::parse(R"({"line":1,"character":7})"));  // the global
    EXPECT_EQ(definition(5, 15)["range"]["start"], json::parse(R"({"line":2,"character":5})"));  // the type
    json label = definition(10, 7);
    EXPECT_EQ(label["range"], json::parse(R"({"start":{"line":9,"character":0},"end":{"line":9,"character":6}})"));
    json helper = definition(6, 8);
    EXPECT_EQ(helper["uri"], "file://" + dir_ + "/lib.vb");
    EXPECT_EQ(helper["range"]["start"], json::parse(R"({"line":0,"character":9})"));
    EXPECT_TRUE(definition(8, 3).is_null());  // commands are the runtime's
}

TEST_F(LanguageServer, ListsTheDocumentsSymbols) {
    // Symbols are listed as functions, then types, then globals, then labels, and only for names
    // declared in this document.
    json symbols = client_.request("textDocument/documentSymbol", {{"textDocument", {{"uri", uri_}}}})["result"];
    std::vector<std::string> names;
    for (const json& s : symbols) names.push_back(s["name"]);
    EXPECT_EQ(names, (std::vector<std::string>{"shout", "Ship", "score", "again"}));  // not Helper: it is lib.vb's
    EXPECT_EQ(symbols[0]["kind"], 12);
    EXPECT_EQ(symbols[0]["range"]["end"]["line"], 13);
    // The type's fields are its children, in declared order.
    ASSERT_EQ(symbols[1]["children"].size(), 2u);
    EXPECT_EQ(symbols[1]["children"][1]["name"], "name");
}

TEST_F(LanguageServer, AnswersBadMessagesAndEndsCleanly) {
    client_.sendRaw("{not json");
    // The malformed frame has no id, so its parse error (-32700) is read with next() rather than
    // request().
    json broken = client_.next();
    EXPECT_EQ(broken["error"]["code"], -32700);
    // -32601 is an unknown method and -32600 is an invalid request, here a textDocument that is
    // not an object.
    EXPECT_EQ(client_.request("workspace/frobnicate")["error"]["code"], -32601);
    EXPECT_EQ(client_.request("textDocument/hover", {{"textDocument", 7}})["error"]["code"], -32600);
    // shutdown answers with a null result. After exit the server ends with status 0.
    EXPECT_TRUE(client_.request("shutdown")["result"].is_null());
    client_.notify("exit", json::object());
    EXPECT_EQ(client_.exitStatus(), 0);
}

// When the input closes with no shutdown request, the server ends with status 1. The initialize
// response is not checked.
TEST(LanguageServerSession, EndsWithStatus1WithoutShutdown) {
    Client client;
    client.request("initialize", json::object());
    client.closeInput();
    EXPECT_EQ(client.exitStatus(), 1);
}

}  // namespace
