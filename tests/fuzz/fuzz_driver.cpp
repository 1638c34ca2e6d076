// A plain driver for the fuzz targets, for where the fuzzer runtime is not available (i386 with gcc). Each
// target defines LLVMFuzzerTestOneInput (and may define LLVMFuzzerInitialize), as for libFuzzer; this
// driver runs every corpus input once, then random mutations of them until its time is up. It has no
// coverage feedback: it finds what byte-level damage of good inputs finds, which is what a damaged file is.
//
//   fuzz_NAME [--seconds N] [--seed S] [--dict FILE] [--crash-dir DIR] CORPUS...
//
// CORPUS are files or folders of files. An input that crashes the target, trips a sanitizer or runs
// longer than 10 seconds is written to DIR (default: the current folder) as crash-NAME-seedS-runN before
// the process dies: running the target on that file alone (--seconds 0) reproduces it.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace {

using Input = std::vector<uint8_t>;

constexpr size_t largestInput = 1 << 16;
constexpr unsigned inputTimeLimitSeconds = 10;

// The input being run, for the handlers that save it when the target dies.
const Input* running = nullptr;
char crashPath[4096];

// Only system calls: the target may have died anywhere.
void saveRunningInput() {
    if (!running) return;
    int file = creat(crashPath, 0644);
    if (file < 0) return;
    (void)!write(file, running->data(), running->size());
    close(file);
    static const char note[] = "fuzz: the input is saved as ";
    (void)!write(STDERR_FILENO, note, sizeof note - 1);
    (void)!write(STDERR_FILENO, crashPath, std::strlen(crashPath));
    (void)!write(STDERR_FILENO, "\n", 1);
    running = nullptr;
}

void onDeadlySignal(int signal) {
    if (signal == SIGALRM) {
        static const char note[] = "fuzz: an input ran past its time limit\n";
        (void)!write(STDERR_FILENO, note, sizeof note - 1);
    }
    saveRunningInput();
    ::signal(signal, SIG_DFL);
    raise(signal == SIGALRM ? SIGABRT : signal);
}

void catchDeaths() {
    for (int signal : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGALRM}) ::signal(signal, onDeadlySignal);
    if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(saveRunningInput);
}

bool readFile(const std::string& path, Input& bytes) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    if (bytes.size() > largestInput) bytes.resize(largestInput);
    return true;
}

void addCorpus(const std::string& path, std::vector<Input>& corpus) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        std::fprintf(stderr, "fuzz: no corpus at %s\n", path.c_str());
        std::exit(2);
    }
    if (!S_ISDIR(info.st_mode)) {
        Input bytes;
        if (readFile(path, bytes)) corpus.push_back(std::move(bytes));
        return;
    }
    std::vector<std::string> names;
    if (DIR* dir = opendir(path.c_str())) {
        while (dirent* entry = readdir(dir))
            if (entry->d_name[0] != '.') names.push_back(path + "/" + entry->d_name);
        closedir(dir);
    }
    std::sort(names.begin(), names.end());  // the same order, so the same seed gives the same runs
    for (const std::string& name : names) addCorpus(name, corpus);
}

std::vector<std::string> readDictionary(const std::string& path) {
    std::vector<std::string> words;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);)
        if (!line.empty()) words.push_back(line);
    return words;
}

// Byte-level damage of the kinds files suffer, plus words of the format where a dictionary gives them.
class Mutator {
public:
    Mutator(uint32_t seed, const std::vector<Input>& corpus, std::vector<std::string> dictionary)
        : random_(seed), corpus_(corpus), dictionary_(std::move(dictionary)) {}

    Input next() {
        Input input = corpus_.empty() ? Input() : corpus_[below(corpus_.size())];
        int edits = 1 + static_cast<int>(below(8));
        for (int i = 0; i < edits; ++i) mutate(input);
        if (input.size() > largestInput) input.resize(largestInput);
        return input;
    }

private:
    size_t below(size_t bound) { return bound ? static_cast<size_t>(random_() % bound) : 0; }

    void insert(Input& input, const uint8_t* bytes, size_t count) {
        size_t at = below(input.size() + 1);
        input.insert(input.begin() + static_cast<std::ptrdiff_t>(at), bytes, bytes + count);
    }

    void mutate(Input& input) {
        static const uint32_t interesting[] = {0, 1, 0x7F, 0x80, 0xFF, 0x7FFF, 0x8000, 0xFFFF, 0x7FFFFFFF, 0x80000000u, 0xFFFFFFFFu};
        switch (below(input.empty() ? 2 : 9)) {
        case 0: {
            uint8_t byte = static_cast<uint8_t>(random_());
            insert(input, &byte, 1);
            break;
        }
        case 1:
            if (!dictionary_.empty()) {
                const std::string& word = dictionary_[below(dictionary_.size())];
                insert(input, reinterpret_cast<const uint8_t*>(word.data()), word.size());
            }
            break;
        case 2: input[below(input.size())] ^= static_cast<uint8_t>(1u << below(8)); break;
        case 3: input[below(input.size())] = static_cast<uint8_t>(random_()); break;
        case 4: {
            size_t at = below(input.size()), count = 1 + below(std::min<size_t>(64, input.size() - at));
            input.erase(input.begin() + static_cast<std::ptrdiff_t>(at), input.begin() + static_cast<std::ptrdiff_t>(at + count));
            break;
        }
        case 5: {
            size_t at = below(input.size()), count = 1 + below(std::min<size_t>(256, input.size() - at));
            Input piece(input.begin() + static_cast<std::ptrdiff_t>(at), input.begin() + static_cast<std::ptrdiff_t>(at + count));
            insert(input, piece.data(), piece.size());
            break;
        }
        case 6: {
            uint32_t value = interesting[below(std::size(interesting))];
            size_t width = size_t(1) << below(3);
            size_t at = below(input.size());
            for (size_t i = 0; i < width && at + i < input.size(); ++i) input[at + i] = static_cast<uint8_t>(value >> (8 * i));
            break;
        }
        case 7: input.resize(below(input.size())); break;
        default: {  // a piece of another input spliced in
            const Input& other = corpus_[below(corpus_.size())];
            if (other.empty()) break;
            size_t at = below(other.size()), count = 1 + below(std::min<size_t>(256, other.size() - at));
            insert(input, other.data() + at, count);
            break;
        }
        }
    }

    std::mt19937 random_;
    const std::vector<Input>& corpus_;
    std::vector<std::string> dictionary_;
};

void runOne(const Input& input) {
    running = &input;
    alarm(inputTimeLimitSeconds);
    LLVMFuzzerTestOneInput(input.data(), input.size());
    alarm(0);
    running = nullptr;
}

std::string targetName(const char* argv0) {
    std::string name = argv0;
    name = name.substr(name.rfind('/') + 1);
    return name.rfind("fuzz_", 0) == 0 ? name.substr(5) : name;
}

int usage(const char* argv0) {
    std::fprintf(stderr, "usage: %s [--seconds N] [--seed S] [--dict FILE] [--crash-dir DIR] CORPUS...\n", argv0);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 10;
    uint32_t seed = 1;
    std::string dictionaryPath, crashDir = ".";
    std::vector<Input> corpus;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == "--seconds" && hasValue) seconds = std::atof(argv[++i]);
        else if (arg == "--seed" && hasValue) seed = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        else if (arg == "--dict" && hasValue) dictionaryPath = argv[++i];
        else if (arg == "--crash-dir" && hasValue) crashDir = argv[++i];
        else if (!arg.empty() && arg[0] == '-') return usage(argv[0]);
        else addCorpus(arg, corpus);
    }
    std::string name = targetName(argv[0]);
    catchDeaths();
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);

    long runs = 0;
    for (const Input& input : corpus) {
        std::snprintf(crashPath, sizeof crashPath, "%s/crash-%s-corpus-%ld", crashDir.c_str(), name.c_str(), runs);
        runOne(input);
        ++runs;
    }
    Mutator mutator(seed, corpus, dictionaryPath.empty() ? std::vector<std::string>{} : readDictionary(dictionaryPath));
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        Input input = mutator.next();
        std::snprintf(crashPath, sizeof crashPath, "%s/crash-%s-seed%u-run%ld", crashDir.c_str(), name.c_str(), seed, runs);
        runOne(input);
        ++runs;
    }
    std::printf("fuzz %s: %ld runs (%zu corpus inputs) in %.0f s, seed %u: no failure\n", name.c_str(), runs,
                corpus.size(), seconds, seed);
    return 0;
}
