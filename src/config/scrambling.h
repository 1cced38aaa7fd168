// The scrambling of definition files (".tr0"), both ways.
//
// A scrambled file begins with an integer key K on a line of its own; the
// byte c at position p of a later line is stored as
// s = (c - (p mod K) + K - 1) mod 256, and the line reader turns s back
// into c = (s + (p mod K) - K + 1) mod 256. Position 0 is the line's first
// non-blank character; the reader decodes the blanks before it at position
// 0 too, before it skips them. Line feeds are stored unchanged.
#ifndef LAGETRANS_CONFIG_SCRAMBLING_H
#define LAGETRANS_CONFIG_SCRAMBLING_H

#include <cstddef>
#include <cstdint>

// The byte stored for c at position of a line, key at least 1.
unsigned char scramble_byte(unsigned char c, std::int64_t position, std::int32_t key);

// The byte that the stored byte s at position of a line stands for, key at
// least 1.
unsigned char descramble_byte(unsigned char s, std::int64_t position, std::int32_t key);

// True for the blank characters of the C locale, which the reader skips
// before a line's first significant character.
bool is_scrambling_blank(unsigned char c);

// Stores the length bytes of one line (without its line feed) scrambled
// with key (at least 1) into stored, which holds length bytes (it may be
// line itself). Returns the index of the line's first non-blank byte
// (length when there is none): the position of byte i is 0 before it and
// i - first from it on.
std::size_t scramble_line(const char *line, std::size_t length, std::int32_t key, char *stored);

#endif
