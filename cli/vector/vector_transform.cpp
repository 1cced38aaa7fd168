// A vector dataset is worked layer by layer and, within a layer, in
// batches of features: a batch is read, the vertices of all its geometries
// are gathered and transformed in one batch call on the worker threads,
// then each feature gets its vertices back and is written (or reported)
// in input order before the next batch is read. Memory is bounded by a
// batch, not by the file.
//
// Axes: the library's point is x = northing or latitude, y = easting or
// longitude; a vector file's geometry has the easting or longitude as x.
// Geocentric coordinates are X, Y, Z in both. The output Z is the same
// kind of height as the input's: the ellipsoidal height with ellipsoidal
// input heights, the normal height with normal input heights (and, from a
// geocentric source, the kind the height mode names); a geocentric target
// gets Z.
#include "vector/vector_transform.h"

#include <cpl_vsi.h>
#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/outcome.h"
#include "app/progress_bar.h"
#include "app/report.h"
#include "vector/gdal_messages.h"
#include "vector/output_driver.h"
#include "vector/output_layer.h"
#include "vector/reference_system.h"
#include "vector/vertex_walk.h"

namespace {

// A batch closes at whichever limit is reached first. Both are tested before a feature is read, so
// a feature is never split and the last one may overshoot: with 262143 vertices gathered, a
// feature of 1000 is still taken and the batch holds 263143.
constexpr std::size_t kFeaturesPerBatch = 8192;
constexpr std::size_t kVerticesPerBatch = 262144;
// Tested between batches, not between features: with full batches of 8192 the first commit comes
// after 13 of them, at 106496 features, since 12 make only 98304.
constexpr std::int64_t kFeaturesPerTransaction = 100000;
constexpr std::int64_t kProgressFeaturesAbove = 10000;
const char *const kCommand = "transform";

// A feature of a batch and the range of its vertices in the batch.
struct BatchFeature {
    OGRFeatureUniquePtr feature;
    std::int64_t ordinal = 0;  // 1-based position in its layer
    // Counted in vertices, not doubles: vertex v of the feature starts at in[3 * (first + v)] and
    // at out[4 * (first + v)], and its code is codes[first + v].
    std::size_t first = 0;
    // 0 for a feature without a geometry or with only empty points; such a feature is still
    // written.
    std::size_t count = 0;
};

bool is_geocentric(const lagetrans::System &system) {
    return system.kind == lagetrans::SystemKind::geocentric;
}

// Asks GDAL's virtual file system rather than the C library, so a path with a /vsi prefix is found
// as well. A directory counts as existing too.
bool path_exists(const std::string &path) {
    VSIStatBufL status;
    return VSIStatL(path.c_str(), &status) == 0;
}

// "out.geojson" -> "out_failed.geojson".
std::string failed_dataset_path(const std::string &path) {
    // The extension is taken to come without its dot, hence the extra 1 below. "out.geojson" has
    // 11 characters and its extension 7: the first 3 give "out", those from position 4 give
    // "geojson". The ending is cut from the path itself and so keeps its spelling.
    const std::string extension = extension_of(path);
    if (extension.empty()) return path + "_failed";
    return path.substr(0, path.size() - extension.size() - 1) + "_failed." +
           path.substr(path.size() - extension.size());
}

// One transformation of one dataset, used once through run(). It keeps references to the request,
// the directory and the transformation, which must outlive it. Members are destroyed in reverse
// order, so the failure layer goes before the datasets, and messages_ is still there while the
// datasets close.
class VectorRun {
public:
    // A geocentric target takes the ellipsoidal setting whatever the height mode, because the
    // third output value then holds the geocentric Z, while the fourth is meant for normal
    // heights.
    VectorRun(const VectorRequest &request, const lagetrans::Directory &directory,
              const lagetrans::Transformation &transformation, std::FILE *err)
        : request_(request),
          directory_(directory),
          transformation_(transformation),
          err_(err),
          messages_(err),
          source_order_(is_geocentric(transformation.source()) ? AxisOrder::geocentric
                                                               : AxisOrder::easting_first),
          target_order_(is_geocentric(transformation.target()) ? AxisOrder::geocentric
                                                               : AxisOrder::easting_first),
          height_(!is_geocentric(transformation.target()) &&
                          transformation.height_mode() == lagetrans::HeightMode::normal
                      ? OutputHeight::normal
                      : OutputHeight::ellipsoidal),
          height_model_(transformation.height_model_path()) {}

    int run();

private:
    void say(const std::string &text);
    std::string lagestatus_text(bool source) const;
    bool open_input();
    bool read_reference_systems();
    bool check_layer_reference_systems();
    bool create_output();
    void mark_undefined_crs();
    bool transform_layer(OGRLayer *input);
    void finish_feature(BatchFeature *slot, OGRLayer *input, OutputLayer *output,
                        const std::vector<double> &in, const std::vector<double> &out,
                        const std::vector<std::int32_t> &codes);
    OutputLayer *failed_layer(OGRLayer *input);
    void begin_transaction(GDALDataset *dataset);
    bool commit_transaction(GDALDataset *dataset);
    bool close_outputs();
    void remove_outputs();
    int summary();

    const VectorRequest &request_;
    const lagetrans::Directory &directory_;
    const lagetrans::Transformation &transformation_;
    std::FILE *err_;
    GdalMessages messages_;
    AxisOrder source_order_;
    AxisOrder target_order_;
    OutputHeight height_;
    std::string height_model_;

    GDALDatasetUniquePtr input_;
    // Not owned: GDAL's driver manager keeps the drivers. It stays null until create_output() has
    // chosen one, which remove_outputs() tests.
    GDALDriver *driver_ = nullptr;
    GDALDatasetUniquePtr output_;
    // True from a successful start to the next commit. Where the driver has no transactions it
    // stays false, and commit_transaction() then has nothing to do.
    bool output_in_transaction_ = false;
    GDALDatasetUniquePtr failed_output_;  // where the output takes no layer of failures
    bool failed_output_in_transaction_ = false;
    // Set only while the run has such a file of its own. finish_feature() names the file in its
    // messages if this is not empty, and remove_outputs() deletes what it names.
    std::string failed_output_path_;
    // Null when crs.txt has no entry for the Lagestatus. For the source this turns the check of
    // the layers off; for the target the output gets no CRS, apart from what mark_undefined_crs()
    // sets.
    ReferenceSystem source_crs_;
    ReferenceSystem target_crs_;
    std::unique_ptr<OutputLayer> failed_;  // failures of the current layer
    bool failed_layer_refused_ = false;    // it could not be made for this layer
    std::unique_ptr<ProgressBar> progress_;
    // Runs on from layer to layer and includes failed features, as it counts what was read and not
    // what was written.
    std::int64_t features_since_commit_ = 0;
    OutcomeCounts totals_;  // of the features
};

void VectorRun::say(const std::string &text) {
    // The bar may be drawn on the same stream, so it is ended before the message is printed.
    if (progress_) progress_->finish();
    report_to(err_, kCommand, text);
}

std::string VectorRun::lagestatus_text(bool source) const {
    return "Lagestatus " + std::to_string(source ? transformation_.source().lagestatus
                                                 : transformation_.target().lagestatus);
}

bool VectorRun::open_input() {
    input_.reset(GDALDataset::Open(request_.input.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY));
    if (!input_) {
        say("cannot open the input \"" + request_.input + "\" as a vector file" +
            messages_.failure_suffix());
        return false;
    }
    if (input_->GetLayerCount() == 0) {
        say("the input \"" + request_.input + "\" has no layers");
        return false;
    }
    return true;
}

// A Lagestatus without an entry in crs.txt is no error and leaves its pointer null. An entry that
// cannot be read stops the run, before anything is done to the output.
bool VectorRun::read_reference_systems() {
    const auto read = [this](bool source, ReferenceSystem *crs) {
        const std::int32_t lagestatus =
            source ? transformation_.source().lagestatus : transformation_.target().lagestatus;
        const std::optional<std::string> text = directory_.crs(lagestatus);
        if (!text) return true;
        std::string error;
        *crs = reference_system(*text, &error);
        if (!*crs) {
            say(lagestatus_text(source) + " in crs.txt: " + error);
            return false;
        }
        return true;
    };
    return read(true, &source_crs_) && read(false, &target_crs_);
}

void VectorRun::mark_undefined_crs() {
    // A GeoPackage layer without a CRS is "undefined geographic" (srs_id 0)
    // for GDAL; plane and geocentric coordinates are marked "undefined
    // Cartesian" (srs_id -1) instead, so that GIS software does not read
    // them as degrees.
    if (target_crs_ || !EQUAL(driver_->GetDescription(), "GPKG") ||
        transformation_.target().kind == lagetrans::SystemKind::geographic) {
        return;
    }
    target_crs_.reset(new OGRSpatialReference());
    target_crs_->SetLocalCS("Undefined Cartesian SRS");
}

// Looks at each geometry field of each layer, as a layer can have several with different systems.
// This runs before create_output(), so a refused input leaves an existing output as it was.
bool VectorRun::check_layer_reference_systems() {
    bool said_unchecked = false;
    for (int i = 0; i < input_->GetLayerCount(); ++i) {
        OGRLayer *layer = input_->GetLayer(i);
        OGRFeatureDefn *definition = layer->GetLayerDefn();
        for (int g = 0; g < definition->GetGeomFieldCount(); ++g) {
            const OGRSpatialReference *crs = definition->GetGeomFieldDefn(g)->GetSpatialRef();
            // A field that names no CRS gives nothing to compare and is accepted without a
            // message.
            if (crs == nullptr) continue;
            if (!source_crs_) {
                // Said once for the whole run, with the first CRS met as the example; otherwise a
                // dataset of many layers would repeat it for each.
                if (!said_unchecked) {
                    say(lagestatus_text(true) +
                        " has no reference system in crs.txt: the input's reference system, " +
                        describe_reference_system(*crs) + ", is not checked");
                    said_unchecked = true;
                }
                continue;
            }
            if (same_reference_system(*crs, *source_crs_)) continue;
            const std::string where = "layer \"" + std::string(layer->GetName()) + "\" is in " +
                                      describe_reference_system(*crs) + ", but " +
                                      lagestatus_text(true) + " is " +
                                      describe_reference_system(*source_crs_) + " (crs.txt)";
            // Without --ignore-crs the first mismatch ends the run. With it, each mismatching
            // field gets its own message and its coordinates are taken as the source system's.
            if (!request_.ignore_crs) {
                say(where +
                    ": is the source system right? --ignore-crs transforms the layer "
                    "all the same");
                return false;
            }
            say(where + "; transformed as " + lagestatus_text(true) + " (--ignore-crs)");
        }
    }
    return true;
}

bool VectorRun::create_output() {
    std::string error;
    driver_ = output_driver(request_.output, request_.format, &error);
    if (driver_ == nullptr) {
        say(error);
        return false;
    }
    if (path_exists(request_.output)) {
        if (!request_.overwrite) {
            say("the output \"" + request_.output +
                "\" exists; remove it, choose another name or give --overwrite");
            return false;
        }
        // A failed Delete matters only if something is still at the path; if it has gone all the
        // same, the output can be created.
        if (driver_->Delete(request_.output.c_str()) != CE_None && path_exists(request_.output)) {
            say("cannot remove the existing output \"" + request_.output + "\"" +
                messages_.failure_suffix());
            return false;
        }
    }
    if (!target_crs_) {
        say(lagestatus_text(false) +
            " has no reference system in crs.txt: the output is written without one");
    }
    // Must follow the message above, since it may fill target_crs_ and the message would then be
    // left out. It also needs driver_, and has to come before the layers are made with
    // target_crs_.
    mark_undefined_crs();
    // No raster size, no bands and no data type is how GDAL is asked for a vector dataset. The
    // layers are added later, one for each input layer.
    output_.reset(driver_->Create(request_.output.c_str(), 0, 0, 0, GDT_Unknown, nullptr));
    if (!output_) {
        say("cannot create the output \"" + request_.output + "\" (" + driver_->GetDescription() +
            ")" + messages_.failure_suffix());
        return false;
    }
    return true;
}

// Does nothing when a transaction is already open, so callers need not keep track. If none can be
// started the flag stays false and the features are written without one.
void VectorRun::begin_transaction(GDALDataset *dataset) {
    bool *flag =
        dataset == output_.get() ? &output_in_transaction_ : &failed_output_in_transaction_;
    // FALSE declines a transaction that the driver could only emulate at a high cost.
    if (*flag || !dataset->TestCapability(ODsCTransactions)) return;
    *flag = dataset->StartTransaction(FALSE) == OGRERR_NONE;
}

// True also when there is nothing to commit: no dataset, or none of its transactions open. The
// flag is cleared before the commit, so a failed one is not tried a second time.
bool VectorRun::commit_transaction(GDALDataset *dataset) {
    if (dataset == nullptr) return true;
    bool *flag =
        dataset == output_.get() ? &output_in_transaction_ : &failed_output_in_transaction_;
    if (!*flag) return true;
    *flag = false;
    if (dataset->CommitTransaction() != OGRERR_NONE) {
        say("writing \"" + std::string(dataset->GetDescription()) + "\" failed" +
            messages_.failure_suffix());
        return false;
    }
    return true;
}

// Makes the layer for failures when the first one of an input layer turns up, so a layer without
// failures gets none. It goes into the output where that accepts another layer, otherwise into a
// separate file that later layers share. Returns nullptr if it cannot be made; the caller then
// reports the feature as lost.
OutputLayer *VectorRun::failed_layer(OGRLayer *input) {
    if (failed_) return failed_->ok() ? failed_.get() : nullptr;
    if (failed_layer_refused_) return nullptr;
    // Set first so that each early return below counts as a refusal. The reason is then said once
    // for the input layer, not again for each failed feature.
    failed_layer_refused_ = true;  // until it is made
    const std::string name = std::string(input->GetName()) + "_failed";
    GDALDataset *dataset = output_.get();
    if (!output_->TestCapability(ODsCCreateLayer)) {
        if (!failed_output_) {
            failed_output_path_ = failed_dataset_path(request_.output);
            if (path_exists(failed_output_path_) &&
                (!request_.overwrite || (driver_->Delete(failed_output_path_.c_str()) != CE_None &&
                                         path_exists(failed_output_path_)))) {
                say("the file for failed features \"" + failed_output_path_ +
                    "\" exists; remove it, choose another output name or give --overwrite");
                // The file found here is not the run's own. Left set, the path would make
                // remove_outputs() delete it if a later step failed.
                failed_output_path_.clear();
                return nullptr;
            }
            failed_output_.reset(
                driver_->Create(failed_output_path_.c_str(), 0, 0, 0, GDT_Unknown, nullptr));
            if (!failed_output_) {
                say("cannot create the file for failed features \"" + failed_output_path_ + "\"" +
                    messages_.failure_suffix());
                failed_output_path_.clear();
                return nullptr;
            }
        }
        dataset = failed_output_.get();
    }
    // Layers are created outside a transaction.
    const bool restart = dataset == output_.get() && output_in_transaction_;
    // Only an open transaction is interrupted, and it is started again below once the layer
    // exists. What was written so far is committed by this.
    if (restart && !commit_transaction(output_.get())) return nullptr;
    commit_transaction(failed_output_.get());
    // Failed features are kept untransformed, so their layer has the input's CRS and not
    // target_crs_.
    failed_.reset(new OutputLayer(dataset, driver_, input, name, input->GetSpatialRef()));
    if (!failed_->ok()) {
        say("layer \"" + name + "\": " + failed_->error() + messages_.failure_suffix());
        return nullptr;
    }
    failed_layer_refused_ = false;
    if (restart) begin_transaction(output_.get());
    begin_transaction(dataset);
    return failed_.get();
}

// Judges a feature by all its vertices, then either reports it as failed or puts the new
// coordinates in and writes it. One bad vertex fails the whole feature, so no geometry is written
// half transformed. The coordinates must not be touched before the failed branch has returned,
// because that branch writes the feature as it was read.
void VectorRun::finish_feature(BatchFeature *slot, OGRLayer *input, OutputLayer *output,
                               const std::vector<double> &in, const std::vector<double> &out,
                               const std::vector<std::int32_t> &codes) {
    OGRFeature *feature = slot->feature.get();
    // The first vertex that fails by its code, that has a height-model
    // failure, that does not fit the source system (outcome.h).
    std::size_t failure = slot->count, warning = slot->count, unfit = slot->count;
    bool fallback = false;  // a vertex by the seven parameters for want of a grid
    const char *misfit = nullptr;
    // For each of the three indices, slot->count stands for "none found", which also holds for a
    // feature without vertices. Only the first vertex of each kind is kept, so a long line gives
    // one message and not thousands.
    for (std::size_t v = 0; v < slot->count; ++v) {
        // From the feature's vertex to the batch's: with first = 10 and v = 2, i is 12, the input
        // is in[36] to in[38] and the code is codes[12].
        const std::size_t i = slot->first + v;
        // Once a misfit is found the check is skipped for the remaining vertices: one is enough
        // for the message, for the count and for --strict.
        const lagetrans::SourceFit fit =
            unfit == slot->count
                ? transformation_.check_source(in[3 * i], in[3 * i + 1], in[3 * i + 2])
                : lagetrans::SourceFit::fits;
        const PointOutcome vertex = point_outcome(codes[i], fit, request_.strict);
        if (vertex.code_class == lagetrans::CodeClass::failed && failure == slot->count) {
            failure = v;
        }
        if (vertex.code_class == lagetrans::CodeClass::height_model_failure &&
            warning == slot->count) {
            warning = v;
        }
        fallback = fallback || vertex.fallback;
        if (vertex.misfit != nullptr && unfit == slot->count) {
            unfit = v;
            misfit = vertex.misfit;
        }
    }
    // With 5 vertices of which the third fails by its code, failure is 2, which is below 5, and
    // the feature fails. A misfit alone does so only with --strict.
    const bool failed = failure < slot->count || (request_.strict && unfit < slot->count);
    totals_.count(failed, warning < slot->count, unfit < slot->count, fallback);

    const std::string layer_name = input->GetName();
    // The feature ID is what users see in GIS software; the position in the layer stands in where
    // the format gives none.
    const std::string where =
        "layer \"" + layer_name + "\", feature " +
        (feature->GetFID() != OGRNullFID ? std::to_string(feature->GetFID())
                                         : "number " + std::to_string(slot->ordinal));
    // Vertices are counted from 1 in messages, over all geometry fields of the feature together.
    const auto vertex = [&where](std::size_t v) {
        return where + ", vertex " + std::to_string(v + 1);
    };

    if (failed) {
        std::string outcome = "; not written";
        if (request_.keep_failed) {
            OutputLayer *layer = failed_layer(input);
            if (layer != nullptr && layer->write(feature)) {
                ++totals_.kept;
                outcome = "; written unchanged to layer \"" + layer->name() + "\"";
                if (!failed_output_path_.empty()) outcome += " of \"" + failed_output_path_ + "\"";
            } else {
                outcome = "; not written, nor to the layer of failed features" +
                          messages_.failure_suffix();
            }
        }
        // Both messages can appear for one feature, possibly for different vertices. Without
        // --strict a misfit is still told here, as it may explain the failure.
        if (unfit < slot->count) {
            say(vertex(unfit) + ": does not fit " + lagestatus_text(true) + ": " + misfit +
                outcome + (request_.strict ? " (--strict)" : ""));
        }
        if (failure < slot->count) {
            say(vertex(failure) + ": " +
                lagetrans::describe_code(codes[slot->first + failure], height_model_) + outcome);
        }
        return;
    }

    if (slot->count > 0) {
        // One scatterer serves all geometry fields, so that its position runs on from one to the
        // next. The fields must be walked in the order transform_layer() gathered them, or
        // vertices would land in the wrong geometry.
        VertexScatterer scatterer(target_order_, height_, out.data(), slot->first);
        for (int g = 0; g < feature->GetGeomFieldCount(); ++g) {
            OGRGeometry *geometry = feature->GetGeomFieldRef(g);
            if (geometry == nullptr) continue;
            geometry->accept(&scatterer);
        }
    }
    // A loop of its own, outside the test for vertices, so that empty geometries change their CRS
    // too. They still carry the input's; a null target_crs_ takes it off.
    for (int g = 0; g < feature->GetGeomFieldCount(); ++g) {
        OGRGeometry *geometry = feature->GetGeomFieldRef(g);
        if (geometry != nullptr) geometry->assignSpatialReference(target_crs_.get());
    }
    if (unfit < slot->count) {
        say(vertex(unfit) + ": does not fit " + lagestatus_text(true) + ": " + misfit +
            "; transformed");
    }
    if (warning < slot->count) {
        say(vertex(warning) + ": " +
            lagetrans::describe_code(codes[slot->first + warning], height_model_) +
            "; feature written");
    }
    if (output->write(feature)) {
        ++totals_.written;
    } else {
        // A refused feature does not stop the run; it is counted and shows in the totals.
        ++totals_.unwritable;
        say(where + ": the output refused the feature" + messages_.failure_suffix());
    }
}

// Copies one input layer into a new output layer, batch by batch. False means that the run cannot
// go on, and run() then removes the outputs; single features that fail do not lead to it. It is
// entered with no transaction open, as the new layer has to be created outside one.
bool VectorRun::transform_layer(OGRLayer *input) {
    const std::string name = input->GetName();
    OutputLayer output(output_.get(), driver_, input, name, target_crs_.get());
    if (!output.ok()) {
        say("layer \"" + name + "\": " + output.error() + messages_.failure_suffix());
        return false;
    }
    // Failures are kept by input layer, so the next one makes its own layer and may try again
    // after a refusal. The separate file, if there is one, stays open.
    failed_.reset();
    failed_layer_refused_ = false;
    begin_transaction(output_.get());

    // Declared outside the loop so that the vectors keep their memory from batch to batch.
    std::vector<BatchFeature> batch;
    std::vector<double> in, out;
    std::vector<std::int32_t> codes;
    std::int64_t ordinal = 0;
    input->ResetReading();
    for (bool more = true; more;) {
        batch.clear();
        in.clear();
        while (batch.size() < kFeaturesPerBatch && in.size() / 3 < kVerticesPerBatch) {
            // GetNextFeature returns null both at the end of the layer and on an error. With the
            // error state cleared first, a failure found below belongs to this read and not to an
            // earlier call.
            CPLErrorReset();
            OGRFeatureUniquePtr feature(input->GetNextFeature());
            if (!feature) {
                if (CPLGetLastErrorType() == CE_Failure) {
                    say("reading layer \"" + name + "\" of \"" + request_.input + "\" failed" +
                        messages_.failure_suffix());
                    return false;
                }
                // Ends the outer loop only after the features already in this batch have been
                // worked.
                more = false;
                break;
            }
            BatchFeature slot;
            slot.ordinal = ++ordinal;
            // The vertices gathered so far: if earlier features left 12 doubles in the vector,
            // this one starts at vertex 4.
            slot.first = in.size() / 3;
            VertexGatherer gatherer(source_order_, &in);
            for (int g = 0; g < feature->GetGeomFieldCount(); ++g) {
                OGRGeometry *geometry = feature->GetGeomFieldRef(g);
                if (geometry != nullptr) geometry->accept(&gatherer);
            }
            slot.count = in.size() / 3 - slot.first;
            slot.feature = std::move(feature);
            batch.push_back(std::move(slot));
        }
        // Reached with an empty layer, or when the last feature exactly filled the batch before.
        if (batch.empty()) break;

        const std::size_t vertices = in.size() / 3;
        // Four doubles a vertex come out where three went in: x, y, the ellipsoidal height and the
        // normal height.
        out.resize(4 * vertices);
        codes.resize(vertices);
        if (vertices > 0) {
            transformation_.transform(vertices, in.data(), out.data(), codes.data(),
                                      request_.threads);
        }
        // Done on this thread and in input order after the parallel call, which keeps the output
        // and the messages in the order of the input.
        for (BatchFeature &slot : batch) finish_feature(&slot, input, &output, in, out, codes);

        features_since_commit_ += static_cast<std::int64_t>(batch.size());
        if (features_since_commit_ >= kFeaturesPerTransaction) {
            features_since_commit_ = 0;
            if (!commit_transaction(output_.get()) || !commit_transaction(failed_output_.get())) {
                return false;
            }
            begin_transaction(output_.get());
            // Only if the file for failures exists by now; finish_feature() may have created it
            // during this batch.
            if (failed_output_) begin_transaction(failed_output_.get());
        }
        if (progress_) progress_->update(totals_.items);
    }
    // Committed however few features are pending, so that the next layer can be created outside a
    // transaction.
    return commit_transaction(output_.get()) && commit_transaction(failed_output_.get());
}

// Closing can write data that GDAL still holds, so an error such as a full disk may show only
// here. Both datasets are closed even if the first fails. No OutputLayer may be in use any more.
bool VectorRun::close_outputs() {
    bool ok = true;
    const auto close = [this, &ok](GDALDatasetUniquePtr *dataset, const std::string &path) {
        if (!*dataset) return;
        CPLErrorReset();
        // The pointer gives up the dataset and it is closed by hand, so that the error state can
        // be read straight after.
        GDALClose(GDALDataset::ToHandle(dataset->release()));
        if (CPLGetLastErrorType() == CE_Failure) {
            say("writing the output \"" + path + "\" failed" + messages_.failure_suffix());
            ok = false;
        }
    };
    close(&output_, request_.output);
    close(&failed_output_, failed_output_path_);
    return ok;
}

// Closes the files before deleting them. Called only after create_output() has succeeded, so the
// output at the path is the one this run made.
void VectorRun::remove_outputs() {
    output_.reset();
    failed_output_.reset();
    if (driver_ == nullptr) return;
    for (const std::string &path : {request_.output, failed_output_path_}) {
        if (!path.empty() && path_exists(path)) driver_->Delete(path.c_str());
    }
    messages_.take_failure();
}

int VectorRun::summary() {
    SummaryWords words;
    words.item = "feature";
    words.items = "features";
    words.says_written = true;
    words.misfits = "with points that do not fit " + lagestatus_text(true);
    const std::string text = outcome_summary(totals_, words);
    if (!text.empty()) say(text);
    return outcome_exit_status(totals_);
}

// Everything that can refuse the request comes first, with create_output() last of the four. If
// one of them fails nothing is removed here, because what is at the output path may be an older
// file that the user wants to keep.
int VectorRun::run() {
    GDALAllRegister();
    if (!open_input() || !read_reference_systems() || !check_layer_reference_systems() ||
        !create_output()) {
        return kExitUsage;
    }

    std::int64_t total = 0;
    for (int i = 0; i < input_->GetLayerCount(); ++i) {
        // FALSE asks only for a count that is cheap to get; a negative one means unknown and is
        // left out. The total can thus be too low and serves the progress bar alone.
        const GIntBig count = input_->GetLayer(i)->GetFeatureCount(FALSE);
        if (count > 0) total += count;
    }
    if (request_.progress && is_terminal(err_) && total > kProgressFeaturesAbove) {
        progress_.reset(new ProgressBar(err_, total, "features"));
    }

    for (int i = 0; i < input_->GetLayerCount(); ++i) {
        if (!transform_layer(input_->GetLayer(i))) {
            // Layers finished earlier go as well, so no partial dataset is left that could be
            // taken for a complete one.
            remove_outputs();
            return kExitUsage;
        }
    }
    if (progress_) progress_->finish();
    progress_.reset();
    // Let go before its dataset is closed, as it belongs to a layer of that dataset.
    failed_.reset();
    if (!close_outputs()) {
        remove_outputs();
        return kExitUsage;
    }
    return summary();
}

}  // namespace

int transform_vector_dataset(const VectorRequest &request, const lagetrans::Directory &directory,
                             const lagetrans::Transformation &transformation, std::FILE *err) {
    VectorRun run(request, directory, transformation, err);
    return run.run();
}
