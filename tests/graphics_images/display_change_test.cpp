// Images belong to the open display: opening another display or ending graphics frees them all, and the
// module's destruction frees what is left. Run with the real host window and graphics module.
#include "graphics/display_test_support.h"
#include "graphics/image.h"
#include "graphics/image_commands.h"

using display_test::DisplayTest;

class ImagesOfADisplay : public DisplayTest {};

TEST_F(ImagesOfADisplay, AreFreedWhenTheDisplayIsReplacedOrClosed) {
    int drawn = CreateImage(8, 8, 2);
    int current = CreateImage(8, 8, 1);
    SetBuffer(ImageBuffer(current, 0));
    Graphics(320, 240, 0, 2);
    EXPECT_FALSE(isLiveImage(fromHandle<Image>(drawn)));
    EXPECT_FALSE(isLiveImage(fromHandle<Image>(current)));
    EXPECT_EQ(GraphicsBuffer(), FrontBuffer());

    // Images of the new display draw onto its buffers.
    int image = CreateImage(2, 1, 1);
    fromHandle<Image>(image)->frames[0]->setColor(0xFF00FF00);
    fromHandle<Image>(image)->frames[0]->fill({0, 0, 1, 1}, fromHandle<Image>(image)->frames[0]->colorPixel());
    SetBuffer(BackBuffer());
    DrawImage(image, 10, 20, 0);
    EXPECT_EQ(ReadPixel(10, 20, 0) & 0xFFFFFF, 0x00FF00);
    EndGraphics();
    EXPECT_FALSE(isLiveImage(fromHandle<Image>(image)));

    int left = CreateImage(4, 4, 1);
    graphics_destroy();
    EXPECT_FALSE(isLiveImage(fromHandle<Image>(left)));
    ASSERT_TRUE(graphics_create());
}
