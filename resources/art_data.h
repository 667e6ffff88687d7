/*
 * ART_DATA.H -- the art files of resources/art, embedded in the program at
 * build time: the bytes of each file and their count.
 */
#pragma once

#include <stddef.h>

extern const unsigned char art_black_sun_bmp[];
extern const size_t art_black_sun_bmp_size;
extern const unsigned char art_vorn_bitmap_bmp[];
extern const size_t art_vorn_bitmap_bmp_size;
extern const unsigned char art_vornicon_ico[];
extern const size_t art_vornicon_ico_size;
