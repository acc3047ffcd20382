/*
 * Owns one block of pixel memory and maps picture coordinates to bytes in it. Create drops the old
 * image before it checks its arguments, so a refused or failed call leaves the object empty.
 * SetPixel and GetPixel both go through PixelAddress, whose null answer covers an empty image as
 * well as coordinates out of range.
 */
#include "DIB.h"

#include <new>
#include <string.h>

CDIB::CDIB() : m_width(0), m_height(0), m_depth(0), m_pitch(0), m_pImage(nullptr)
{
}

CDIB::~CDIB()
{
    Destroy();
}

void CDIB::Destroy()
{
    delete[] m_pImage;
    m_pImage = nullptr;
    m_width = 0;
    m_height = 0;
    m_depth = 0;
    m_pitch = 0;
}

int CDIB::Create(long width, long height, unsigned short depth, unsigned long /*flags*/)
{
    Destroy();
    if (width < 1 || height < 1)
        return 0;
    if (depth != 24 && depth != 32)
        return 0;
    // Keep the image within a sane size so that the byte count cannot overflow.
    const long kMaxSide = 16384;
    if (width > kMaxSide || height > kMaxSide)
        return 0;
    // Rounds the row's bits up to whole 32-bit units: 5 pixels at 24 bits are 120 bits, (120 + 31)
    // / 32 = 4 units, so 16 bytes.
    long pitch = ((width * depth + 31) / 32) * 4;
    size_t size = (size_t)pitch * (size_t)height;
    unsigned char* pImage = new (std::nothrow) unsigned char[size];
    if (!pImage)
        return 0;
    memset(pImage, 0, size);
    m_pImage = pImage;
    m_width = width;
    m_height = height;
    m_depth = depth;
    m_pitch = pitch;
    return 1;
}

unsigned char* CDIB::PixelAddress(int x, int y) const
{
    if (!m_pImage || x < 0 || y < 0 || x >= m_width || y >= m_height)
        return nullptr;
    // Rows are stored bottom-up.
    long row = m_height - 1 - y;
    // In a 5 x 3 image at 24 bits, pixel (2, 0) is in stored row 2, at byte 2 * 16 + 2 * 3 = 38.
    return m_pImage + (size_t)row * (size_t)m_pitch + (size_t)x * (m_depth / 8);
}

int CDIB::SetPixel(int x, int y, unsigned long colour)
{
    unsigned char* p = PixelAddress(x, y);
    if (!p)
        return 0;
    p[0] = (unsigned char)((colour >> 16) & 0xFF);  // blue
    p[1] = (unsigned char)((colour >> 8) & 0xFF);   // green
    p[2] = (unsigned char)(colour & 0xFF);          // red
    if (m_depth == 32)
        p[3] = 0;
    return 1;
}

unsigned long CDIB::GetPixel(int x, int y) const
{
    const unsigned char* p = PixelAddress(x, y);
    if (!p)
        return 0;
    return (unsigned long)p[2] | ((unsigned long)p[1] << 8) | ((unsigned long)p[0] << 16);
}
