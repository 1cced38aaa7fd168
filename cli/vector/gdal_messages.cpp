/*
 * Keeps at most one failure text, in failure_: a new failure first pushes the earlier one out to
 * err_. Reading it through take_failure() empties it, so a text that a caller has put in its own
 * message is not printed again by the destructor.
 */
#include "vector/gdal_messages.h"

GdalMessages::GdalMessages(std::FILE *err) : err_(err) { CPLPushErrorHandlerEx(handle, this); }

GdalMessages::~GdalMessages() {
    CPLPopErrorHandler();
    if (!failure_.empty()) write(failure_);
}

std::string GdalMessages::take_failure() {
    std::string text;
    text.swap(failure_);
    return text;
}

std::string GdalMessages::failure_suffix() {
    const std::string text = take_failure();
    return text.empty() ? std::string() : ": " + text;
}

void CPL_STDCALL GdalMessages::handle(CPLErr level, CPLErrorNum, const char *text) {
    auto *self = static_cast<GdalMessages *>(CPLGetErrorHandlerUserData());
    if (self == nullptr || text == nullptr) return;
    // Debug messages match neither branch and are dropped.
    if (level == CE_Warning) {
        self->write(text);
    } else if (level == CE_Failure || level == CE_Fatal) {
        if (!self->failure_.empty()) self->write(self->failure_);
        self->failure_ = text;
    }
}

void GdalMessages::write(const std::string &text) const {
    if (err_ == nullptr) return;
    std::fprintf(err_, "lagetrans transform: GDAL: %s\n", text.c_str());
}
