// Compiling test programs with the runtime's own command set, and linking and running them in-process.
#pragma once
#include <string>
#include <vector>

#include "compiler/compiler.h"
#include "compiler/module_image.h"

// Every name the runtime registers, as vorn passes them to the compiler.
const std::vector<std::string>& registeredNames();

vorn::CompileResult compileSource(const std::string& text, bool debug = false, const std::string& path = "test.vb");

// The first error's "FILE:LINE:COL: error: MESSAGE", or empty.
std::string firstError(const std::string& text);

// Links an image into this process and runs it under a recording debugging host; afterwards the block can
// be read through the image's symbols until the run is released.
class LinkedRun {
public:
    explicit LinkedRun(const std::vector<uint8_t>& image);
    ~LinkedRun();
    bool linked() const { return code_ != nullptr; }
    void run();
    int32_t intAt(const std::string& symbol) const;
    float floatAt(const std::string& symbol) const;
    const std::vector<std::string>& log() const { return log_; }
    const std::vector<std::string>& messages() const { return messages_; }

private:
    vorn::ModuleImage image_;
    uint8_t* code_ = nullptr;
    size_t size_ = 0;
    std::vector<std::string> log_;
    std::vector<std::string> messages_;
};
