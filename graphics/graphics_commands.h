// The graphics commands as compiled programs call them: cdecl functions named as their signatures.
#pragma once

// Strings are passed only by pointer, so the declaration alone is enough here.
struct RtString;

// Drivers, modes, buffers and the pointer.
int CountGfxDrivers();
RtString* GfxDriverName(int driver);
void SetGfxDriver(int driver);
int CountGfxModes();
int GfxModeExists(int width, int height, int depth);
int GfxModeWidth(int mode);
int GfxModeHeight(int mode);
int GfxModeDepth(int mode);
int AvailVidMem();
int TotalVidMem();
void Graphics(int width, int height, int depth, int mode);
void EndGraphics();
void SetGamma(int srcRed, int srcGreen, int srcBlue, float destRed, float destGreen, float destBlue);
void UpdateGamma(int calibrate);
float GammaRed(int red);
float GammaGreen(int green);
float GammaBlue(int blue);
int FrontBuffer();
int BackBuffer();
int ScanLine();
void VWait(int frames);
void Flip(int vwait);
int GraphicsWidth();
int GraphicsHeight();
int GraphicsDepth();
void SetBuffer(int buffer);
int GraphicsBuffer();
void ShowPointer();
void HidePointer();

// Drawing.
int SaveBuffer(int buffer, RtString* file);
void LockBuffer(int buffer);
void UnlockBuffer(int buffer);
int ReadPixel(int x, int y, int buffer);
void WritePixel(int x, int y, int argb, int buffer);
int ReadPixelFast(int x, int y, int buffer);
void WritePixelFast(int x, int y, int argb, int buffer);
void CopyPixel(int srcX, int srcY, int srcBuffer, int destX, int destY, int destBuffer);
void CopyPixelFast(int srcX, int srcY, int srcBuffer, int destX, int destY, int destBuffer);
void Origin(int x, int y);
void Viewport(int x, int y, int width, int height);
// Each component is expected in 0..255; a larger value spills into the neighbouring channel when
// packed.
void Color(int red, int green, int blue);
void GetColor(int x, int y);
int ColorRed();
int ColorGreen();
int ColorBlue();
void ClsColor(int red, int green, int blue);
void Cls();
void Plot(int x, int y);
void Rect(int x, int y, int width, int height, int solid);
void Oval(int x, int y, int width, int height, int solid);
void Line(int x1, int y1, int x2, int y2);
void CopyRect(int sourceX, int sourceY, int width, int height, int destX, int destY, int srcBuffer, int destBuffer);

// Fonts and text.
void SetFont(int font);
// When centreX or centreY is nonzero, (x, y) moves back by half the string width or half the font
// height.
void Text(int x, int y, RtString* text, int centreX, int centreY);
// The three flags are nonzero-or-zero and combine into the font style bits.
int LoadFont(RtString* fontName, int height, int bold, int italic, int underline);
// Freeing the font in use first switches back to the display's default font.
void FreeFont(int font);
// The widest advance of the font, which is not the widest cell.
int FontWidth();
int FontHeight();
int StringWidth(RtString* string);
int StringHeight(RtString* string);

// Movies.
int OpenMovie(RtString* file);
int DrawMovie(int movie, int x, int y, int width, int height);
int MovieWidth(int movie);
int MovieHeight(int movie);
int MoviePlaying(int movie);
void CloseMovie(int movie);

// The console.
void Write(RtString* string);
void Print(RtString* string);
RtString* Input(RtString* prompt);
void Locate(int x, int y);
