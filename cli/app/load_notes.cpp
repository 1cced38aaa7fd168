/*
 * Reports each load note of a directory as one message, leaving out the line number when it is not
 * positive.
 */
#include "app/load_notes.h"

#include "app/report.h"

void report_load_notes(const char *command, const lagetrans::Directory &directory) {
    for (const lagetrans::LoadNote &note : directory.notes()) {
        const std::string where =
            note.line > 0 ? note.file + ", line " + std::to_string(note.line) : note.file;
        report_error(command, where + ": " + note.text);
    }
}
