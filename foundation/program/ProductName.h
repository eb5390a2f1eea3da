// The product's name: one definition for the code and for the resource scripts, which see only the macros.
#pragma once

#define VELMORAN_PRODUCT_NAME "Velmoran"
#define VELMORAN_PRODUCT_FULL_NAME VELMORAN_PRODUCT_NAME " Word Processor"

#ifndef RC_INVOKED
inline constexpr char kProductName[] = VELMORAN_PRODUCT_NAME;
inline constexpr char kProductFullName[] = VELMORAN_PRODUCT_FULL_NAME;
#endif
