/*
 * Turns a result code and a file name into a German message in the caller's wide text. The code is
 * looked up first in a table of single codes, whose rows hold the text before and after the file
 * name, then in two code ranges whose messages end with an entry number computed from the code.
 * The pieces are written one after another through small append helpers that share one running
 * length. Both tables are constant and the helpers work only on the caller's buffer, so calls
 * share no changing state.
 */
#include "errors/messages.h"

#include <cstdio>

namespace {

// The texts are UTF-16 literals, so that ä, ö, ü and ß are the single units
// U+00E4, U+00F6, U+00FC and U+00DF of the caller's wide text.
constexpr const char16_t *kReadError = u"Lesefehler in ";

// One message: the text before the file name, and the text after it. A row
// without a text after the file name (nullptr) is a fixed text that does not
// name a file.
struct MessageRow {
    // Compared for equality with the code passed to compose_message. Height model codes c arrive
    // as 1000 + c, so they cannot be mistaken for those of the definition file: 27 speaks of the
    // semi-major axis in a definition file, 1027 of the Bessel one in the height model.
    std::int32_t code;
    // Where a file name follows, this text ends with a blank, because compose_message puts nothing
    // between the pieces.
    const char16_t *before;
    // The test is for nullptr and not for an empty text: a row whose text here is empty still gets
    // the file name, which then ends the message. A non-empty text starts with its own blank.
    const char16_t *after;
};

// Each code stands here once, and none lies in the ranges of kFamilies. The rows ascend for the
// reader only, as the search doesn't rely on it. Several blocks are tied by offsets: a datum value
// read in the target role has its source code plus 41 (29 becomes 70, 48 becomes 89), and a failed
// value check in the definition file has the code of the failed read plus 100 (12 becomes 112, 28
// becomes 128). Some texts occur under more than one code, such as 207 and 208, so a code can't be
// recovered from its message.
constexpr MessageRow kMessages[] = {
    // Catalogue "DEFAULT"
    {1, u"Definitionsdatei ", u" kann zum Lesen nicht geöffnet werden"},
    {2, u"Lesen der Anzahl der Koordinatensysteme in der Definitionsdatei ", u""},

    // System definition file: lines 1 to 40, datum lines in the source role
    {7, u"Parameterdatei ", u" existiert nicht"},
    {8, kReadError, u" beim Lesen der Lagestatusangabe"},
    {9, kReadError, u" beim Vergleichen der Lagestatusangaben"},
    {10, kReadError, u" beim Lesen der Bezeichnung des Systems"},
    {11, kReadError, u" beim Lesen der Bezeichnung des Ellipsoids"},
    {12, kReadError, u" beim Lesen der Abbildungsart"},
    {13, kReadError, u" beim Lesen der Breite des Nullpunkts"},
    {14, kReadError, u" beim Lesen der Länge des Nullpunkts"},
    {15, kReadError, u" beim Lesen der Additionskonstante in Y"},
    {16, kReadError, u" beim Lesen der Additionskonstante in X"},
    {17, kReadError, u" beim Lesen der dekadischen Ergänzung"},
    {18, kReadError, u" beim Lesen des Maßstabs des Meridians"},
    {19, kReadError, u" beim Lesen der Verschiebung in Y"},
    {20, kReadError, u" beim Lesen der Verschiebung in X"},
    {21, kReadError, u" beim Lesen der Verdrehung"},
    {22, kReadError, u" beim Lesen der Verschiebung in Y"},
    {23, kReadError, u" beim Lesen der Verschiebung in X"},
    {24, kReadError, u" beim Lesen der Nullpunktskoordinate in Y"},
    {25, kReadError, u" beim Lesen der Nullpunktskoordinate in X"},
    {26, kReadError, u" beim Lesen des Maßstabs"},
    {27, kReadError, u" beim Lesen der großen Halbachse"},
    {28, kReadError, u" beim Lesen der kleinen Halbachse"},
    {29, kReadError, u" beim Lesen der Translation in X"},
    {30, kReadError, u" beim Lesen der Translation in Y"},
    {31, kReadError, u" beim Lesen der Translation in Z"},
    {32, kReadError, u" beim Lesen der Rotation um X"},
    {33, kReadError, u" beim Lesen der Rotation um Y"},
    {34, kReadError, u" beim Lesen der Rotation um Z"},
    {35, kReadError, u" beim Lesen des Maßstabs"},
    {36, kReadError, u" beim Lesen der Nullpunktreduktion in X"},
    {37, kReadError, u" beim Lesen der Nullpunktreduktion in Y"},
    {38, kReadError, u" beim Lesen der Nullpunktreduktion in Z"},
    {39, kReadError, u" beim Lesen der Translation in X zum Zwischensystem"},
    {40, kReadError, u" beim Lesen der Translation in Y zum Zwischensystem"},
    {41, kReadError, u" beim Lesen der Translation in Z zum Zwischensystem"},
    {42, kReadError, u" beim Lesen der Rotation um X zum Zwischensystem"},
    {43, kReadError, u" beim Lesen der Rotation um Y zum Zwischensystem"},
    {44, kReadError, u" beim Lesen der Rotation um Z zum Zwischensystem"},
    {45, kReadError, u" beim Lesen des Maßstabs zum Zwischensystem"},
    {46, kReadError, u" beim Lesen der Nullpunktreduktion in X zum Zwischensystem"},
    {47, kReadError, u" beim Lesen der Nullpunktreduktion in Y zum Zwischensystem"},
    {48, kReadError, u" beim Lesen der Nullpunktreduktion in Z zum Zwischensystem"},

    // System definition file: datum lines 21 to 40 in the target role
    {70, kReadError, u" beim Lesen der Translation in X"},
    {71, kReadError, u" beim Lesen der Translation in Y"},
    {72, kReadError, u" beim Lesen der Translation in Z"},
    {73, kReadError, u" beim Lesen der Rotation um X"},
    {74, kReadError, u" beim Lesen der Rotation um Y"},
    {75, kReadError, u" beim Lesen der Rotation um Z"},
    {76, kReadError, u" beim Lesen des Maßstabs"},
    {77, kReadError, u" beim Lesen der Nullpunktreduktion in X"},
    {78, kReadError, u" beim Lesen der Nullpunktreduktion in Y"},
    {79, kReadError, u" beim Lesen der Nullpunktreduktion in Z"},
    {80, kReadError, u" beim Lesen der Translation in X zum Zwischensystem"},
    {81, kReadError, u" beim Lesen der Translation in Y zum Zwischensystem"},
    {82, kReadError, u" beim Lesen der Translation in Z zum Zwischensystem"},
    {83, kReadError, u" beim Lesen der Rotation um X zum Zwischensystem"},
    {84, kReadError, u" beim Lesen der Rotation um Y zum Zwischensystem"},
    {85, kReadError, u" beim Lesen der Rotation um Z zum Zwischensystem"},
    {86, kReadError, u" beim Lesen des Maßstabs zum Zwischensystem"},
    {87, kReadError, u" beim Lesen der Nullpunktreduktion in X zum Zwischensystem"},
    {88, kReadError, u" beim Lesen der Nullpunktreduktion in Y zum Zwischensystem"},
    {89, kReadError, u" beim Lesen der Nullpunktreduktion in Z zum Zwischensystem"},

    // Transformation core and driver
    {90, u"Keine Konvergenz bei der Berechnung der geographischen Koordinaten", nullptr},
    {92, u"Keine Konvergenz bei der Berechnung der Undulation zur Reduzierung der Normalhöhe", nullptr},
    {93, u"Zur Lagestatusangabe existiert keine Parameterdatei", nullptr},

    // End of file or failed read in any reader
    {100, kReadError, u""},

    // Value checks of a definition file
    {112, kReadError, u" beim Prüfen der Abbildungsart"},
    {113, kReadError, u" beim Prüfen der Breite des Nullpunkts"},
    {114, kReadError, u" beim Prüfen der Länge des Nullpunkts"},
    {127, kReadError, u" beim Prüfen der großen Halbachse"},
    {128, kReadError, u" beim Prüfen der kleinen Halbachse"},

    // Soldner to geographic
    {201, u"Keine Konvergenz bei der Bestimmung von e**2 bei der Umwandlung von Soldner- in geographische Koordinaten", nullptr},
    {202, u"Keine Konvergenz bei der Berechnung des Meridianbogens bei der Umwandlung von Soldner- in geographische Koordinaten", nullptr},
    {203, u"Keine Konvergenz bei der Berechnung von e(phif) bei der Umwandlung von Soldner- in geographische Koordinaten", nullptr},
    {204, u"Keine Konvergenz bei der Berechnung der Fußpunktbreite bei der Umwandlung von Soldner- in geographische Koordinaten", nullptr},
    {205, u"Keine Konvergenz bei der Berechnung der Gesamtbogenlänge bei der Umwandlung von Soldner- in geographische Koordinaten", nullptr},
    {206, u"Keine Konvergenz bei der Berechnung der Breite bei der Umwandlung von Soldner- in geographische Koordinaten", nullptr},
    {207, u"Keine Konvergenz bei der Berechnung der Länge bei der Umwandlung von Soldner- in geographische Koordinaten", nullptr},
    {208, u"Keine Konvergenz bei der Berechnung der Länge bei der Umwandlung von Soldner- in geographische Koordinaten", nullptr},

    // Conformal to geographic
    {301, u"Keine Konvergenz bei der Bestimmung von e**2 bei der Umwandlung von konformen in geographische Koordinaten", nullptr},
    {302, u"Keine Konvergenz bei der Berechnung des Meridianbogens bei der Umwandlung von konformen in geographische Koordinaten", nullptr},
    {303, u"Keine Konvergenz bei der Berechnung von e(phi) bei der Umwandlung von konformen in geographische Koordinaten", nullptr},
    {304, u"Keine Konvergenz bei der Berechnung der geographischen Koordinaten bei der Umwandlung von konformen in geographische Koordinaten", nullptr},
    {305, u"Keine Konvergenz bei der Bestimmung von phi bei der Umwandlung von konformen in geographische Koordinaten", nullptr},

    // Geographic to Soldner
    {401, u"Keine Konvergenz bei der Bestimmung von e**2 bei der Umwandlung von geographischen in Soldner-Koordinaten", nullptr},
    {402, u"Keine Konvergenz bei der Berechnung des Meridianbogens bei der Umwandlung von geographischen in Soldner-Koordinaten", nullptr},
    {403, u"Keine Konvergenz bei der Fußpunktbreite bei der Umwandlung von geographischen in Soldner-Koordinaten", nullptr},
    {404, u"Keine Konvergenz bei der y-Koordinatenberechnung bei der Umwandlung von geographischen in Soldner-Koordinaten", nullptr},
    {405, u"Keine Konvergenz bei der Meridianbogenberechnung bei der Umwandlung von geographischen in Soldner-Koordinaten", nullptr},

    // Geographic to conformal
    {501, u"Keine Konvergenz bei der Bestimmung der Koordinaten bei der Umwandlung von geographischen in konforme Koordinaten", nullptr},
    {502, u"Keine Konvergenz bei der Bestimmung von e**2 bei der Umwandlung von geographischen in konforme Koordinaten", nullptr},
    {503, u"Keine Konvergenz bei der Berechnung des Meridianbogens bei der Umwandlung von geographischen in konforme Koordinaten", nullptr},

    // Height model "hoehe.ini"
    {1027, kReadError, u" beim Lesen der großen Halbachse von Bessel"},
    {1028, kReadError, u" beim Lesen der kleinen Halbachse von Bessel"},
    {1029, kReadError, u" beim Lesen der X-Verschiebung"},
    {1030, kReadError, u" beim Lesen der Y-Verschiebung"},
    {1031, kReadError, u" beim Lesen der Z-Verschiebung"},
    {1032, kReadError, u" beim Lesen des ersten Drehwinkels"},
    {1033, kReadError, u" beim Lesen des zweiten Drehwinkels"},
    {1034, kReadError, u" beim Lesen des dritten Drehwinkels"},
    {1035, kReadError, u" beim Lesen des Maßstabs"},
    {1036, kReadError, u" beim Lesen des X-Wertes im Schwerpunkt"},
    {1037, kReadError, u" beim Lesen des Y-Wertes im Schwerpunkt"},
    {1038, kReadError, u" beim Lesen des Z-Wertes im Schwerpunkt"},
    {1039, kReadError, u" beim Lesen der X-Verschiebung zum Zwischensystem"},
    {1040, kReadError, u" beim Lesen der Y-Verschiebung zum Zwischensystem"},
    {1041, kReadError, u" beim Lesen der Z-Verschiebung zum Zwischensystem"},
    {1042, kReadError, u" beim Lesen des ersten Drehwinkels zum Zwischensystem"},
    {1043, kReadError, u" beim Lesen des zweiten Drehwinkels zum Zwischensystem"},
    {1044, kReadError, u" beim Lesen des dritten Drehwinkels zum Zwischensystem"},
    {1045, kReadError, u" beim Lesen des Maßstabs zum Zwischensystem"},
    {1046, kReadError, u" beim Lesen des X-Wertes im Schwerpunkt zum Zwischensystem"},
    {1047, kReadError, u" beim Lesen des Y-Wertes im Schwerpunkt zum Zwischensystem"},
    {1048, kReadError, u" beim Lesen des Z-Wertes im Schwerpunkt zum Zwischensystem"},
    {1049, kReadError, u" beim Prüfen der großen Halbachse von Bessel"},
    {1050, kReadError, u" beim Prüfen der kleinen Halbachse von Bessel"},
    {1090, u"Keine Konvergenz bei der Berechnung der geographischen Koordinaten", nullptr},
    {1100, kReadError, u""},
    {1101, kReadError, u" beim Lesen der Länge des Fundamentalpunktes Rauenberg"},
    {1102, kReadError, u" beim Lesen der Breite des Fundamentalpunktes Rauenberg"},
    {1103, kReadError, u" beim Lesen der Lotabweichung im Fundamentalpunkt Rauenberg"},
    {1104, kReadError, u" beim Lesen der Lotabweichung im Fundamentalpunkt Rauenberg"},
    {1105, kReadError, u" beim Lesen der Höhenanomalie im Fundamentalpunkt Rauenberg"},
    {1106, kReadError, u" beim Lesen der Bereichsangaben für die Länge der absoluten Höhenanomalien"},
    {1107, kReadError, u" beim Lesen der Bereichsangaben für die Breite der absoluten Höhenanomalien"},
    {1108, u"Für diese Länge bzw. Breite liegt kein Geoidmodell vor", nullptr},
    {1109, kReadError, u" beim Lesen der absoluten Undulationen"},
    {1110, u"Datei ", u" existiert nicht oder kann zum Lesen nicht geöffnet werden"},
    {1127, kReadError, u" beim Lesen der großen Halbachse vom GRS80"},
    {1128, kReadError, u" beim Lesen der kleinen Halbachse vom GRS80"},
    {1149, kReadError, u" beim Prüfen der großen Halbachse vom GRS80"},
    {1150, kReadError, u" beim Prüfen der kleinen Halbachse vom GRS80"},
    {1151, kReadError, u" beim Prüfen der Länge des Fundamentalpunktes Rauenberg"},
    {1152, kReadError, u" beim Prüfen der Breite des Fundamentalpunktes Rauenberg"},
    {1156, kReadError, u" beim Prüfen der Bereichsangaben für die Länge der absoluten Höhenanomalien"},
    {1157, kReadError, u" beim Prüfen der Bereichsangaben für die Breite der absoluten Höhenanomalien"},
    {1158, kReadError, u" beim Prüfen der ersten absoluten Undulation"},
    {1159, kReadError, u" beim Prüfen der dritten absoluten Undulation"},
    {1160, kReadError, u" beim Prüfen der zweiten absoluten Undulation"},
    {1161, kReadError, u" beim Prüfen der vierten absoluten Undulation"},
};

// The catalogue's two families of entry messages: the file name, then the
// number of the entry, counted from 1, as " %d. Angabe".
struct MessageFamily {
    // Entry numbers are counted from this code, so moving it renumbers every message of the
    // family.
    std::int32_t first_code;  // the code of entry number 1
    // Inclusive. Together with first_code it bounds the entry number to 1 to 100.
    std::int32_t last_code;   // the code of entry number 100
    const char16_t *before;
};

// The two ranges adjoin but don't overlap, so a code belongs to at most one family: 699 is entry
// 100 of the first, 700 is entry 1 of the second.
constexpr MessageFamily kFamilies[] = {
    {600, 699, u"Lesen der Lagestatusangabe in der Definitionsdatei "},
    {700, 799, u"Lesen der Dateiangabe in der Definitionsdatei "},
};

// Appends text at message[*length] and keeps the message terminated.
void append(const char16_t *text, lagetrans_char *message, int *length) {
    // Copies unit by unit, with a cast because the table's literals are char16_t and the caller's
    // text is lagetrans_char. *length counts units, not bytes, and moves on with each one written.
    for (; *text != 0; ++text) message[(*length)++] = static_cast<lagetrans_char>(*text);
    // The terminator goes at message[*length] without being counted, so the next append overwrites
    // it and the pieces join without a gap.
    message[*length] = 0;
}

// Overload for the file name, which is already in the caller's character type and needs no cast.
// It keeps the same rule for *length, so both overloads can be mixed freely on one message.
void append(const lagetrans_char *text, lagetrans_char *message, int *length) {
    for (; *text != 0; ++text) message[(*length)++] = *text;
    message[*length] = 0;
}

// The entry number as " %d. Angabe"; digits and letters are ASCII, so each
// byte is the unit of the same value.
void append_ordinal(int entry_number, lagetrans_char *message, int *length) {
    // Ample for the numbers that occur: the longest text, " 100. Angabe", takes 12 characters and
    // the terminator. Even the longest 32-bit number would fit.
    char ordinal[32];
    // Formatted as narrow text first, since snprintf writes char and not lagetrans_char. The
    // leading blank separates the number from the file name before it.
    std::snprintf(ordinal, sizeof ordinal, " %d. Angabe", entry_number);
    for (const char *c = ordinal; *c != '\0'; ++c) {
        // Going through unsigned char keeps the byte value from turning negative where char is
        // signed, before it is widened to the caller's unit.
        message[(*length)++] = static_cast<lagetrans_char>(static_cast<unsigned char>(*c));
    }
    message[*length] = 0;
}

}  // namespace

// Code 12 with the file name "a.dat" gives "Lesefehler in a.dat beim Lesen der Abbildungsart": the
// length grows from 14 to 19 to 48 and the terminator stands at message[48]. The caller provides
// room for the full text and its terminator, as no size is passed. file_name must be terminated
// whenever the text names a file, and must not overlap message, which is written before the name
// is read.
void compose_message(std::int32_t code, const lagetrans_char *file_name,
                     lagetrans_char *message) {
    int length = 0;
    // Makes the result an empty text from the start. A code found in neither table, 0 among them,
    // leaves the function with just this terminator.
    message[0] = 0;

    // A plain linear search, so a new row can stand anywhere in the table. Rows are tried before
    // families, which means that a row added for a code such as 650 would replace the numbered
    // message for it.
    for (const MessageRow &row : kMessages) {
        if (row.code != code) continue;
        append(row.before, message, &length);
        // Texts that name no file leave the file name unread.
        if (row.after != nullptr) {
            append(file_name, message, &length);
            append(row.after, message, &length);
        }
        // The first matching row ends the search. A second row with the same code would never be
        // used.
        return;
    }

    // Reached only when no single row has the code.
    for (const MessageFamily &family : kFamilies) {
        // Both ends belong to the family, so 599 and 800 match neither range and the message stays
        // empty.
        if (code < family.first_code || code > family.last_code) continue;
        append(family.before, message, &length);
        append(file_name, message, &length);
        // The + 1 makes the first code entry 1 instead of 0: 600 gives " 1. Angabe", and 742 gives
        // 742 - 700 + 1 = 43, so " 43. Angabe" follows the file name.
        append_ordinal(code - family.first_code + 1, message, &length);
        return;
    }
}
