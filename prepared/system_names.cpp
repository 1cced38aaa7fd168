// Systems by the names users give them: a Lagestatus, or an EPSG code
// that the catalogue's entry codes or "crs.txt" tie to a Lagestatus.
#include <cctype>
#include <charconv>
#include <set>

#include "lagetrans/prepared.hpp"
#include "loaded_directory.h"

namespace lagetrans {

namespace {

// The number of an "EPSG:n" text (any case, blanks around it); false for
// another text.
bool epsg_number(const std::string &text, std::int32_t *number) {
    // A blank or empty text leaves first at npos. That case returns before substr, which throws
    // for a start behind the end of the text.
    std::size_t first = text.find_first_not_of(" \t");
    std::size_t last = text.find_last_not_of(" \t");
    if (first == std::string::npos) return false;
    const std::string word = text.substr(first, last - first + 1);
    static const char kPrefix[] = "epsg:";
    // sizeof counts the closing zero of kPrefix, so the prefix is 6 - 1 = 5 characters long. A
    // word must be longer than that, which keeps the loop and the read of *begin below inside the
    // word.
    if (word.size() <= sizeof kPrefix - 1) return false;
    for (std::size_t i = 0; i < sizeof kPrefix - 1; ++i) {
        // std::tolower is undefined for negative values, which a plain char holds for non-ASCII
        // bytes where char is signed; hence the cast.
        if (std::tolower(static_cast<unsigned char>(word[i])) != kPrefix[i]) return false;
    }
    const char *begin = word.data() + sizeof kPrefix - 1;
    const char *end = word.data() + word.size();
    // from_chars would take a minus sign, so the first character must be a digit: "EPSG:-5" and
    // "EPSG: 31467" are both refused.
    if (*begin < '0' || *begin > '9') return false;
    const std::from_chars_result result = std::from_chars(begin, end, *number);
    // The whole rest must be consumed, so "EPSG:31467x" fails, as does a number too large for 32
    // bits. *number may have been written even then; read it only after true.
    return result.ec == std::errc() && result.ptr == end;
}

// A whole decimal integer with an optional sign.
bool plain_number(const std::string &text, std::int32_t *number) {
    const char *begin = text.data();
    const char *end = text.data() + text.size();
    // from_chars knows the minus sign but no plus, so "+103" is read from its second character.
    // Blanks are not skipped here, unlike in epsg_number.
    if (begin != end && *begin == '+') ++begin;
    const std::from_chars_result result = std::from_chars(begin, end, *number);
    return begin != end && result.ec == std::errc() && result.ptr == end;
}

// The Lagestatus whose entry code or crs.txt entry is EPSG code, each once,
// in catalogue order (crs.txt's others after them).
std::vector<std::int32_t> systems_with_code(const detail::LoadedDirectory &directory,
                                            std::int32_t code) {
    std::vector<std::int32_t> found;
    std::set<std::int32_t> seen;
    const auto add = [&](std::int32_t lagestatus) {
        if (seen.insert(lagestatus).second) found.push_back(lagestatus);
    };
    // Both sources are asked in one pass over the catalogue, so a match through crs.txt takes the
    // place of its catalogue entry, and a Lagestatus that stands in crs.txt alone is not found.
    for (const detail::CatalogueSystem &entry : directory.entries) {
        if (entry.info.entry_code == code) add(entry.info.lagestatus);
        const auto crs = directory.crs.find(entry.info.lagestatus);
        std::int32_t crs_code = 0;
        // A crs.txt text of another form than "EPSG:n" makes epsg_number false and is passed over;
        // crs_code is compared only after a successful read.
        if (crs != directory.crs.end() && epsg_number(crs->second, &crs_code) && crs_code == code) {
            add(entry.info.lagestatus);
        }
    }
    return found;
}

// Joins the numbers for a message: {1} gives "1", {1, 2, 3} gives "1, 2 and 3".
std::string listed(const std::vector<std::int32_t> &lagestatus) {
    std::string text;
    for (std::size_t i = 0; i < lagestatus.size(); ++i) {
        if (i > 0) text += i + 1 == lagestatus.size() ? " and " : ", ";
        text += std::to_string(lagestatus[i]);
    }
    return text;
}

}  // namespace

std::int32_t Directory::lagestatus_of(const std::string &name) const {
    std::int32_t number = 0;
    // A bare number is returned without a look at the catalogue, so the caller may get a
    // Lagestatus that is not listed. "31467" is thus Lagestatus 31467 and not the EPSG code;
    // entry_code_hint serves to explain that mix-up.
    if (plain_number(name, &number)) return number;
    if (!epsg_number(name, &number)) {
        throw NameError("\"" + name + "\" names no system: give a Lagestatus such as 103 or an " +
                            "EPSG code such as EPSG:31467",
                        {});
    }
    const std::vector<std::int32_t> found = systems_with_code(*data_, number);
    if (found.empty()) {
        throw NameError("no Lagestatus of the catalogue " + catalogue_path() + " is EPSG:" +
                            std::to_string(number) +
                            " (neither an entry code nor in crs.txt): give its Lagestatus",
                        {});
    }
    // An ambiguous code is refused rather than settled by catalogue order. The candidates travel
    // with the exception so that a caller can offer them; the other two failures carry an empty
    // list.
    if (found.size() > 1) {
        throw NameError("EPSG:" + std::to_string(number) + " is Lagestatus " + listed(found) +
                            " of the catalogue " + catalogue_path() +
                            ": give the Lagestatus",
                        found);
    }
    return found.front();
}

std::string Directory::entry_code_hint(std::int32_t number) const {
    // A number that is a Lagestatus gets no hint, even if it is an EPSG code as well. The empty
    // text means that there is nothing to say.
    if (data_->find(number) != nullptr) return "";
    const std::vector<std::int32_t> found = systems_with_code(*data_, number);
    if (found.empty()) return "";
    return std::to_string(number) + " is the EPSG code of Lagestatus " + listed(found);
}

}  // namespace lagetrans
