// What a Directory passed over while it loaded (lines of its optional
// files that could not be used), reported by every command that loads one.
#ifndef LAGETRANS_CLI_APP_LOAD_NOTES_H
#define LAGETRANS_CLI_APP_LOAD_NOTES_H

#include "lagetrans/prepared.hpp"

// One message per note: "FILE, line N: why; line passed over".
void report_load_notes(const char *command, const lagetrans::Directory &directory);

#endif
