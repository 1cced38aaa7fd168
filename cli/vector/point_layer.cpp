/*
 * Writes point records to a new vector file through GDAL. create_point_layer() chooses the driver,
 * clears the way for the file and calls open(), which creates dataset, layer and fields; then
 * write() takes one record per call, and finish() commits and closes. dataset_ marks an output
 * still in progress: finish() and discard() empty it, and the destructor discards what is left.
 * Features are grouped in transactions where the driver has them.
 */
#include "vector/point_layer.h"

#include <cpl_vsi.h>
#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "vector/gdal_messages.h"
#include "vector/output_driver.h"
#include "vector/reference_system.h"

namespace {

constexpr std::int64_t kFeaturesPerTransaction = 100000;

bool path_exists(const std::string &path) {
    VSIStatBufL status;
    return VSIStatL(path.c_str(), &status) == 0;
}

class GdalPointLayer : public PointLayerOutput {
public:
    GdalPointLayer(std::FILE *err, GDALDriver *driver, std::string path)
        : err_(err), messages_(err), driver_(driver), path_(std::move(path)) {}
    ~GdalPointLayer() override {
        if (dataset_) discard();
    }

    bool open(const PointLayerRequest &request, std::string *error);
    bool write(const PointLayerFeature &feature, std::string *error) override;
    bool finish(std::string *error) override;
    void discard() override;

private:
    bool commit(std::string *error, GdalMessages *messages);

    std::FILE *err_;
    // GDAL's messages of the thread that opens the layer; write and finish
    // may run on another (the text engine's writer) and take their own.
    GdalMessages messages_;
    GDALDriver *driver_;
    std::string path_;
    GDALDatasetUniquePtr dataset_;
    OGRLayer *layer_ = nullptr;
    // One entry per attribute field, in the order of the request; write() uses it to choose
    // between number and text.
    std::vector<bool> numeric_;
    bool has_z_ = false;
    // FlatGeobuf drops a feature without a point without a word: such a
    // record is refused here instead, and so reported.
    bool keeps_empty_ = true;
    bool in_transaction_ = false;
    // Features written since the last batch ended; it counts for drivers without transactions too.
    std::int64_t pending_ = 0;
};

bool GdalPointLayer::open(const PointLayerRequest &request, std::string *error) {
    // Without a CRS in the request, and outside the GeoPackage case below, this stays null and the
    // layer gets none.
    ReferenceSystem crs;
    if (!request.crs.empty()) {
        crs = reference_system(request.crs, error);
        if (!crs) return false;
    } else if (EQUAL(driver_->GetDescription(), "GPKG") && !request.geographic) {
        // As for vector files: plane coordinates without a CRS are marked
        // "undefined Cartesian", so that GIS software does not read degrees.
        crs.reset(new OGRSpatialReference());
        crs->SetLocalCS("Undefined Cartesian SRS");
    }
    // Zero size and zero bands ask for a dataset without a raster.
    dataset_.reset(driver_->Create(path_.c_str(), 0, 0, 0, GDT_Unknown, nullptr));
    if (!dataset_) {
        *error = "cannot create the output \"" + path_ + "\" (" + driver_->GetDescription() + ")" +
                 messages_.failure_suffix();
        return false;
    }
    has_z_ = request.has_z;
    keeps_empty_ = !EQUAL(driver_->GetDescription(), "FlatGeobuf");
    layer_ = dataset_->CreateLayer(request.layer.c_str(), crs.get(),
                                   has_z_ ? wkbPoint25D : wkbPoint, nullptr);
    if (layer_ == nullptr) {
        *error = "cannot create the layer \"" + request.layer + "\" in \"" + path_ + "\"" +
                 messages_.failure_suffix();
        // The message is put together first, because discard() empties messages_ and the reason
        // would be lost.
        discard();
        return false;
    }
    for (const PointLayerField &field : request.fields) {
        OGRFieldDefn definition(field.name.c_str(), field.numeric ? OFTReal : OFTString);
        if (layer_->CreateField(&definition) != OGRERR_NONE) {
            *error = "cannot create the field \"" + field.name + "\" in \"" + path_ + "\"" +
                     messages_.failure_suffix();
            discard();
            return false;
        }
        numeric_.push_back(field.numeric);
    }
    return true;
}

bool GdalPointLayer::write(const PointLayerFeature &feature, std::string *error) {
    if (!feature.has_point && !keeps_empty_) {
        *error = std::string(driver_->GetDescription()) +
                 " keeps no feature without a point: a record not transformed is left out of "
                 "the layer (--rejects writes such records)";
        return false;
    }
    GdalMessages messages(err_);
    // Starts a transaction for the first feature and again after each commit. If the driver has
    // none or the start fails, the flag stays false and commit() does nothing.
    if (!in_transaction_ && dataset_->TestCapability(ODsCTransactions)) {
        in_transaction_ = dataset_->StartTransaction(FALSE) == OGRERR_NONE;
    }
    OGRFeatureUniquePtr out(OGRFeature::CreateFeature(layer_->GetLayerDefn()));
    const int fields = out->GetFieldCount();
    for (int i = 0; i < fields && static_cast<size_t>(i) < feature.values.size(); ++i) {
        const std::string &value = feature.values[static_cast<size_t>(i)];
        if (value.empty()) {
            // An empty value becomes null, so an empty number is not stored as 0.
            out->SetFieldNull(i);
        } else if (numeric_[static_cast<size_t>(i)]) {
            out->SetField(i, std::strtod(value.c_str(), nullptr));
        } else {
            out->SetField(i, value.c_str());
        }
    }
    bool written = false;
    if (feature.has_point) {
        // A point without a height stays two-dimensional, also in a layer
        // of points with heights; a driver that takes only points of the
        // layer's kind (FlatGeobuf) gets Z 0 for it.
        OGRPoint point(feature.x, feature.y);
        if (has_z_ && !std::isnan(feature.z)) point.setZ(feature.z);
        // SetGeometry stores a copy, so point can be changed below and set again.
        out->SetGeometry(&point);
        written = layer_->CreateFeature(out.get()) == OGRERR_NONE;
        // Only a missing height (NaN) is worth a second try. The first refusal's text is taken out
        // before it, so that it is not printed when Z 0 is accepted.
        if (!written && has_z_ && std::isnan(feature.z)) {
            messages.take_failure();
            point.setZ(0.0);
            out->SetGeometry(&point);
            written = layer_->CreateFeature(out.get()) == OGRERR_NONE;
        }
    } else {
        written = layer_->CreateFeature(out.get()) == OGRERR_NONE;
    }
    if (!written) {
        *error = "the output refuses the feature" + messages.failure_suffix();
        return false;
    }
    // Where transactions are in use, 250000 features are committed after 100000 and 200000, and
    // finish() commits the last 50000.
    if (++pending_ >= kFeaturesPerTransaction) {
        pending_ = 0;
        if (!commit(error, &messages)) return false;
    }
    return true;
}

bool GdalPointLayer::commit(std::string *error, GdalMessages *messages) {
    if (!in_transaction_) return true;
    // Cleared before the commit, so that the next write() starts a new transaction.
    in_transaction_ = false;
    if (dataset_->CommitTransaction() != OGRERR_NONE) {
        *error = "writing \"" + path_ + "\" failed" + messages->failure_suffix();
        return false;
    }
    return true;
}

bool GdalPointLayer::finish(std::string *error) {
    if (!dataset_) return false;
    GdalMessages messages(err_);
    if (!commit(error, &messages)) {
        discard();
        return false;
    }
    // Closing writes what the driver holds back (a FlatGeobuf is written
    // only now).
    CPLErrorReset();
    // release() empties dataset_, so the destructor does not discard the finished file. The close
    // is judged by GDAL's last error, which was reset just before so that an older failure does
    // not count.
    GDALClose(GDALDataset::ToHandle(dataset_.release()));
    if (CPLGetLastErrorType() == CE_Failure) {
        *error = "writing \"" + path_ + "\" failed" + messages.failure_suffix();
        if (path_exists(path_)) driver_->Delete(path_.c_str());
        return false;
    }
    return true;
}

void GdalPointLayer::discard() {
    // Closes the dataset before the file is deleted, as closing can still write to it. The
    // deletion does not depend on dataset_: after a successful finish() this call would remove the
    // finished file.
    dataset_.reset();
    if (path_exists(path_)) driver_->Delete(path_.c_str());
    messages_.take_failure();
}

}  // namespace

std::unique_ptr<PointLayerOutput> create_point_layer(const PointLayerRequest &request,
                                                     std::FILE *err, std::string *error) {
    GDALAllRegister();
    GdalMessages messages(err);
    GDALDriver *driver = output_driver(request.path, request.format, error);
    if (driver == nullptr) return nullptr;
    // Checked only after the driver is known, so that a wrong format leaves an existing output
    // untouched.
    if (path_exists(request.path)) {
        if (!request.overwrite) {
            *error = "the output \"" + request.path +
                     "\" exists; remove it, choose another name or give --overwrite";
            return nullptr;
        }
        // A failed Delete is accepted when the path is gone afterwards.
        if (driver->Delete(request.path.c_str()) != CE_None && path_exists(request.path)) {
            *error = "cannot remove the existing output \"" + request.path + "\"" +
                     messages.failure_suffix();
            return nullptr;
        }
    }
    auto layer = std::make_unique<GdalPointLayer>(err, driver, request.path);
    if (!layer->open(request, error)) return nullptr;
    return layer;
}
