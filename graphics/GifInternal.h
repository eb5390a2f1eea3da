// The LZW coding and the colour histogram of the GIF codec; internal to its .cpp files.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class TStream;

// Decodes a frame's data (the minimum code size byte, then the sub-blocks) into rows (top row first)
// of width pixels of depth 1, 4 or 8 bits. Never reads past size nor writes outside the rows; damaged
// data stops decoding and leaves the rows it did not reach as they were.
void DecodeGifLzw(const uint8_t* data, size_t size, void* const* rows, int width, int height, int depth,
                  bool interlaced);
// Encodes pixel values (one byte each, top row first; each below 2^bitsPerPixel) into out: the
// minimum code size byte, sub-blocks of at most 255 bytes and the terminator.
void EncodeGifLzw(const uint8_t* pixels, size_t count, int bitsPerPixel, TStream& out);
// Reduces 24-bit rows (blue, green, red; top first) to 256 colours: the palette (RGB triples) and one
// index per pixel, top row first.
void ReduceByHistogram(void* const* rows, int width, int height, uint8_t palette[256][3],
                       std::vector<uint8_t>& indexes);
