#include "core/datum_shift.h"

#include <cmath>

#include "core/geocentric_terms.h"
#include "lagetrans.h"

namespace {

// Rotation matrix R = R3(rz) R2(ry) R1(rx) with the full sines and cosines.
// A positive angle turns the coordinate axes, so a point's coordinates
// turn the other way (the coordinate-frame sense).
void rotation_matrix(double rx, double ry, double rz, double r[3][3]) {
    const double cx = std::cos(rx), sx = std::sin(rx);
    const double cy = std::cos(ry), sy = std::sin(ry);
    const double cz = std::cos(rz), sz = std::sin(rz);
    r[0][0] = cy * cz;
    r[0][1] = cx * sz + sx * sy * cz;
    r[0][2] = sx * sz - cx * sy * cz;
    r[1][0] = -cy * sz;
    r[1][1] = cx * cz - sx * sy * sz;
    r[1][2] = sx * cz + cx * sy * sz;
    r[2][0] = sy;
    r[2][1] = -sx * cy;
    r[2][2] = cx * cy;
}

}  // namespace

DatumParameters datum_parameters_of_record(const double *record) {
    DatumParameters s;
    s.tx = record[LAGETRANS_DATUM_TX];
    s.ty = record[LAGETRANS_DATUM_TY];
    s.tz = record[LAGETRANS_DATUM_TZ];
    s.rx = record[LAGETRANS_DATUM_RX];
    s.ry = record[LAGETRANS_DATUM_RY];
    s.rz = record[LAGETRANS_DATUM_RZ];
    s.scale = record[LAGETRANS_DATUM_SCALE];
    s.ref_x = record[LAGETRANS_DATUM_REF_X];
    s.ref_y = record[LAGETRANS_DATUM_REF_Y];
    s.ref_z = record[LAGETRANS_DATUM_REF_Z];
    s.inter_tx = record[LAGETRANS_INTER_TX];
    s.inter_ty = record[LAGETRANS_INTER_TY];
    s.inter_tz = record[LAGETRANS_INTER_TZ];
    s.inter_rx = record[LAGETRANS_INTER_RX];
    s.inter_ry = record[LAGETRANS_INTER_RY];
    s.inter_rz = record[LAGETRANS_INTER_RZ];
    s.inter_scale = record[LAGETRANS_INTER_SCALE];
    s.inter_ref_x = record[LAGETRANS_INTER_REF_X];
    s.inter_ref_y = record[LAGETRANS_INTER_REF_Y];
    s.inter_ref_z = record[LAGETRANS_INTER_REF_Z];
    return s;
}

void prepare_similarity(const DatumParameters &s, PreparedSimilarity *prepared) {
    prepared->parameters = s;
    rotation_matrix(s.rx, s.ry, s.rz, prepared->rotation);
    // The second stage is switched off by zero translations and rotations;
    // its scale and reduction point are then not looked at.
    prepared->second_stage = !(s.inter_tx == 0.0 && s.inter_ty == 0.0 && s.inter_tz == 0.0 &&
                               s.inter_rx == 0.0 && s.inter_ry == 0.0 && s.inter_rz == 0.0);
    if (prepared->second_stage) {
        rotation_matrix(s.inter_rx, s.inter_ry, s.inter_rz, prepared->inter_rotation);
    }
}

void apply_similarity(const PreparedSimilarity &prepared, const double *p, double *p_out) {
    similarity_of(prepared, p, p_out);
}

void similarity_transform(const DatumParameters &s, const double *p, double *p_out) {
    PreparedSimilarity prepared;
    prepare_similarity(s, &prepared);
    apply_similarity(prepared, p, p_out);
}
