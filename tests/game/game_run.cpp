/*
 * Runs the game as a child process for one scenario and gathers what it left behind. runScenario
 * picks the program (the game's main source, a prepared copy of it, or a built executable), lays
 * out a private game folder of links with the scenario's map edits and file changes, and starts
 * the game headless on the virtual clock with its input script and frame list. Captured frames are
 * read lazily through ScenarioRun::frame, and its log comes from stderr in a debug run.
 * runBothBuilds runs both builds at once and bothRan compares them. Each ScenarioRun owns its
 * temporary folder and removes it when destroyed.
 */
#include "game/game_run.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <future>
#include <mutex>
#include <fstream>
#include <map>
#include <iterator>
#include <sstream>

namespace {

const std::string binDir = VORN_BIN_DIR;
const std::string sourceDir = VORN_GAME_SOURCE_DIR;

void writeText(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
}

// The game's main file with the prepared statements put between its start-up and its play: the units are
// the game's own, included as its main file includes them.
std::string preparedProgram(const std::string& prepare) {
    // Only the main file's Include lines are kept, each pointed at sourceDir: substr(9) drops the
    // `Include "` prefix and keeps the rest, closing quote included, so `Include "a.vb"` becomes
    // `Include "<sourceDir>/a.vb"`.
    std::ifstream main(sourceDir + "/orbifrost.vb");
    std::string line, program;
    while (std::getline(main, line))
        if (line.rfind("Include \"", 0) == 0) program += "Include \"" + sourceDir + "/" + line.substr(9) + "\n";
    return program + "startup\n" + prepare + "\nplaygames\n";
}

// The game's data folder, or a copy of it whose map has the scenario's edits.
void writeData(const std::string& folder, const std::vector<MapEdit>& edits) {
    // With no edits the whole data folder is one link; otherwise a real folder links the colour
    // data and holds an edited copy of the map.
    if (edits.empty()) {
        symlink((gameFolder() + "/data").c_str(), folder.c_str());
        return;
    }
    mkdir(folder.c_str(), 0755);
    symlink((gameFolder() + "/data/tilecoldata.dat").c_str(), (folder + "/tilecoldata.dat").c_str());
    std::ifstream in(gameFolder() + "/data/orbdata.dat", std::ios::binary);
    std::vector<char> map((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const MapEdit& edit : edits) {
        // A cell is 4 bytes, a row is 4097 cells, and screen s takes columns 8*(s-1) to 8*(s-1)+7;
        // screen 9, x 7, y 5 gives cell 5*4097+71 = 20556, byte 82224.
        size_t at = 4 * (size_t(edit.y) * 4097 + size_t(8 * (edit.screen - 1) + edit.x));
        // The value is written low byte first; an edit past the end of the file is skipped.
        for (int b = 0; b < 4 && at + 3 < map.size(); ++b) map[at + size_t(b)] = char(uint32_t(edit.value) >> (8 * b) & 0xFF);
    }
    std::ofstream out(folder + "/orbdata.dat", std::ios::binary | std::ios::trunc);
    out.write(map.data(), std::streamsize(map.size()));
}

// The file's folder becomes one of its own that shows every other file of the game's, and the file is left
// out or cut short.
void changeFile(const std::string& folder, const FileChange& change) {
    namespace fs = std::filesystem;
    // Only the file's own folder is turned from a link into real per-file links, so removing the
    // file never touches the game's folder; this goes one level deep.
    fs::path sub = fs::path(folder) / fs::path(change.file).parent_path();
    if (fs::is_symlink(sub)) {
        fs::path original = fs::read_symlink(sub);
        fs::remove(sub);
        fs::create_directory(sub);
        for (const auto& item : fs::directory_iterator(original)) fs::create_symlink(item.path(), sub / item.path().filename());
    }
    fs::path target = fs::path(folder) / change.file;
    // The link target is read before removal; a file that was not a link is simply removed and not
    // rewritten.
    fs::path original = fs::is_symlink(target) ? fs::read_symlink(target) : fs::path();
    fs::remove(target);
    if (change.size < 0 || original.empty()) return;
    std::ifstream in(original, std::ios::binary);
    std::vector<char> bytes(size_t(change.size));
    in.read(bytes.data(), std::streamsize(bytes.size()));
    // Writing gcount bytes means a size beyond the file's length copies the whole file.
    std::ofstream(target, std::ios::binary).write(bytes.data(), in.gcount());
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream stream(text);
    std::string line;
    while (std::getline(stream, line)) out.push_back(line);
    return out;
}

// Whether the two runs captured the same pictures of the frames listed.
bool sameFrames(const ScenarioRun& a, const ScenarioRun& b, const std::vector<int>& frames) {
    for (int n : frames) {
        const Picture &first = a.frame(n), &second = b.frame(n);
        // An empty first picture counts as a difference, so a frame neither run captured fails the
        // check.
        if (first.empty() || first.pixels != second.pixels) return false;
    }
    return true;
}

}  // namespace

const std::string& gameFolder() {
    static const std::string folder = VORN_GAME_DIR;
    return folder;
}

const Picture& gameSheet(const std::string& file) {
    // Sheets are loaded once per process and kept in the map under the lock, so the references
    // returned stay valid; a sheet that loads empty is tried again on the next call.
    static std::map<std::string, Picture> sheets;
    static std::mutex guard;
    std::lock_guard<std::mutex> lock(guard);
    Picture& sheet = sheets[file];
    if (sheet.empty()) sheet = loadPicture(gameFolder() + "/" + file);
    return sheet;
}

Picture gamePicture(const std::string& file, int cellWidth, int cellHeight, int frame) {
    return cell(gameSheet(file), cellWidth, cellHeight, frame);
}

bool showsGameText(const Picture& frame, int style, int column, int row, const std::string& text) {
    const char* fonts[] = {"gfx/orbfont.bmp", "gfx/orbfont2.bmp", "gfx/orbfont3.bmp"};
    return showsText(frame, gameSheet(fonts[style - 1]), column, row, text);
}

ScenarioRun runScenario(const Scenario& scenario, Build build) {
    ScenarioRun run;
    run.folder = makeTempDir();
    std::string source = sourceDir + "/orbifrost.vb";
    // An empty prepare runs the game's own main source unchanged.
    if (!scenario.prepare.empty()) {
        source = run.folder + "/scenario.vb";
        writeText(source, preparedProgram(scenario.prepare));
    }
    writeText(run.folder + "/input.txt", scenario.input);
    std::vector<std::string> program;
    // The checked build is interpreted with debug checks; a release without preparation uses the
    // prebuilt game; otherwise the prepared source is compiled into the run folder, and a failed
    // build is returned as the run's result with no log.
    if (build == Build::Debug) {
        program = {binDir + "/vorn", "run", "--debug", source};
    } else if (scenario.prepare.empty()) {
        program = {binDir + "/orbifrost"};
    } else {
        std::string executable = run.folder + "/game";
        ProcessResult built = runProcess({binDir + "/vorn", "build", source, "-o", executable});
        if (built.status != 0) {
            run.process = built;
            return run;
        }
        program = {executable};
    }
    // The game runs in a folder of its own that shows the game's files, so that its screenshots stay there.
    std::string folder = run.folder + "/game folder";
    mkdir(folder.c_str(), 0755);
    writeData(folder + "/data", scenario.mapEdits);
    for (const char* part : {"gfx", "sfx", "music"}) symlink((gameFolder() + "/" + part).c_str(), (folder + "/" + part).c_str());
    for (const FileChange& change : scenario.fileChanges) changeFile(folder, change);
    std::vector<std::string> settings = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", "VORN_CLOCK=virtual",
                                         "VORN_INPUT=" + run.folder + "/input.txt"};
    if (!scenario.capture.empty()) {
        settings.push_back("VORN_CAPTURE=" + run.folder);
        settings.push_back("VORN_CAPTURE_FRAMES=" + scenario.capture);
    }
    settings.push_back("VORN_FRAMES=" + std::to_string(scenario.frames));
    // env -C starts the program with the game folder as its working directory.
    std::vector<std::string> argv = {"/usr/bin/env", "-C", folder};
    argv.insert(argv.end(), program.begin(), program.end());
    run.process = runProcess(argv, settings);
    if (build == Build::Debug) run.log = lines(run.process.err);
    return run;
}

ScenarioRuns runBothBuilds(const Scenario& scenario) {
    // The release run goes on another thread while the checked one runs here; capturing scenario
    // by reference holds because get() waits before returning.
    auto release = std::async(std::launch::async, [&] { return runScenario(scenario, Build::Release); });
    ScenarioRun checked = runScenario(scenario, Build::Debug);
    return {std::move(checked), release.get()};
}

::testing::AssertionResult bothRan(const ScenarioRuns& runs, const std::vector<int>& frames) {
    if (runs.checked.process.status != 0)
        return ::testing::AssertionFailure() << "with checks on, status " << runs.checked.process.status << ": " << runs.checked.process.err;
    if (runs.release.process.status != 0)
        return ::testing::AssertionFailure() << "released, status " << runs.release.process.status << ": " << runs.release.process.err;
    if (!sameFrames(runs.checked, runs.release, frames)) return ::testing::AssertionFailure() << "the builds drew different frames";
    return ::testing::AssertionSuccess();
}

// The members are default-constructed first, then taken over by the move assignment.
ScenarioRun::ScenarioRun(ScenarioRun&& other) noexcept { *this = std::move(other); }

ScenarioRun& ScenarioRun::operator=(ScenarioRun&& other) noexcept {
    process = std::move(other.process);
    folder = std::move(other.folder);
    log = std::move(other.log);
    frames_ = std::move(other.frames_);
    // Clearing the source's folder keeps its destructor from deleting the folder this run now
    // owns.
    other.folder.clear();
    return *this;
}

ScenarioRun::~ScenarioRun() {
    if (!folder.empty()) std::filesystem::remove_all(folder);
}

const Picture& ScenarioRun::frame(int n) const {
    auto known = frames_.find(n);
    if (known != frames_.end()) return known->second;
    char name[32];
    std::snprintf(name, sizeof name, "/frame%06d.bmp", n);
    // Frame 22 is read from "/frame000022.bmp"; whatever loadPicture returns, an empty picture
    // included, is cached for later calls.
    return frames_[n] = loadPicture(folder + name);
}

bool ScenarioRun::logged(const std::string& text) const {
    for (const std::string& line : log)
        if (line.rfind(text, 0) == 0) return true;
    return false;
}

bool ScenarioRun::loggedInOrder(const std::vector<std::string>& texts) const {
    size_t next = 0;
    for (const std::string& line : log)
        if (next < texts.size() && line.rfind(texts[next], 0) == 0) ++next;
    return next == texts.size();
}
