// The image, collision and transform commands, as the graphics command table registers them. Images,
// frames and buffers are handles (the objects' addresses); strings are consumed.
#pragma once

struct RtString;

// Making, copying, freeing and saving images.
int LoadImage(RtString* file);
int LoadAnimImage(RtString* file, int cellWidth, int cellHeight, int first, int count);
int CreateImage(int width, int height, int frames);
int CopyImage(int image);
void FreeImage(int image);
int SaveImage(int image, RtString* file, int frame);
int ImageBuffer(int image, int frame);

// Handles, mask colours and the per-frame queries.
void MaskImage(int image, int red, int green, int blue);
void HandleImage(int image, int x, int y);
void MidHandle(int image);
void AutoMidHandle(int enable);
int ImageWidth(int image);
int ImageHeight(int image);
int ImageXHandle(int image);
int ImageYHandle(int image);

// Drawing onto the current buffer and grabbing from it.
void DrawImage(int image, int x, int y, int frame);
void DrawBlock(int image, int x, int y, int frame);
void DrawImageRect(int image, int x, int y, int rectX, int rectY, int rectWidth, int rectHeight, int frame);
void DrawBlockRect(int image, int x, int y, int rectX, int rectY, int rectWidth, int rectHeight, int frame);
void TileImage(int image, int x, int y, int frame);
void TileBlock(int image, int x, int y, int frame);
void GrabImage(int image, int x, int y, int frame);

// Overlap and pixel-exact collision tests.
int RectsOverlap(int x1, int y1, int width1, int height1, int x2, int y2, int width2, int height2);
int ImagesOverlap(int image1, int x1, int y1, int image2, int x2, int y2);
int ImagesCollide(int image1, int x1, int y1, int frame1, int image2, int x2, int y2, int frame2);
int ImageRectOverlap(int image, int x, int y, int rectX, int rectY, int rectWidth, int rectHeight);
int ImageRectCollide(int image, int x, int y, int frame, int rectX, int rectY, int rectWidth, int rectHeight);

// Transforms of every frame, and pictures scaled to a whole buffer.
void ScaleImage(int image, float xScale, float yScale);
void ResizeImage(int image, float width, float height);
void RotateImage(int image, float angle);
void TFormImage(int image, float a, float b, float c, float d);
void TFormFilter(int enable);
int LoadBuffer(int buffer, RtString* file);
