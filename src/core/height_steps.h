// Ellipsoidal and normal heights inside the transformation.
//
// The height model gives the undulation N of the Bessel datum at a point,
// with h = H + N on the Bessel ellipsoid (h ellipsoidal, H normal height,
// metres). A normal height given in a Bessel system becomes an ellipsoidal
// height at once; in any other system it is found by iteration through the
// Bessel datum, since N is only known there. The steps below sit at fixed
// places of the pipeline (transformation.cpp) and keep their working values
// in a HeightState that lives on the pipeline's stack.
#ifndef LAGETRANS_CORE_HEIGHT_STEPS_H
#define LAGETRANS_CORE_HEIGHT_STEPS_H

#include <cstdint>

#include "core/evaluation.h"
#include "core/height_model_access.h"

// The undulation at the source point, where the pipeline found it before
// the first height step (for a block of points at once).
struct SourceUndulation {
    double undulation;
    std::int32_t code;
};

// What the height steps know of the two systems.
struct HeightContext {
    const HeightModelAccess *model;   // the height model: "hoehe.ini" or held in memory
    std::int32_t source_height_flag;  // -1: the input height is a normal height
    std::int32_t target_height_flag;  // -1: the normal height is asked for
    bool source_bessel;               // source ellipsoid is Bessel
    bool target_bessel;               // target ellipsoid is Bessel
    bool source_geocentric;           // source coordinates are "Geozentrisch"
    PipelineEvaluation evaluation;    // how the Bessel geographic coordinates are found
    // The sines and cosines of the source point's latitude and longitude,
    // where the fast evaluation has them (else nullptr), for the
    // undulation at the source point.
    const GeographicSines *source_sines;
    // The undulation at the source point as the model gives it there, where
    // the caller has it, else nullptr (the first step asks the model).
    const SourceUndulation *source_undulation;
};

// Working values of one transformation; start with all zero.
struct HeightState {
    std::int32_t code_h;  // result of the latest compute_undulation, 0 = fine
    std::int32_t pass;    // passes of the normal-height iteration begun
    double delta;         // height correction for the next pass, metres
    double phi0;          // source latitude at the start of the pass, radians
    double lambda0;       // source longitude at the start of the pass, radians
};

// Whether the height steps below can read the height model for some point
// of a pair: the conditions of the four steps taken together, for a caller
// that must know before the first point whether the pair needs the model.
// The third step runs only for a target that is not geocentric. (The
// pipeline may still skip the second step for a pair on one ellipsoid, so
// true means "may read".)
bool height_steps_read_model(const HeightContext *context, bool target_geocentric);

// Semi-axes of the Bessel ellipsoid (metres) from the first two data lines
// of "hoehe.ini" in directory ("" for the working directory).
// Result 0, 1110 (cannot open), 1100 (key unreadable, or end of file),
// 1027 / 1028 (first / second line unreadable or not greater than 0).
std::int32_t read_bessel_axes(const char *directory, double *a_bessel, double *b_bessel);

// Whether the first height step reads the undulation at the source point.
bool first_height_step_reads_model(const HeightContext *context);

// First height step, at the source point (phi, lambda, radians): a normal
// height *h of a Bessel source becomes ellipsoidal; for an ellipsoidal
// height of a Bessel source *normal_height receives h - N when the normal
// height is asked for. Cannot fail; code_h keeps the height model's code.
void first_height_step(const HeightContext *context, double phi, double lambda, double *h,
                       double *normal_height, HeightState *state);

// Start of a pass of the normal-height iteration (non-Bessel source with a
// normal height): *h receives the correction of the previous pass, and the
// source position is remembered. Does nothing otherwise.
void start_height_pass(const HeightContext *context, double phi, double lambda, double *h,
                       HeightState *state);

// Whether the second height step runs in this pass (the datum shift not
// being skipped).
bool second_height_step_runs(const HeightContext *context, const HeightState *state);

// Second height step, with the point in the Bessel datum (hub_xyz, metres):
// the normal height there, and the iteration's convergence test. Sets
// *repeat when the pipeline is to start another pass, with *phi, *lambda
// back at the pass's source position. *normal_height holds the given normal
// height while the iteration runs and receives h_B - N otherwise.
// Result 0, 90 (no convergence of the Bessel geographic coordinates), 92
// (the iteration did not converge in 20 passes). A "hoehe.ini" whose head
// cannot be read is a failure of the height model (code_h), not of the
// point.
std::int32_t second_height_step(const HeightContext *context, const double *hub_xyz,
                                double *phi, double *lambda, double *normal_height,
                                HeightState *state, bool *repeat);

// Third height step, with the point on the target ellipsoid (phi, lambda
// radians, h metres): the normal height h - N of a point that arrives in a
// Bessel target from another datum or from geocentric coordinates. Cannot
// fail; code_h keeps the height model's code.
void third_height_step(const HeightContext *context, double phi, double lambda, double h,
                       double *normal_height, HeightState *state);

#endif
