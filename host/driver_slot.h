// A driver a module asks the host for: its sound engine, its file system, its keyboard, mouse and joysticks.
// The host holds at most one per slot and closes what is still open when it ends, knowing the driver only
// through the two functions its module provides.
#pragma once

template <class Driver, class... OpenArguments>
class DriverSlot {
public:
    using Open = Driver* (*)(OpenArguments...);
    using Close = void (*)(Driver*);

    // The module's side, given once while the process starts (a static initialiser of the driver's file), so
    // that any host can answer whatever asks first.
    static bool provide(Open open, Close close) {
        open_ = open;
        close_ = close;
        return true;
    }

    // Null when one is open already, when no module provided the driver, or when it cannot start.
    Driver* open(OpenArguments... arguments) {
        if (driver_ || !open_) return nullptr;
        driver_ = open_(arguments...);
        return driver_;
    }

    // Does nothing unless driver is the open one.
    void close(Driver* driver) {
        if (!driver || driver != driver_) return;
        driver_ = nullptr;
        close_(driver);
    }

    Driver* get() const { return driver_; }

private:
    static inline Open open_ = nullptr;
    static inline Close close_ = nullptr;
    Driver* driver_ = nullptr;
};
