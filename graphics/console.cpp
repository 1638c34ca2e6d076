/*
 * Writes and reads lines of text on the front canvas at the console cursor held in gfx.consoleX
 * and gfx.consoleY. Each public call brackets its drawing with begin and end. begin opens a
 * default window when the program has not opened graphics, saves the front canvas's origin, handle
 * and viewport, and scrolls the canvas up if the cursor row would pass the bottom. end restores
 * that state and pumps host messages. Line input edits its text in a two-row scratch canvas whose
 * top half keeps the screen row beneath and whose lower half is composed and copied back on each
 * redraw.
 */
#include "graphics/console.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "core/clock.h"
#include "graphics/canvas.h"
#include "graphics/display.h"
#include "graphics/font.h"
#include "graphics/graphics_state.h"
#include "graphics/primitives.h"
#include "graphics/display_modes.h"
#include "host/host_runtime.h"
#include "input/input_driver.h"
#include "startup/runtime_error.h"

namespace {

// Caret blink half-period: the caret shows for 320 ms, then hides for 320 ms, timed from the
// moment each key was handled.
constexpr Uint32 caretPhaseMs = 320;
// A held key first repeats after 280 ms, then every 40 ms.
constexpr Uint32 repeatDelayMs = 280;
constexpr Uint32 repeatPeriodMs = 40;
constexpr int pollMs = 20;

// Codes that KeyReader yields for the editing keys; any other positive code is inserted as a
// character if the font has a glyph for it.
enum EditKey { Home = 1, End = 2, Delete = 4, Backspace = 8, Enter = 13, Escape = 27, Right = 30, Left = 31 };

// The front buffer's drawing state, saved while the console draws in its own coordinates.
struct SavedView {
    int originX, originY, handleX, handleY;
    IntRect viewport;
};

Canvas& front() { return *gfx.display->frontCanvas(); }

// The program's font, rasterised if it was still waiting.
Font& font() {
    gfx.font->ready();
    return *gfx.font;
}

SavedView begin() {
    // Opens a 400x300 window so that console commands work before the program has set up graphics.
    if (!gfx.userGraphics) replaceDisplay(400, 300, 0, displays::WindowedDisplay, true);
    Canvas& c = front();
    // Captured before the reset below, so that end can put the program's view back.
    SavedView saved{c.originX(), c.originY(), c.handleX(), c.handleY(), c.viewport()};
    c.setOrigin(0, 0);
    c.setHandle(0, 0);
    c.setViewport(0, 0, c.width(), c.height());
    // A front canvas that is not the current buffer takes the program's font and colour for the
    // console's text.
    if (&c != gfx.currentBuffer) {
        c.setFont(gfx.font);
        c.setColor(gfx.colorArgb);
    }
    // Scroll up by the overflow and clear the rows uncovered at the bottom.
    int over = gfx.consoleY + font().height - c.height();
    if (over > 0) {
        gfx.consoleY = c.height() - font().height;
        c.blit(0, 0, c, 0, over, c.width(), c.height() - over, true);
        IntRect uncovered{0, c.height() - over, c.width(), c.height()};
        // The clear colour is made opaque by setting its alpha byte.
        c.fill(uncovered, c.format().toPixel(gfx.clsColorArgb | 0xFF000000));
        c.markModified(uncovered);
    }
    return saved;
}

void end(const SavedView& saved) {
    Canvas& c = front();
    // Restores in the reverse order of begin.
    c.setViewport(saved.viewport.left, saved.viewport.top, saved.viewport.width(), saved.viewport.height());
    c.setHandle(saved.handleX, saved.handleY);
    c.setOrigin(saved.originX, saved.originY);
    if (&c == gfx.currentBuffer) c.setColor(gfx.colorArgb);
    HostRuntime* runtime = currentHost();
    // A failed pump means the program is to stop, so it is ended here.
    if (runtime && !runtime->pumpMessages()) endProgram();
}

// Keys as characters, with the last key repeating while it is held.
class KeyReader {
public:
    // 0 when no key is waiting; -1 when the program is to end.
    int poll() {
        HostRuntime* runtime = currentHost();
        // With no host, or once the host says to stop, every poll answers -1.
        if (!runtime || !runtime->pumpMessages()) return -1;
        InputDriver* input = runtime->input();
        if (!input) return 0;
        Uint32 now = clockMilliseconds(runClock());
        // A new press takes priority over repeating and restarts the repeat delay.
        InputDevice::QueuedPress press = input->keyboard().takeQueued();
        if (press.code) {
            heldCode_ = press.code;
            // Example: a press at 1000 ms repeats at 1280, 1320, 1360 and so on while it stays
            // held.
            repeatAt_ = now + repeatDelayMs;
            return input->characterOf(press);
        }
        // The signed difference stays correct when the 32-bit millisecond count wraps around.
        if (heldCode_ && input->keyboard().held(heldCode_) && static_cast<int>(now - repeatAt_) >= 0) {
            repeatAt_ = now + repeatPeriodMs;
            return input->keyToAscii(heldCode_);
        }
        // Releasing the key stops repeats until there is a new press.
        if (heldCode_ && !input->keyboard().held(heldCode_)) heldCode_ = 0;
        return 0;
    }

private:
    // Zero when no key is being repeated.
    int heldCode_ = 0;
    Uint32 repeatAt_ = 0;
};

int textWidth(const std::string& text) { return font().stringWidth(text); }

// Draws in the line canvas's lower half: the saved row, then the text, then the whole half onto the row.
void redrawLine(Canvas& line, Canvas& c, const std::string& text, bool caretOn, int caretX, int caretW,
                char caretChar) {
    int h = font().height;
    // The top half holds the row as it was with the prompt drawn, so copying it down erases the
    // earlier text and caret.
    line.blit(0, h, line, 0, 0, line.width(), h, true);
    line.setColor(gfx.colorArgb);
    drawString(line, gfx.consoleX, h, text);
    if (caretOn) {
        IntRect cell = IntRect::sized(caretX, h, caretW, h);
        // The caret cell is filled with the clear colour's RGB inverted and opaque, and the
        // character under it is drawn in the clear colour.
        line.fill(cell, line.format().toPixel((gfx.clsColorArgb ^ 0xFFFFFF) | 0xFF000000));
        line.markModified(cell);
        line.setColor(gfx.clsColorArgb);
        drawString(line, caretX, h, std::string(1, caretChar));
    }
    // Only the composed lower half reaches the front canvas, at the cursor row.
    c.blit(0, gfx.consoleY, line, 0, h, line.width(), h, true);
}

}  // namespace

// Moving to the next row does not scroll by itself; the next begin scrolls once the row passes the
// bottom.
void consoleWrite(const std::string& text, bool newLine) {
    SavedView saved = begin();
    drawString(front(), gfx.consoleX, gfx.consoleY, text);
    if (newLine) {
        gfx.consoleX = 0;
        gfx.consoleY += font().height;
    } else {
        // Without a new line, the cursor advances by the text's pixel width, so the next write
        // continues on the same row.
        gfx.consoleX += textWidth(text);
    }
    end(saved);
}

void consoleLocate(int x, int y) {
    // Clamped to the display's size inclusive; a row at the bottom edge scrolls on the next write.
    gfx.consoleX = std::clamp(x, 0, gfx.display->width());
    gfx.consoleY = std::clamp(y, 0, gfx.display->height());
}

std::string consoleInput(const std::string& prompt) {
    SavedView saved = begin();
    Canvas& c = front();
    int h = font().height;
    // The canvas is reused unless it is narrower than the front canvas or shorter than two font
    // rows.
    if (gfx.consoleLine && (gfx.consoleLine->width() < c.width() || gfx.consoleLine->height() < 2 * h)) {
        gfx.display->freeCanvas(gfx.consoleLine);
        gfx.consoleLine = nullptr;
    }
    // Example: a 640-pixel-wide front canvas with a 16-pixel font gets a 640x32 line canvas.
    if (!gfx.consoleLine) gfx.consoleLine = gfx.display->createCanvas(c.width(), 2 * h);
    // Without a line canvas nothing is drawn and the empty string is returned.
    if (!gfx.consoleLine) {
        end(saved);
        return "";
    }
    drawString(c, gfx.consoleX, gfx.consoleY, prompt);
    gfx.consoleX += textWidth(prompt);
    Canvas& line = *gfx.consoleLine;
    line.setFont(gfx.font);
    line.setColor(gfx.colorArgb);
    // Snapshot of the cursor row, prompt included, taken into the top half.
    line.blit(0, 0, c, 0, gfx.consoleY, c.width(), h, true);

    std::string text;
    size_t p = 0;
    KeyReader keys;
    bool ending = false;
    for (bool done = false; !done && !ending;) {
        // Example: for text "abc" with p at 1, the caret sits at consoleX plus the width of "a".
        int caretX = gfx.consoleX + textWidth(text.substr(0, p));
        char caretChar = p < text.size() ? text[p] : ' ';
        // At the end of the text, the caret is a cell as wide as 'X' over a space.
        int caretW = p < text.size() ? font().charWidth(text[p]) : font().charWidth('X');
        Uint32 start = clockMilliseconds(runClock());
        int key = 0;
        bool shownOn = false, first = true;
        while (!key) {
            // Example: 0 to 319 ms after the key, the caret is on; 320 to 639 ms, it is off.
            bool on = ((clockMilliseconds(runClock()) - start) / caretPhaseMs) % 2 == 0;
            // The line is redrawn only when the blink phase changes, not on every 20 ms poll.
            if (first || on != shownOn) {
                redrawLine(line, c, text, on, caretX, caretW, caretChar);
                shownOn = on;
                first = false;
            }
            key = keys.poll();
            if (key < 0) ending = true;
            if (!key) {
                HostRuntime* runtime = currentHost();
                // A failed delay is treated like a stop from poll.
                if (!runtime || !runtime->delay(pollMs)) ending = true;
            }
            if (ending) break;
        }
        switch (key) {
            case Enter: done = true; break;
            case Escape: text.clear(), p = 0; break;
            case Left: if (p > 0) --p; break;
            case Right: if (p < text.size()) ++p; break;
            case Home: p = 0; break;
            case End: p = text.size(); break;
            case Delete: if (p < text.size()) text.erase(p, 1); break;
            // Removes the character before the caret and moves the caret back onto its place.
            case Backspace: if (p > 0) text.erase(--p, 1); break;
            default:
                // Inserts at the caret and moves the caret past the new character.
                if (key > 0 && font().hasGlyph(key)) text.insert(p++, 1, static_cast<char>(key));
                break;
        }
        // Removes the caret; the next pass draws it again at its new place.
        redrawLine(line, c, text, false, 0, 0, ' ');
    }
    if (ending) {
        end(saved);  // ends the program
        return "";
    }
    // On Enter, the text stays on screen as last drawn and the cursor moves to the start of the
    // next row.
    gfx.consoleX = 0;
    gfx.consoleY += h;
    end(saved);
    return text;
}
