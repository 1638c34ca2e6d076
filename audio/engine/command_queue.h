// Hands commands from the program thread to the mixing thread. Each side holds the lock only to append
// or to swap lists, never while mixing; the lists keep their memory, so the mixer does not allocate.
#pragma once
#include <mutex>
#include <utility>
#include <vector>

namespace sound {

template <class Command>
class CommandQueue {
public:
    void push(Command command) {
        std::lock_guard<std::mutex> lock(mutex_);
        incoming_.push_back(std::move(command));
    }
    // Swaps the pending commands into taken (which should be empty).
    void takeAll(std::vector<Command>& taken) {
        std::lock_guard<std::mutex> lock(mutex_);
        std::swap(incoming_, taken);
    }

private:
    std::mutex mutex_;
    std::vector<Command> incoming_;
};

}  // namespace sound
