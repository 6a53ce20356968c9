// The one unsigned 128-bit type of the tools, for counts, products and sums that 64 bits cannot
// hold; a GCC and Clang extension, header only.
#pragma once

__extension__ typedef unsigned __int128 wide;
