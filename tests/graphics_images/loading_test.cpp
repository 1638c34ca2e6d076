// Pictures from files: formats, orientation, program paths, saving, and damaged files refused safely.
#include <functional>

#include "image_test_support.h"

using namespace image_test;

namespace {

// 37 x 23 pixels of all five test colours, no two rows alike.
Picture sample() {
    Picture rows;
    for (int y = 0; y < 23; ++y) {
        std::string row;
        // The index into ".#rgb" mixes x, y and x*y: (0,0) gives '.', (1,0) gives 3, 'g', and
        // (1,1) gives 3 + 5 + 1 = 9, and 9 % 5 = 4, 'b'.
        for (int x = 0; x < 37; ++x) row += ".#rgb"[(x * 3 + y * 5 + x * y) % 5];
        rows.push_back(row);
    }
    return rows;
}

using Bytes = std::vector<uint8_t>;

// Takes its own copy, so the shared encoded file stays whole; resizing to a shorter length drops
// the tail.
Bytes cut(Bytes bytes, size_t length) {
    bytes.resize(length);
    return bytes;
}

// Low byte first: put32le with 0x12345678 writes 78 56 34 12, its low half before its high half.
void put16le(Bytes& b, size_t at, uint32_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
void put32le(Bytes& b, size_t at, uint32_t v) {
    put16le(b, at, v);
    put16le(b, at + 2, v >> 16);
}
// High byte first: put32be with 0x12345678 writes 12 34 56 78.
void put16be(Bytes& b, size_t at, uint32_t v) {
    b[at] = uint8_t(v >> 8);
    b[at + 1] = uint8_t(v);
}
void put32be(Bytes& b, size_t at, uint32_t v) {
    put16be(b, at, v >> 16);
    put16be(b, at + 2, v);
}

size_t find(const Bytes& b, std::initializer_list<uint8_t> pattern, size_t from = 0) {
    // from offsets the search, for a pattern after an earlier match.
    auto at = std::search(b.begin() + static_cast<long>(from), b.end(), pattern.begin(), pattern.end());
    // A missing pattern fails the test here; the offset returned is then the size of b.
    EXPECT_NE(at, b.end()) << "fixture pattern missing";
    return static_cast<size_t>(at - b.begin());
}

uint32_t crc32(const uint8_t* data, size_t length) {
    // CRC-32 as PNG chunks use it: the reflected polynomial 0xEDB88320, computed bit by bit,
    // starting from all ones and inverted at the end.
    uint32_t crc = 0xFFFFFFFF;
    for (size_t i = 0; i < length; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc & 1) ? 0xEDB88320 ^ (crc >> 1) : crc >> 1;
    }
    return ~crc;
}

// A PNG whose header claims width x height, with a correct checksum so that only the size is wrong.
Bytes pngClaiming(Bytes png, uint32_t width, uint32_t height) {
    // The 8-byte signature is followed by the IHDR length at 8, its type at 12 and its data at 16,
    // so width is at 16 and height at 20.
    put32be(png, 16, width);
    put32be(png, 20, height);
    // The CRC covers the type and the 13 data bytes, 17 bytes from offset 12, and sits right after
    // them at 29.
    put32be(png, 29, crc32(&png[12], 17));
    return png;
}

// Offset of the image descriptor of a GIF's first image (after the global colour table and extensions).
size_t gifDescriptor(const Bytes& gif) {
    // 13 bytes of header and screen descriptor come first. The global colour table follows when
    // bit 0x80 of byte 10 is set, taking 3 << (N + 1) bytes for low bits N, so N = 7 gives 768.
    size_t at = 13 + ((gif[10] & 0x80) ? 3u << ((gif[10] & 7) + 1) : 0);
    while (gif[at] == 0x21) {  // extension blocks: label, then sub-blocks up to an empty one
        // Skips the introducer and the label. Each sub-block is a length byte and that many bytes,
        // and a zero length ends the extension.
        at += 2;
        while (gif[at]) at += gif[at] + 1u;
        ++at;
    }
    // 0x2C starts an image descriptor; anything else means the fixture's layout was misread.
    EXPECT_EQ(gif[at], 0x2C);
    return at;
}

}  // namespace

class Loading : public ImageTest {};

TEST_F(Loading, PicturesLoadTopRowFirstInTheLosslessFormats) {
    const struct {
        FREE_IMAGE_FORMAT format;
        const char* name;
    } formats[] = {{FIF_BMP, "a.bmp"}, {FIF_PNG, "a.png"}, {FIF_TARGA, "a.tga"}, {FIF_TIFF, "a.tif"}, {FIF_GIF, "a.gif"}};
    for (const auto& f : formats) {
        // Each format is written and read back. No two rows of sample are alike, so a picture read
        // bottom row first would not match.
        writeFile(f.name, encodePicture(f.format, sample()));
        int image = load(f.name);
        ASSERT_NE(image, 0) << f.name;
        EXPECT_EQ(look(frame(image)), sample()) << f.name;
        EXPECT_EQ(frameCount(image), 1);
    }
}

TEST_F(Loading, JpegPicturesLoadWithTheirSize) {
    writeFile("photo.jpg", encodePicture(FIF_JPEG, filled(40, 24, 'r')));
    int image = load("photo.jpg");
    ASSERT_NE(image, 0);
    EXPECT_EQ(ImageWidth(image), 40);
    EXPECT_EQ(ImageHeight(image), 24);
    // getPixelFast is used only between lock and unlock.
    frame(image).lock();
    uint32_t middle = frame(image).getPixelFast(20, 12);
    frame(image).unlock();
    // JPEG is lossy, so the channels are only bounded: red above 200, blue below 50.
    EXPECT_GT((middle >> 16) & 255, 200u);
    EXPECT_LT(middle & 255, 50u);
}

TEST_F(Loading, SixteenBitPicturesKeepTheHighByteOfEachChannel) {
    // Samples in red, green, blue order (grey takes the first); none spans the full range, so a picture
    // stretched between its darkest and lightest samples would show.
    const uint16_t samples[2][4] = {{0x4000, 0x1234, 0x80FF, 0xFFFF}, {0x8000, 0x0000, 0xC0DE, 0x7777}};
    // Each expected colour takes the high byte of each sample: 0x4000, 0x1234 and 0x80FF give
    // 0x401280. Grey repeats its one byte, so 0x4000 gives 0x404040. The fourth sample is alpha
    // for RGBA16, yet 0x7777 still reads back with FF in the top byte.
    const struct {
        FREE_IMAGE_TYPE type;
        int channels;
        uint32_t expected[2];
    } kinds[] = {
        {FIT_UINT16, 1, {0x404040, 0x808080}},
        {FIT_RGB16, 3, {0x401280, 0x8000C0}},
        {FIT_RGBA16, 4, {0x401280, 0x8000C0}},
    };
    for (const auto& kind : kinds) {
        FIBITMAP* deep = FreeImage_AllocateT(kind.type, 2, 1);
        // Samples are interleaved by channel within the single 2-pixel row.
        auto* line = reinterpret_cast<uint16_t*>(FreeImage_GetScanLine(deep, 0));
        for (int x = 0; x < 2; ++x)
            for (int c = 0; c < kind.channels; ++c) line[x * kind.channels + c] = samples[x][c];
        // Saved as PNG, which keeps 16 bits per sample; the bitmap is unloaded once written.
        FreeImage_Save(FIF_PNG, deep, path("deep.png").c_str(), 0);
        FreeImage_Unload(deep);
        int image = load("deep.png");
        ASSERT_NE(image, 0) << kind.channels << " channels";
        Canvas& loaded = frame(image);
        loaded.lock();
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(loaded.getPixelFast(x, 0), 0xFF000000 | kind.expected[x]) << kind.channels << " channels, pixel " << x;
        loaded.unlock();
    }
}

TEST_F(Loading, TheNameGivesTheFormatWhenTheContentsDoNot) {
    // Wireless bitmaps carry no signature: only their name tells what they are.
    Bytes wbmp = encodePicture(FIF_WBMP, {"#.#", ".#."});
    writeFile("mark.wbmp", wbmp);
    // The same bytes under a name that names no format.
    writeFile("mark.dat", wbmp);
    int image = load("mark.wbmp");
    ASSERT_NE(image, 0);
    EXPECT_EQ(look(frame(image)), (Picture{"#.#", ".#."}));
    // With neither a signature nor a known name, nothing is loaded.
    EXPECT_EQ(load("mark.dat"), 0);
    // The contents win over a misleading name.
    writeFile("really_a_png.bmp", encodePicture(FIF_PNG, {"rgb"}));
    image = load("really_a_png.bmp");
    ASSERT_NE(image, 0);
    EXPECT_EQ(look(frame(image)), Picture{"rgb"});
}

TEST_F(Loading, ProgramPathsAreResolvedIgnoringCaseWithBackslashes) {
    std::filesystem::create_directories(path("gfx"));
    writeFile("gfx/sprite.png", encodePicture(FIF_PNG, {"g#"}));
    // The folder and file were created in lower case; the name here differs in case and uses a
    // backslash.
    int image = LoadImage(text(path("") + "GFX\\Sprite.PNG"));
    ASSERT_NE(image, 0);
    EXPECT_EQ(look(frame(image)), Picture{"g#"});
}

TEST_F(Loading, SavedFramesLoadBackUnchanged) {
    int image = CreateImage(37, 23, 2);
    paint(frame(image, 1), sample());
    // Frame 1 of two is saved, and 1 reports success.
    EXPECT_EQ(SaveImage(image, text(path("saved.bmp")), 1), 1);
    int loaded = load("saved.bmp");
    ASSERT_NE(loaded, 0);
    EXPECT_EQ(look(frame(loaded)), sample());
    // A path into missing folders gives 0, not an error.
    EXPECT_EQ(SaveImage(image, text(path("no/such/folder/x.bmp")), 0), 0);
}

TEST_F(Loading, DamagedPicturesLoadAsNothing) {
    // Encoded once; each damage lambda copies its bytes before changing them.
    const Bytes bmp = encodePicture(FIF_BMP, sample());
    const Bytes png = encodePicture(FIF_PNG, sample());
    const Bytes jpeg = encodePicture(FIF_JPEG, sample());
    const Bytes gif = encodePicture(FIF_GIF, sample());
    const Bytes tga = encodePicture(FIF_TARGA, sample());
    using Damage = std::function<Bytes()>;
    // Offsets used: BMP width 18, height 22, bits per pixel 28 and pixel offset 10; TGA width 12
    // and height 14. In PNG, IDAT + 8 lies inside the compressed data, and changing it also leaves
    // the chunk's CRC wrong.
    const struct {
        const char* what;
        const char* name;
        Damage damage;
    } cases[] = {
        {"empty file", "e.png", [] { return Bytes{}; }},
        {"text named as a picture", "t.png", [] { return Bytes{'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'}; }},
        {"BMP cut in its header", "c.bmp", [&] { return cut(bmp, 30); }},
        {"BMP cut in its pixels", "c.bmp", [&] { return cut(bmp, bmp.size() / 2); }},
        {"BMP without its last byte", "c.bmp", [&] { return cut(bmp, bmp.size() - 1); }},
        {"PNG cut in its header", "c.png", [&] { return cut(png, 30); }},
        {"PNG cut in its pixels", "c.png", [&] { return cut(png, png.size() / 2); }},
        {"PNG without its last byte", "c.png", [&] { return cut(png, png.size() - 1); }},
        {"JPEG cut in its header", "c.jpg", [&] { return cut(jpeg, 60); }},
        {"JPEG cut in its pixels", "c.jpg", [&] { return cut(jpeg, jpeg.size() * 3 / 4); }},
        {"JPEG without its last byte", "c.jpg", [&] { return cut(jpeg, jpeg.size() - 1); }},
        {"GIF cut in its header", "c.gif", [&] { return cut(gif, 10); }},
        {"GIF cut in its pixels", "c.gif", [&] { return cut(gif, gif.size() / 2); }},
        {"GIF without its last byte", "c.gif", [&] { return cut(gif, gif.size() - 1); }},
        {"TGA cut in its pixels", "c.tga", [&] { return cut(tga, tga.size() / 2); }},
        {"BMP claiming 100000 x 100000", "h.bmp", [&] { Bytes b = bmp; put32le(b, 18, 100000); put32le(b, 22, 100000); return b; }},
        {"PNG claiming 60000 x 60000", "h.png", [&] { return pngClaiming(png, 60000, 60000); }},
        {"JPEG claiming 65000 x 65000", "h.jpg", [&] {
             Bytes b = jpeg;
             // In SOF0 the marker and the 2-byte length are followed by the precision byte, so
             // height is at +5 and width at +7.
             size_t sof = find(b, {0xFF, 0xC0});
             put16be(b, sof + 5, 65000);
             put16be(b, sof + 7, 65000);
             return b;
         }},
        {"GIF claiming 65535 x 65535", "h.gif", [&] {
             Bytes b = gif;
             // The screen size at 6 and 8 and the first image's size at descriptor + 5 and + 7
             // (after the separator, left and top) all claim 65535.
             put16le(b, 6, 65535);
             put16le(b, 8, 65535);
             size_t descriptor = gifDescriptor(b);
             put16le(b, descriptor + 5, 65535);
             put16le(b, descriptor + 7, 65535);
             return b;
         }},
        {"TGA claiming 65535 x 65535", "h.tga", [&] { Bytes b = tga; put16le(b, 12, 65535); put16le(b, 14, 65535); return b; }},
        {"BMP with 7 bits per pixel", "d.bmp", [&] { Bytes b = bmp; put16le(b, 28, 7); return b; }},
        {"BMP whose pixels start past its end", "d.bmp", [&] { Bytes b = bmp; put32le(b, 10, 0x7FFFFFF0); return b; }},
        {"PNG with damaged pixel data", "d.png", [&] { Bytes b = png; b[find(b, {'I', 'D', 'A', 'T'}) + 8] ^= 0x55; return b; }},
        {"JPEG with a bogus Huffman table", "d.jpg", [&] { Bytes b = jpeg; b[find(b, {0xFF, 0xC4}) + 4] = 0x3F; return b; }},
        {"GIF with a broken block structure", "d.gif", [&] { Bytes b = gif; b.back() = 0x99; return b; }},
    };
    for (const auto& c : cases) {
        // File names repeat between cases, so each case writes its file just before loading it.
        writeFile(c.name, c.damage());
        EXPECT_EQ(load(c.name), 0) << c.what;
    }
    // A missing file and a folder with a picture's name also give 0.
    EXPECT_EQ(load("missing.png"), 0);
    std::filesystem::create_directories(path("folder.png"));
    EXPECT_EQ(load("folder.png"), 0);
}

TEST_F(Loading, RandomlyDamagedPicturesNeverBreakTheLoader) {
    const struct {
        FREE_IMAGE_FORMAT format;
        const char* name;
    } formats[] = {{FIF_BMP, "f.bmp"}, {FIF_PNG, "f.png"}, {FIF_JPEG, "f.jpg"}, {FIF_GIF, "f.gif"}, {FIF_TARGA, "f.tga"}};
    // A fixed seed makes every run damage the files the same way.
    uint32_t seed = 12345;
    // A linear congruential step; unsigned arithmetic wraps it modulo 2^32.
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (const auto& f : formats) {
        const Bytes original = encodePicture(f.format, sample());
        for (int round = 0; round < 150; ++round) {
            Bytes damaged = original;
            // One to four flips. XOR with 1..255 always changes the byte.
            for (int flips = 1 + next() % 4; flips > 0; --flips) damaged[next() % damaged.size()] ^= uint8_t(1 + next() % 255);
            // In about a third of the rounds the file is also cut to a random shorter length,
            // which may be 0.
            if (next() % 3 == 0) damaged.resize(next() % damaged.size());
            writeFile(f.name, damaged);
            // Whatever the damage, the result is nothing or a whole picture of a size a canvas can have.
            if (int image = load(f.name)) {
                // The product is taken in 64 bits so it cannot overflow int.
                EXPECT_GT(ImageWidth(image) * int64_t(ImageHeight(image)), 0);
                FreeImage(image);
            }
        }
    }
}
