// CDIB: a device-independent bitmap held in memory. The pixel rows are stored bottom-up,
// each padded to a multiple of four bytes, so that the image shows upright when drawn with
// a BITMAPINFOHEADER of the same width, a positive height and the same bit count. A pixel
// is stored as the bytes blue, green, red (and a zero byte at 32 bits).
#pragma once

#include "DolmApi.h"

class DOLM_API CDIB
{
public:
    CDIB();
    virtual ~CDIB();

    // Allocates a zero-filled image. Depths 24 and 32 are supported; answers 0 for any other
    // depth, a width or height below 1 or above 16384 (the image is then empty). The flags
    // are reserved and ignored.
    int Create(long width, long height, unsigned short depth, unsigned long flags);
    void Destroy();

    long GetWidth() const { return m_width; }
    long GetHeight() const { return m_height; }
    unsigned short GetDepth() const { return m_depth; }
    // Bytes of one stored row.
    long GetPitch() const { return m_pitch; }
    unsigned char* GetImage() const { return m_pImage; }

    // Sets pixel (x, y), with row y counted from the top of the shown image, to a colour
    // value 0x00BBGGRR (its top byte is ignored). Coordinates outside the image are
    // ignored: answers 0 then, else 1.
    int SetPixel(int x, int y, unsigned long colour);
    // The colour value of pixel (x, y) in the form SetPixel takes it; 0 outside the image.
    unsigned long GetPixel(int x, int y) const;

private:
    CDIB(const CDIB&) = delete;
    CDIB& operator=(const CDIB&) = delete;

    unsigned char* PixelAddress(int x, int y) const;

    long m_width;
    long m_height;
    unsigned short m_depth;
    long m_pitch;
    unsigned char* m_pImage;
};
