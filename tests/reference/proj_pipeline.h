// A PROJ pipeline for the comparison tests, with its own context.
#ifndef LAGETRANS_TESTS_REFERENCE_PROJ_PIPELINE_H
#define LAGETRANS_TESTS_REFERENCE_PROJ_PIPELINE_H

#include <gtest/gtest.h>
#include <proj.h>

#include <string>

class Proj {
public:
    explicit Proj(const std::string &definition)
        : context_(proj_context_create()), pj_(proj_create(context_, definition.c_str())) {
        EXPECT_NE(pj_, nullptr) << definition;
    }
    ~Proj() {
        proj_destroy(pj_);
        proj_context_destroy(context_);
    }
    Proj(const Proj &) = delete;
    Proj &operator=(const Proj &) = delete;

    // First, second, third coordinate in PROJ's order (easting before
    // northing, longitude before latitude). A point PROJ cannot transform
    // comes back as HUGE_VAL.
    PJ_COORD operator()(double a, double b, double c = 0.0) const {
        return proj_trans(pj_, PJ_FWD, proj_coord(a, b, c, 0.0));
    }
    PJ_COORD inverse(double a, double b, double c = 0.0) const {
        return proj_trans(pj_, PJ_INV, proj_coord(a, b, c, 0.0));
    }

private:
    PJ_CONTEXT *context_;
    PJ *pj_;
};

#endif
