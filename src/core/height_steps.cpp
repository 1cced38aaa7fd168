#include "core/height_steps.h"

#include <cmath>
#include <cstdio>

#include "config/line_reader.h"
#include "config/text_file.h"

namespace {

// The iteration stops when the normal height reproduced through the Bessel
// datum is within this many metres of the given one.
constexpr double kNormalHeightTolerance = 0.001;

// At most this many passes of the normal-height iteration.
constexpr std::int32_t kMaxHeightPasses = 20;

// Room for a directory of 298 characters, the separator and "hoehe.ini".
constexpr int kHeightFilePathSize = 320;

// One positive length from the next data line: 0, or fail_code when the
// line does not start with a number or the number is not above 0, 1100 at
// the end of the file.
std::int32_t read_positive_length(std::FILE *file, std::int32_t config_key,
                                  std::int32_t fail_code, double *value) {
    char line[kLineBufferSize];
    int kind;
    while ((kind = read_config_line(file, line, config_key)) < kDataLine) {
    }
    if (kind == kEndOfFile) return 1100;
    // The word after the number (a unit or comment) is not used; its buffer
    // is as large as the line so that it always fits.
    char word[kLineBufferSize];
    const int items = std::sscanf(line, "%lf %s", value, word);
    if ((items != 1 && items != 2) || !(*value > 0)) return fail_code;
    return 0;
}

// The undulation of the Bessel datum at (lambda, phi), radians, and the
// Bessel semi-axes, from the context's height model; the undulation at the
// source point with the sines that the context has of it.
std::int32_t undulation_at(const HeightContext *context, double lambda, double phi, double *n) {
    return context->model->undulation(context->model->model, context->evaluation, lambda, phi,
                                      nullptr, n);
}

std::int32_t undulation_at_source(const HeightContext *context, double lambda, double phi,
                                  double *n) {
    if (context->source_undulation != nullptr) {
        *n = context->source_undulation->undulation;
        return context->source_undulation->code;
    }
    return context->model->undulation(context->model->model, context->evaluation, lambda, phi,
                                      context->source_sines, n);
}

std::int32_t bessel_axes_of(const HeightContext *context, double *a_bessel, double *b_bessel) {
    return context->model->bessel_axes(context->model->model, a_bessel, b_bessel);
}

}  // namespace

std::int32_t read_bessel_axes(const char *directory, double *a_bessel, double *b_bessel) {
    char path[kHeightFilePathSize];
    if (directory[0] == '\0') {
        std::snprintf(path, sizeof path, "hoehe.ini");
    } else {
        std::snprintf(path, sizeof path, "%s%choehe.ini", directory, kPathSeparator);
    }
    std::FILE *file = open_text_file(path);
    if (file == nullptr) return 1110;

    std::int32_t config_key = 0;
    std::int32_t result = 0;
    if (!read_config_key(file, &config_key)) {
        result = 1100;
    } else {
        result = read_positive_length(file, config_key, 1027, a_bessel);
        if (result == 0) result = read_positive_length(file, config_key, 1028, b_bessel);
    }
    close_text_file(file);
    return result;
}

bool height_steps_read_model(const HeightContext *context, bool target_geocentric) {
    const bool normal_in = context->source_height_flag == -1;
    const bool normal_asked = context->target_height_flag == -1;
    const bool source_bessel = context->source_bessel;
    const bool source_geocentric = context->source_geocentric;
    // first_height_step: a normal height of a Bessel source, or the normal
    // height asked for an ellipsoidal one.
    const bool first = normal_in ? source_bessel && !source_geocentric
                                 : source_bessel && normal_asked && !source_geocentric;
    // The iteration of a normal height of any other source runs the second
    // step on every pass.
    const bool iteration = normal_in && !source_bessel;
    // second_height_step_runs before any pass.
    const bool second = normal_asked && ((!normal_in && !source_bessel && !context->target_bessel) ||
                                         (source_bessel && source_geocentric));
    // third_height_step, for targets that are not geocentric.
    const bool third = !target_geocentric && !normal_in && context->target_bessel &&
                       !(source_bessel && !source_geocentric);
    return first || iteration || second || third;
}

bool first_height_step_reads_model(const HeightContext *context) {
    if (context->source_geocentric || !context->source_bessel) return false;
    return context->source_height_flag == -1 || context->target_height_flag == -1;
}

void first_height_step(const HeightContext *context, double phi, double lambda, double *h,
                       double *normal_height, HeightState *state) {
    if (context->source_height_flag == -1) {
        // A normal height of a non-Bessel source is left to the iteration.
        if (!context->source_geocentric && context->source_bessel) {
            double n = 0;
            state->code_h = undulation_at_source(context, lambda, phi, &n);
            *h = *h + n;
        }
        return;
    }
    if (!context->source_bessel) return;
    if (context->target_height_flag == -1 && !context->source_geocentric) {
        double n = 0;
        state->code_h = undulation_at_source(context, lambda, phi, &n);
        *normal_height = *h - n;
    } else {
        *normal_height = *h;
    }
}

void start_height_pass(const HeightContext *context, double phi, double lambda, double *h,
                       HeightState *state) {
    if (context->source_height_flag != -1 || context->source_bessel || state->code_h != 0) {
        return;
    }
    // The first pass starts from h = H (delta 0).
    *h = *h + state->delta;
    state->phi0 = phi;
    state->lambda0 = lambda;
    state->pass = state->pass + 1;
}

bool second_height_step_runs(const HeightContext *context, const HeightState *state) {
    // A running iteration always needs its test, whether or not the normal
    // height is asked for: otherwise a given normal height would enter the
    // datum shift as an ellipsoidal one.
    if (state->pass > 0) return true;
    if (context->target_height_flag != -1) return false;
    const bool neither_bessel = !context->source_bessel && !context->target_bessel;
    return (context->source_height_flag != -1 && neither_bessel) ||
           (context->source_bessel && context->source_geocentric);
}

std::int32_t second_height_step(const HeightContext *context, const double *hub_xyz,
                                double *phi, double *lambda, double *normal_height,
                                HeightState *state, bool *repeat) {
    *repeat = false;

    // The Bessel axes come from the height model, not from a definition
    // record. An unreadable head is a height model failure like any other:
    // the point is finished without the height, and the code (1000 + code_h)
    // returned with it, the iteration ending with the last h.
    double a_bessel = 0;
    double b_bessel = 0;
    const std::int32_t head = bessel_axes_of(context, &a_bessel, &b_bessel);
    if (head != 0) {
        state->code_h = head - 1000;
        return 0;
    }

    double plh_bessel[3];
    const std::int32_t code = geocentric_to_geographic_by(
        context->evaluation, a_bessel, b_bessel, hub_xyz[0], hub_xyz[1], hub_xyz[2], plh_bessel);
    if (code != 0) return code;

    double n = 0;
    state->code_h = undulation_at(context, plh_bessel[1], plh_bessel[0], &n);

    if (state->pass == 0) {
        *normal_height = plh_bessel[2] - n;
        return 0;
    }

    // Given normal height minus the one that the current h produces.
    const double diff = *normal_height - (plh_bessel[2] - n);
    if (std::fabs(diff) > kNormalHeightTolerance && state->code_h == 0) {
        if (state->pass < kMaxHeightPasses) {
            state->delta = diff;
            *phi = state->phi0;
            *lambda = state->lambda0;
            *repeat = true;
            return 0;
        }
        return 92;
    }
    return 0;
}

void third_height_step(const HeightContext *context, double phi, double lambda, double h,
                       double *normal_height, HeightState *state) {
    if (context->source_height_flag == -1 || !context->target_bessel) return;
    if (context->source_bessel && !context->source_geocentric) return;
    double n = 0;
    state->code_h = undulation_at(context, lambda, phi, &n);
    *normal_height = h - n;
}
