/*
 * Serialises an XmSong into XM bytes, low byte first through Out: the fixed header and 256-entry
 * order table, then each pattern unpacked at five bytes per cell, then per instrument a 263-byte
 * header, one sample header and the delta-coded sample. Each pattern's cells must number rows ×
 * channels, because the written data size comes from those counts, not from the vector.
 */
#include "sound/xm_writer.h"

#include <algorithm>
#include <cstring>

namespace assetgen {
namespace {

struct Out {
    std::vector<uint8_t> bytes;
    void u8(int v) { bytes.push_back(uint8_t(v)); }
    void u16(int v) { u8(v & 0xFF), u8((v >> 8) & 0xFF); }
    void u32(uint32_t v) { u16(int(v & 0xFFFF)), u16(int(v >> 16)); }
    void text(const std::string& s, size_t n) {
        // Strings are cut to n, and short ones are padded with zeros, except 20-byte fields, which
        // are padded with spaces.
        for (size_t i = 0; i < n; ++i) u8(i < s.size() ? s[i] : (n == 20 && i >= s.size() ? ' ' : 0));
    }
    void zeros(size_t n) { bytes.insert(bytes.end(), n, 0); }
};

}  // namespace

std::vector<uint8_t> writeXm(const XmSong& song) {
    Out o;
    o.text("Extended Module: ", 17);
    o.text(song.name, 20);
    o.u8(0x1A);
    o.text("assetgen", 20);
    o.u16(0x0104);
    // 276 = 20 bytes of fields from here plus the 256-byte order table.
    o.u32(276);  // header size from this field on
    o.u16(int(song.order.size()));
    o.u16(song.restart);
    o.u16(song.channels);
    o.u16(int(song.patterns.size()));
    o.u16(int(song.instruments.size()));
    o.u16(1);  // linear frequencies
    o.u16(song.tempo);
    o.u16(song.bpm);
    for (size_t i = 0; i < 256; ++i) o.u8(i < song.order.size() ? song.order[i] : 0);

    for (const XmPattern& p : song.patterns) {
        // Header length 9 and packing type 0; the size assumes all five bytes of every cell.
        o.u32(9);
        o.u8(0);
        o.u16(p.rows);
        o.u16(p.rows * song.channels * 5);
        for (const XmCell& c : p.cells) {
            o.u8(c.note), o.u8(c.instrument), o.u8(c.volume), o.u8(c.effect), o.u8(c.param);
        }
    }

    for (const XmInstrument& in : song.instruments) {
        size_t start = o.bytes.size();
        // Instrument header size 263, one sample, then a sample header size of 40.
        o.u32(263);
        o.text(in.name, 22);
        o.u8(0);
        o.u16(1);
        o.u32(40);
        o.zeros(96);  // every note plays sample 0
        for (size_t i = 0; i < 12; ++i) {
            o.u16(i < in.envelope.size() ? in.envelope[i].first : 0);
            o.u16(i < in.envelope.size() ? in.envelope[i].second : 0);
        }
        o.zeros(48);  // panning envelope
        // The point count is capped at the 12 written above.
        o.u8(int(std::min<size_t>(12, in.envelope.size())));
        o.u8(0);
        o.u8(std::max(0, in.sustainPoint));
        o.u8(0), o.u8(0);
        o.u8(0), o.u8(0), o.u8(0);
        // Bit 0 turns the volume envelope on; bit 1 adds sustain.
        o.u8(in.envelope.empty() ? 0 : (1 | (in.sustainPoint >= 0 ? 2 : 0)));
        o.u8(0);
        o.u8(0), o.u8(0), o.u8(in.vibratoDepth), o.u8(in.vibratoRate);
        o.u16(in.fadeout);
        // Zero-fills whatever remains of the 263 bytes.
        o.zeros(263 - (o.bytes.size() - start));

        o.u32(uint32_t(in.sample.size() * 2));
        o.u32(uint32_t(in.loopStart * 2));
        o.u32(uint32_t(in.loopLength * 2));
        o.u8(in.volume);
        o.u8(0);
        // Lengths and loop points count bytes, hence × 2; 0x10 marks 16-bit data and 1 a forward
        // loop.
        o.u8((in.loopLength > 0 ? 1 : 0) | 0x10);
        o.u8(in.panning);
        o.u8(uint8_t(in.relativeNote));
        o.u8(0);
        o.text(in.name, 22);
        int16_t previous = 0;
        for (int16_t s : in.sample) {
            // Each sample is stored as the difference from the one before, wrapping in 16 bits.
            o.u16(uint16_t(int16_t(s - previous)));
            previous = s;
        }
    }
    return o.bytes;
}

}  // namespace assetgen
