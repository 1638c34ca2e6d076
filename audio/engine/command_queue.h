// Hands commands from the program thread to the mixing thread. Each side holds the lock only to append
// or to swap lists, never while mixing; the lists keep their memory, so the mixer does not allocate.
// The program thread never allocates under the lock either: a failed allocation there ends the run with a
// jump that would leave the lock held and the mixer stalled.
#pragma once
#include <mutex>
#include <utility>
#include <vector>

namespace sound {

template <class Command>
class CommandQueue {
public:
    void push(Command command) {
        std::unique_lock<std::mutex> lock(mutex_);
        while (incoming_.size() == incoming_.capacity()) {
            size_t wanted = incoming_.capacity() * 2 + 16;
            lock.unlock();
            std::vector<Command> larger;
            larger.reserve(wanted);
            lock.lock();
            for (Command& pending : incoming_) larger.push_back(std::move(pending));
            incoming_.swap(larger);
        }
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
