// Seven-parameter similarity transformation of geocentric coordinates, with
// an optional second stage applied in reverse.
#ifndef LAGETRANS_CORE_DATUM_SHIFT_H
#define LAGETRANS_CORE_DATUM_SHIFT_H

// One parameter set: the first stage and the second stage (to the
// intermediate system). Rotations in radians, translations and reduction
// points in metres, scales as factors.
struct DatumParameters {
    double tx, ty, tz;          // translation T
    double rx, ry, rz;          // rotations about X, Y, Z
    double scale;               // m
    double ref_x, ref_y, ref_z; // reduction point C
    double inter_tx, inter_ty, inter_tz;
    double inter_rx, inter_ry, inter_rz;
    double inter_scale;
    double inter_ref_x, inter_ref_y, inter_ref_z;
};

// The parameter set held in the datum slots 14 to 35 of a definition record.
DatumParameters datum_parameters_of_record(const double *record);

// P' from P (both X, Y, Z; may be the same array). Cannot fail.
void similarity_transform(const DatumParameters &parameters, const double *p, double *p_out);

// A parameter set with its rotation matrices taken, as similarity_transform
// takes them first on every call, for callers that apply one set to many
// points: apply_similarity gives similarity_transform's results to the
// last bit.
struct PreparedSimilarity {
    DatumParameters parameters;
    double rotation[3][3];        // of the first stage
    bool second_stage;            // the second stage is switched on
    double inter_rotation[3][3];  // of the second stage, where it is on
};

void prepare_similarity(const DatumParameters &parameters, PreparedSimilarity *prepared);
void apply_similarity(const PreparedSimilarity &prepared, const double *p, double *p_out);

#endif
