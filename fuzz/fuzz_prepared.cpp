// Prepared transformations against trans_dll on arbitrary directories.
//
// The input is cut into six parts at lines "@@@@": the catalogue
// "DEFAULT", the definition files "a" and "b" (written as both ".tra" and
// ".tr0", so that either scrambled flag finds them), "hoehe.ini", a
// control part: its first line "SOURCE TARGET", then up to 16 points "x y h",
// one per line; and the areas of use "extents.txt" (none when empty).
//
// Contracts checked on every input:
// - loading the directory fails exactly when trans_dll fails with a
//   catalogue code, with that code (a height model too large to hold is the
//   one failure of its own);
// - a transformation fails to set up exactly when trans_dll fails with the
//   same code for every point, in either height mode;
// - otherwise every point gives trans_dll's four doubles and code to the
//   last bit, one at a time and in a batch on two threads;
// - the fits of the points to every system and the names of the systems
//   end in no fault, whatever extents.txt holds; a point with a missing
//   height (NaN) gives the position of height 0.
// - the fast evaluation of the same pair sets up alike and gives a point
//   the same bits alone and in the batch, a failed point all zeros;
// - in both evaluations, separate arrays without H give the batch's x, y
//   and h, and its codes but for the model's where the input heights need
//   none; a batch with missing heights gives each point's own results.
#include <array>
#include <cmath>
#include <memory>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "lagetrans/prepared.hpp"

namespace {

constexpr int kMaxPoints = 16;

std::vector<std::string> split_parts(const std::string &text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find("@@@@\n", start);
        if (at == std::string::npos) {
            parts.push_back(text.substr(start));
            break;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 5;
    }
    while (parts.size() < 6) parts.emplace_back();
    return parts;
}

struct Control {
    std::int32_t source = 0;
    std::int32_t target = 0;
    std::vector<std::array<double, 3>> points;
};

// The batch's other forms against the interleaved one (in, batch, codes):
// the arrays without H, and the points with every other height missing.
void check_batch_forms(const lagetrans::Transformation &transformation,
                       const std::vector<std::array<double, 3>> &points,
                       const std::vector<double> &batch, const std::vector<std::int32_t> &codes) {
    const std::size_t n = points.size();
    std::vector<double> x(n), y(n), h(n), x_out(n), y_out(n), h_out(n);
    std::vector<std::int32_t> array_codes(n);
    for (std::size_t i = 0; i < n; ++i) {
        x[i] = points[i][0];
        y[i] = points[i][1];
        h[i] = points[i][2];
    }
    transformation.transform(n, x.data(), y.data(), h.data(), x_out.data(), y_out.data(),
                             h_out.data(), nullptr, array_codes.data(), 2);
    const bool model_for_input = transformation.source_height_flag() == -1;
    for (std::size_t i = 0; i < n; ++i) {
        std::int32_t expected = codes[i];
        const bool marked = expected >= lagetrans::kGridFallback;
        if (!model_for_input && (marked ? expected - lagetrans::kGridFallback : expected) >= 1000) {
            expected = marked ? lagetrans::kGridFallback : 0;
        }
        FUZZ_CHECK(array_codes[i] == expected);
        const double values[3] = {x_out[i], y_out[i], h_out[i]};
        FUZZ_CHECK(std::memcmp(values, &batch[4 * i], sizeof values) == 0);
    }

    std::vector<double> in;
    for (std::size_t i = 0; i < n; ++i) {
        in.insert(in.end(), points[i].begin(), points[i].end());
        if (i % 2 == 1) in.back() = std::nan("");
    }
    std::vector<double> out(4 * n);
    std::vector<std::int32_t> missing_codes(n);
    transformation.transform(n, in.data(), out.data(), missing_codes.data(), 2,
                             lagetrans::NanHeight::missing);
    for (std::size_t i = 0; i < n; ++i) {
        double alone[4];
        const std::int32_t code = transformation.transform(in[3 * i], in[3 * i + 1], in[3 * i + 2],
                                                           alone, lagetrans::NanHeight::missing);
        FUZZ_CHECK(missing_codes[i] == code);
        FUZZ_CHECK(std::memcmp(&out[4 * i], alone, sizeof alone) == 0);
    }
}

Control read_control(const std::string &text) {
    Control control;
    const char *p = text.c_str();
    char *end = nullptr;
    control.source = static_cast<std::int32_t>(std::strtol(p, &end, 10));
    p = end;
    control.target = static_cast<std::int32_t>(std::strtol(p, &end, 10));
    p = end;
    while (static_cast<int>(control.points.size()) < kMaxPoints && *p != '\0') {
        std::array<double, 3> point{};
        bool read = false;
        for (double &v : point) {
            v = std::strtod(p, &end);
            if (end == p) break;
            p = end;
            read = true;
        }
        if (!read) {
            // Step over what no number starts with.
            ++p;
            continue;
        }
        control.points.push_back(point);
    }
    if (control.points.empty()) control.points.push_back({5650000.0, 3500000.0, 100.0});
    return control;
}

struct DllResult {
    std::int32_t code;
    double out[4];
};

DllResult trans_dll_point(const std::array<double, 3> &p, std::int32_t source,
                          std::int32_t target, char mode) {
    const std::vector<lagetrans_char> dir = fuzz::wide(fuzz::scratch_dir());
    const lagetrans_char height_mode[2] = {static_cast<lagetrans_char>(mode), 0};
    lagetrans_char names[6][LAGETRANS_SYSTEM_NAME_SIZE];
    std::int32_t entry_codes[2];
    DllResult r;
    r.code = trans_dll(p[0], p[1], p[2], source, target, dir.data(), height_mode, r.out, names[0],
                       entry_codes, names[1], names[2], names[3], names[4], names[5]);
    return r;
}

bool is_catalogue_code(std::int32_t code) {
    return code == 1 || code == 2 || code == 100 || (code >= 600 && code < 800);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::vector<std::string> parts =
        split_parts(std::string(reinterpret_cast<const char *>(data), size));
    fuzz::write_scratch_file("DEFAULT", parts[0]);
    fuzz::write_scratch_file("a.tra", parts[1]);
    fuzz::write_scratch_file("a.tr0", parts[1]);
    fuzz::write_scratch_file("b.tra", parts[2]);
    fuzz::write_scratch_file("b.tr0", parts[2]);
    fuzz::write_scratch_file("hoehe.ini", parts[3]);
    const Control control = read_control(parts[4]);
    if (parts[5].empty()) {
        fuzz::remove_scratch_file("extents.txt");
    } else {
        fuzz::write_scratch_file("extents.txt", parts[5]);
    }

    const DllResult first = trans_dll_point(control.points[0], control.source, control.target, 'E');
    std::unique_ptr<lagetrans::Directory> directory;
    try {
        directory = std::make_unique<lagetrans::Directory>(fuzz::scratch_dir());
    } catch (const lagetrans::Error &e) {
        FUZZ_CHECK(is_catalogue_code(e.code()));
        FUZZ_CHECK(e.code() == first.code);
        return 0;
    } catch (const lagetrans::LimitError &) {
        return 0;
    }

    {
        std::vector<double> x, y, h;
        for (const auto &p : control.points) {
            x.push_back(p[0]);
            y.push_back(p[1]);
            h.push_back(p[2]);
        }
        for (const lagetrans::SystemFit &fit : directory->fits(x.size(), x.data(), y.data(), h.data())) {
            FUZZ_CHECK(fit.points == x.size() && fit.fitting <= fit.points &&
                       fit.fitting_swapped <= fit.points);
            FUZZ_CHECK(directory->find(fit.lagestatus) != nullptr);
        }
        for (const lagetrans::LoadNote &note : directory->notes()) FUZZ_CHECK(!note.text.empty());
        for (const std::string &name : {"EPSG:" + std::to_string(control.source),
                                       std::to_string(control.target)}) {
            try {
                (void)directory->lagestatus_of(name);
            } catch (const lagetrans::NameError &) {
            }
        }
        (void)directory->entry_code_hint(control.source);
    }

    for (const char mode : {'E', 'N'}) {
        const lagetrans::HeightMode heights =
            mode == 'N' ? lagetrans::HeightMode::normal : lagetrans::HeightMode::ellipsoidal;
        std::unique_ptr<lagetrans::Transformation> transformation;
        try {
            transformation = std::make_unique<lagetrans::Transformation>(
                *directory, control.source, control.target, heights);
        } catch (const lagetrans::Error &e) {
            // 100 is also a definition file that ends early.
            FUZZ_CHECK(e.code() == 100 || (e.code() != 0 && !is_catalogue_code(e.code())));
            for (const auto &p : control.points) {
                const DllResult expected = trans_dll_point(p, control.source, control.target, mode);
                FUZZ_CHECK(expected.code == e.code());
            }
            continue;
        }

        std::vector<double> in;
        for (const auto &p : control.points) in.insert(in.end(), p.begin(), p.end());
        std::vector<double> batch(4 * control.points.size());
        std::vector<std::int32_t> codes(control.points.size());
        transformation->transform(control.points.size(), in.data(), batch.data(), codes.data(), 2);

        for (std::size_t i = 0; i < control.points.size(); ++i) {
            const auto &p = control.points[i];
            const DllResult expected = trans_dll_point(p, control.source, control.target, mode);
            double out[4];
            const std::int32_t code = transformation->transform(p[0], p[1], p[2], out);
            FUZZ_CHECK(code == expected.code);
            FUZZ_CHECK(std::memcmp(out, expected.out, sizeof out) == 0);
            FUZZ_CHECK(codes[i] == code);
            FUZZ_CHECK(std::memcmp(&batch[4 * i], out, sizeof out) == 0);

            // The same point without a height: the position alone, or for
            // a geocentric source (whose Z the NaN is) the NaN as given.
            double missing[4];
            const std::int32_t position = transformation->transform(
                p[0], p[1], std::nan(""), missing, lagetrans::NanHeight::missing);
            double given[4];
            const std::int32_t as_given = transformation->transform(p[0], p[1], std::nan(""), given);
            const bool same_as_given =
                position == as_given && std::memcmp(missing, given, sizeof given) == 0;
            const bool position_only =
                position >= 0 && position < 1000 &&
                (position != 0 || (std::isnan(missing[2]) && std::isnan(missing[3])));
            FUZZ_CHECK(same_as_given || position_only);
        }
        check_batch_forms(*transformation, control.points, batch, codes);

        lagetrans::TransformationOptions options;
        options.heights = heights;
        options.evaluation = lagetrans::Evaluation::fast;
        const lagetrans::Transformation fast(*directory, control.source, control.target, options);
        fast.transform(control.points.size(), in.data(), batch.data(), codes.data(), 2);
        for (std::size_t i = 0; i < control.points.size(); ++i) {
            const auto &p = control.points[i];
            double out[4];
            const std::int32_t code = fast.transform(p[0], p[1], p[2], out);
            FUZZ_CHECK(codes[i] == code);
            FUZZ_CHECK(std::memcmp(&batch[4 * i], out, sizeof out) == 0);
            if (code >= 1 && code < 1000) {
                for (double v : out) FUZZ_CHECK(v == 0.0);
            }
        }
        check_batch_forms(fast, control.points, batch, codes);
    }
    return 0;
}
