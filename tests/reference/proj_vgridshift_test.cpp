// The height model against PROJ: grid interpolation against vgridshift on
// proj-data's EGM96 grid, and the shipped data/systems/hoehe.ini against
// the DHDN to ETRS89 transformation of proj.db.
#include <proj.h>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "config/text_file.h"
#include "core/datum_shift.h"
#include "core/geocentric.h"
#include "height/height_model_file.h"
#include "height/undulation.h"
#include "support/fixtures.h"

namespace {

constexpr double kDegree = 0.0174532925199433;
constexpr double kPi = 3.14159265358979323846;
const std::string kDataDir = LAGETRANS_DATA_DIR;
const std::string kShippedModel = kDataDir + "/systems/hoehe.ini";

// EPSG:1776 "DHDN to ETRS89 (2)" as proj.db publishes it: position-vector
// rotations in arc seconds, scale difference in ppm.
const char *const kDhdnToEtrs89 =
    "+proj=pipeline +step +proj=cart +ellps=bessel "
    "+step +proj=helmert +x=598.1 +y=73.7 +z=418.2 +rx=0.202 +ry=0.045 +rz=-2.455 +s=6.7 "
    "+convention=position_vector +step +inv +proj=cart +ellps=GRS80";

std::string read_text(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Where PROJ finds egm96_15.gtx, or "" when proj-data is not installed.
std::string find_egm96() {
    const std::string searchpath = proj_info().searchpath;
    std::string dirs = searchpath + ":/usr/share/proj:/usr/local/share/proj";
    std::stringstream s(dirs);
    std::string dir;
    while (std::getline(s, dir, ':')) {
        if (dir.empty()) continue;
        const std::string path = dir + "/egm96_15.gtx";
        if (std::ifstream(path).good()) return path;
    }
    return "";
}

// The shipped file from its longitude range line on (lines 30, 31 and the
// grid), found by counting significant lines after the key.
std::string shipped_ranges_and_grid() {
    const std::string text = read_text(kShippedModel);
    size_t pos = text.find('\n') + 1;  // past the key line
    int significant = 0;
    while (pos < text.size()) {
        const size_t end = text.find('\n', pos);
        const std::string line = text.substr(pos, end - pos);
        const size_t first = line.find_first_not_of(" \t\r");
        if (first != std::string::npos && line[first] != '#' && ++significant == 30) {
            return text.substr(pos);
        }
        pos = end + 1;
    }
    return "";
}

// A header whose Bessel and GRS80 axes are both GRS80, with a neutral
// datum transformation and the fundamental-point term off.
std::string neutral_head() {
    std::string head = "0\n6378137 m\n6356752.314140356 m\n6378137 m\n6356752.314140356 m\n";
    const char *datum[20] = {"0", "0", "0", "0", "0", "0", "1", "0", "0", "0",
                             "0", "0", "0", "0", "0", "0", "1", "0", "0", "0"};
    for (const char *v : datum) head += std::string(v) + "\n";
    head += "0\n0\n0\n0\n0\n";
    return head;
}

class ProjContext : public ::testing::Test {
protected:
    void SetUp() override { ctx_ = proj_context_create(); }
    void TearDown() override { proj_context_destroy(ctx_); }
    PJ_CONTEXT *ctx_ = nullptr;
};

using EgmGrid = ProjContext;

TEST_F(EgmGrid, NeutralModelEqualsVgridshiftBilinear) {
    const std::string gtx = find_egm96();
    if (gtx.empty()) {
        GTEST_SKIP() << "proj-data's egm96_15.gtx is not installed (searched the PROJ search "
                        "path and /usr/share/proj): the EGM96 comparison does not run";
    }
    const std::string grid = shipped_ranges_and_grid();
    ASSERT_FALSE(grid.empty()) << kShippedModel;
    fixtures::TempDir dir;
    dir.write("hoehe.ini", neutral_head() + grid);

    PJ *vgrid = proj_create(ctx_, ("+proj=vgridshift +grids=" + gtx + " +multiplier=1").c_str());
    ASSERT_NE(vgrid, nullptr) << proj_context_errno_string(ctx_, proj_context_errno(ctx_));

    // Points over Germany on an irregular lattice, so that they fall
    // anywhere within their cells; nodes and cell edges as well.
    std::vector<std::pair<double, double>> points;
    for (double lat = 47.27; lat <= 55.06; lat += 0.1237) {
        for (double lon = 5.87; lon <= 15.04; lon += 0.1713) points.push_back({lon, lat});
    }
    for (double lat = 47.5; lat <= 55.0; lat += 0.25) points.push_back({10.0, lat});
    for (double lon = 6.0; lon <= 15.0; lon += 0.25) points.push_back({lon, 51.125});
    points.push_back({5.0, 47.0});

    double worst = 0.0;
    for (const auto &p : points) {
        double n = -1.0;
        ASSERT_EQ(compute_undulation(dir.path().c_str(), p.first * kDegree, p.second * kDegree, &n), 0)
            << p.first << " " << p.second;
        PJ_COORD c = proj_coord(p.first * kPi / 180.0, p.second * kPi / 180.0, 0.0, 0.0);
        const PJ_COORD out = proj_trans(vgrid, PJ_FWD, c);
        ASSERT_TRUE(std::isfinite(out.lpz.z)) << p.first << " " << p.second;
        EXPECT_NEAR(n, out.lpz.z, 0.001) << p.first << " E " << p.second << " N";
        worst = std::fmax(worst, std::fabs(n - out.lpz.z));
    }
    RecordProperty("worst_difference_m", std::to_string(worst));
    std::printf("EGM96 bilinear, %zu points: largest difference to PROJ vgridshift %.6f m\n",
                points.size(), worst);
    proj_destroy(vgrid);
}

// The shipped model's header.
HeightModel shipped_model() {
    std::FILE *file = open_text_file(kShippedModel.c_str());
    EXPECT_NE(file, nullptr) << kShippedModel;
    HeightModel model{};
    std::int32_t key;
    bool has_model = false;
    if (file != nullptr) {
        EXPECT_EQ(read_height_model_header(file, &key, &model, &has_model), 0);
        close_text_file(file);
    }
    EXPECT_TRUE(has_model);
    return model;
}

using ShippedModel = ProjContext;

TEST_F(ShippedModel, DatumTransformationIsEpsg1776OfProjDb) {
    // proj.db's own definition of the operation, not a copy of its numbers.
    PJ *op = proj_create(ctx_, "urn:ogc:def:coordinateOperation:EPSG::1776");
    if (op == nullptr) {
        GTEST_SKIP() << "proj.db of proj-data is not installed: EPSG:1776 cannot be looked up";
    }
    PJ *lonlat = proj_normalize_for_visualization(ctx_, op);
    ASSERT_NE(lonlat, nullptr);
    const HeightModel m = shipped_model();

    for (double lat = 47.5; lat <= 55.0; lat += 1.5) {
        for (double lon = 6.0; lon <= 15.0; lon += 1.8) {
            double xyz[3];
            geographic_to_geocentric(m.bessel_a, m.bessel_b, lat * kDegree, lon * kDegree, 0.0, xyz);
            similarity_transform(m.bessel_to_grs80, xyz, xyz);
            double plh[3];
            ASSERT_EQ(geocentric_to_geographic(m.grs80_a, m.grs80_b, xyz[0], xyz[1], xyz[2], plh), 0);
            const PJ_COORD out = proj_trans(lonlat, PJ_FWD, proj_coord(lon, lat, 0, 0));
            // 1e-8 degrees: about a millimetre.
            EXPECT_NEAR(plh[1] / kDegree, out.lp.lam, 1e-8) << lon << " " << lat;
            EXPECT_NEAR(plh[0] / kDegree, out.lp.phi, 1e-8) << lon << " " << lat;
        }
    }
    proj_destroy(lonlat);
    proj_destroy(op);
}

TEST_F(ShippedModel, UndulationAgainstHelmertSeparationAndEgm96) {
    // The Bessel undulation is the EGM96 height anomaly less the height of
    // the GRS80 ellipsoid above the Bessel ellipsoid, which PROJ gives as
    // the ETRS89 ellipsoidal height of a point on the Bessel ellipsoid. The
    // height model carries that separation through its fundamental-point
    // term: exact at Rauenberg, an approximation elsewhere.
    const std::string gtx = find_egm96();
    if (gtx.empty()) {
        GTEST_SKIP() << "proj-data's egm96_15.gtx is not installed: the EGM96 comparison "
                        "does not run";
    }
    PJ *helmert = proj_create(ctx_, kDhdnToEtrs89);
    PJ *vgrid = proj_create(ctx_, ("+proj=vgridshift +grids=" + gtx + " +multiplier=1").c_str());
    ASSERT_NE(helmert, nullptr);
    ASSERT_NE(vgrid, nullptr);

    auto expected = [&](double lon, double lat) {
        // GRS80 longitude, latitude (radians) and height of the point.
        const PJ_COORD g =
            proj_trans(helmert, PJ_FWD, proj_coord(lon * kPi / 180, lat * kPi / 180, 0, 0));
        const PJ_COORD n = proj_trans(vgrid, PJ_FWD, proj_coord(g.lpz.lam, g.lpz.phi, 0, 0));
        return n.lpz.z - g.lpz.z;
    };
    const std::string dir = kDataDir + "/systems";

    // Rauenberg, 52 27' 12.021" N, 13 22' 04.928" E on Bessel.
    const double lat_r = 52.0 + 27.0 / 60.0 + 12.021 / 3600.0;
    const double lon_r = 13.0 + 22.0 / 60.0 + 4.928 / 3600.0;
    double n;
    ASSERT_EQ(compute_undulation(dir.c_str(), lon_r * kDegree, lat_r * kDegree, &n), 0);
    EXPECT_NEAR(n, expected(lon_r, lat_r), 0.001);

    double worst = 0.0;
    for (double lat = 47.3; lat <= 55.0; lat += 0.35) {
        for (double lon = 5.9; lon <= 15.0; lon += 0.45) {
            ASSERT_EQ(compute_undulation(dir.c_str(), lon * kDegree, lat * kDegree, &n), 0);
            const double e = expected(lon, lat);
            // The term follows the Helmert's scale only through the
            // difference of the semi-major axes: 0.32 m at the far corners.
            EXPECT_NEAR(n, e, 0.35) << lon << " E " << lat << " N";
            worst = std::fmax(worst, std::fabs(n - e));
        }
    }
    std::printf("Shipped model over Germany: largest difference to EGM96 less the EPSG:1776 "
                "separation %.4f m\n", worst);
    proj_destroy(vgrid);
    proj_destroy(helmert);
}

}  // namespace
