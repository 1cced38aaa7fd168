// Platform layer: the one place that knows how the host opens and reads
// the library's text files.
//
// The files are line-oriented text read in text mode, in which a carriage
// return directly before a line feed is dropped. On Windows the C runtime's
// text mode does that; elsewhere text_getc does it itself, so that CR LF
// files read alike on every platform. Characters are read without
// per-character locking: each FILE belongs to one call of the library.
#ifndef LAGETRANS_CONFIG_TEXT_FILE_H
#define LAGETRANS_CONFIG_TEXT_FILE_H

#include <cstdio>

// Separator that the readers put between a directory and a file name.
#if defined(_WIN32)
constexpr char kPathSeparator = '\\';
#else
constexpr char kPathSeparator = '/';
#endif

// Room for a path that open_text_file maps, terminator included: more than
// any path the readers compose (a directory of at most 298 characters, the
// separator and a file name).
constexpr int kTextFilePathSize = 512;

// Opens path for reading in text mode; nullptr when it cannot be opened
// (a directory counts as a file that cannot be opened).
//
// A directory text written for Windows names the same files everywhere: on
// other platforms every backslash of path is read as '/', so data\systems,
// data\systems\ and data\\systems reach data/systems (a doubled separator
// counts as one, as on Windows). The mapped path is built on the stack; a
// path of kTextFilePathSize characters or more counts as a file that cannot
// be opened there.
std::FILE *open_text_file(const char *path);

// Closes a file opened with open_text_file.
void close_text_file(std::FILE *file);

// Next character of a text-mode file, or EOF.
inline int text_getc(std::FILE *file) {
#if defined(_WIN32)
    return _getc_nolock(file);
#else
    const int c = getc_unlocked(file);
    if (c != '\r') return c;
    const int next = getc_unlocked(file);
    if (next == '\n') return '\n';
    if (next != EOF) std::ungetc(next, file);
    return c;
#endif
}

// Reads a line of a text-mode file as fgets does: at most size - 1
// characters, through the line feed, with a carriage return directly before
// a line feed dropped as text_getc drops it; nullptr when nothing could be
// read. The whole line is read at once, without locking the file.
char *text_gets(char *buffer, int size, std::FILE *file);

#endif
