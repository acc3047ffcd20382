// CDIB of DOLM.dll: creation, the stored pixel layout and bounds of SetPixel.
#include <gtest/gtest.h>

#include "DIB.h"

// Checks the image memory itself as well as the getters: rows are stored bottom-up, padded to four
// bytes, with blue first. Create has to succeed before pixels can be set, and a refused Create
// leaves no image at all. Here 160 * 3 = 480 bytes is already a multiple of four, so the pitch has
// no padding.
TEST(DIB, CreateKeepsSizeAndDepthAndZeroesTheImage)
{
    CDIB dib;
    ASSERT_EQ(1, dib.Create(160, 43, 24, 0));
    EXPECT_EQ(160, dib.GetWidth());
    EXPECT_EQ(43, dib.GetHeight());
    EXPECT_EQ(24, dib.GetDepth());
    ASSERT_NE(nullptr, dib.GetImage());
    EXPECT_EQ(480, dib.GetPitch());
    for (long i = 0; i < dib.GetPitch() * dib.GetHeight(); i++)
        ASSERT_EQ(0, dib.GetImage()[i]);
}

TEST(DIB, RowsArePaddedToFourBytes)
{
    CDIB dib;
    ASSERT_EQ(1, dib.Create(3, 2, 24, 0));
    // Three pixels take 9 bytes, padded to 12.
    EXPECT_EQ(12, dib.GetPitch());
}

TEST(DIB, SetPixelStoresBottomUpRowsAsBlueGreenRed)
{
    CDIB dib;
    ASSERT_EQ(1, dib.Create(4, 3, 24, 0));
    // Top row of the shown image is the last stored row.
    EXPECT_EQ(1, dib.SetPixel(1, 0, 0x00332211));
    // Row 0 of three is stored row 2, and pixel 1 starts 3 bytes in: 2 * 12 + 3 = 27.
    const unsigned char* p = dib.GetImage() + 2 * dib.GetPitch() + 3;
    EXPECT_EQ(0x33, p[0]);
    EXPECT_EQ(0x22, p[1]);
    EXPECT_EQ(0x11, p[2]);
    EXPECT_EQ(0x00332211u, dib.GetPixel(1, 0));
    // The first stored row, where the pixel would land if rows were not flipped.
    EXPECT_EQ(0u, dib.GetPixel(1, 2));
}

TEST(DIB, CoordinatesOutsideTheImageAreIgnored)
{
    CDIB dib;
    ASSERT_EQ(1, dib.Create(4, 3, 24, 0));
    EXPECT_EQ(0, dib.SetPixel(-1, 0, 0xFFFFFF));
    EXPECT_EQ(0, dib.SetPixel(4, 0, 0xFFFFFF));
    EXPECT_EQ(0, dib.SetPixel(0, 3, 0xFFFFFF));
    EXPECT_EQ(0, dib.SetPixel(0, -1, 0xFFFFFF));
    for (long i = 0; i < dib.GetPitch() * dib.GetHeight(); i++)
        ASSERT_EQ(0, dib.GetImage()[i]);
    CDIB empty;
    // Without a Create there is no image, and every coordinate is outside.
    EXPECT_EQ(0, empty.SetPixel(0, 0, 1));
}

TEST(DIB, InvalidSizesAndDepthsAreRefused)
{
    CDIB dib;
    EXPECT_EQ(0, dib.Create(0, 10, 24, 0));
    EXPECT_EQ(0, dib.Create(10, -1, 24, 0));
    EXPECT_EQ(0, dib.Create(16385, 10, 24, 0));
    for (unsigned short depth : {1, 7, 8, 16})
        EXPECT_EQ(0, dib.Create(10, 10, depth, 0)) << depth;
    EXPECT_EQ(nullptr, dib.GetImage());
    EXPECT_EQ(0, dib.GetWidth());
    EXPECT_EQ(0, dib.GetDepth());
    // A refused Create also lets go of the image made before.
    ASSERT_EQ(1, dib.Create(2, 2, 24, 0));
    EXPECT_EQ(0, dib.Create(2, 2, 8, 0));
    EXPECT_EQ(nullptr, dib.GetImage());
}

TEST(DIB, ThirtyTwoBitPixelsKeepAZeroFourthByte)
{
    CDIB dib;
    ASSERT_EQ(1, dib.Create(3, 2, 32, 0));
    EXPECT_EQ(12, dib.GetPitch());
    // The top byte 0xFF must not reach the fourth byte of the pixel.
    EXPECT_EQ(1, dib.SetPixel(2, 1, 0xFF665544));
    const unsigned char* p = dib.GetImage() + 2 * 4;  // bottom row, third pixel
    EXPECT_EQ(0x66, p[0]);
    EXPECT_EQ(0x55, p[1]);
    EXPECT_EQ(0x44, p[2]);
    EXPECT_EQ(0x00, p[3]);
    EXPECT_EQ(0x665544u, dib.GetPixel(2, 1));
}
