/*
 * Loads a small key-value store of ints and floats from a JSON file once, at construction, and
 * writes the whole map back after a change. Reading and writing share one filter and one form:
 * CheckedDocument narrows what was parsed to values that fit an int or a float, and Document turns
 * the map back into JSON. The setters and deleters end in Changed, which either calls Write or,
 * while a Batch is open, just marks the store dirty. That same flag marks a failed write, so Save
 * and the next setter know there is something left to do.
 */
#include "platform/Preferences.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/AtomicFile.h"
#include "platform/GameError.h"
#include "platform/Log.h"

namespace fs = std::filesystem;

Preferences::Preferences(fs::path dataFolder) : path_(std::move(dataFolder) / FILE_NAME) { Load(); }

void Preferences::Load() {
    // With the error code, a path that cannot be examined counts as absent and the store starts
    // empty instead of throwing.
    std::error_code error;
    // Whatever stands at the path, even a link to nowhere, is looked at and kept if damaged.
    if (!fs::exists(fs::symlink_status(path_, error))) return;
    nlohmann::json document;
    try {
        // Read as the save is: a link only as far as it stays in the data folder, and a pipe or
        // a device not at all (it would hang the start or never end).
        document = nlohmann::json::parse(ReadRegularFile(FollowLinksInFolder(path_), MAX_FILE_BYTES));
        // Checked here although CheckedDocument checks again: that call stands outside the try, so
        // its exception would escape the constructor instead of setting the file aside.
        if (!document.is_object()) throw std::runtime_error("the file does not hold a JSON object");
    } catch (const std::exception& e) {
        // The settings are worth less than a start: begin with the defaults, and keep the
        // damaged file beside the new one for whoever wants to look at it, never over one
        // kept before.
        const fs::path aside = FreeNameBeside(path_, ".damaged");
        std::error_code renameError;
        fs::rename(path_, aside, renameError);
        Log::Warning("Damaged preference file " + path_.string() + " (" + Log::Excerpt(e.what()) + "); " +
                     (renameError ? "unable to keep it aside: " + renameError.message()
                                  : "kept aside as " + aside.string()) +
                     "; starting with empty preferences");
        return;
    }
    // The values are already in range, so the narrowing reads below lose nothing.
    const nlohmann::json checked = CheckedDocument(document);
    for (const auto& [key, value] : checked.items()) {
        if (value.is_number_integer()) {
            values_[key] = value.get<int>();
        } else {
            values_[key] = value.get<float>();
        }
    }
}

nlohmann::json Preferences::CheckedDocument(const nlohmann::json& document) {
    if (!document.is_object()) throw std::runtime_error("the file does not hold a JSON object");
    nlohmann::json checked = nlohmann::json::object();
    for (const auto& [key, value] : document.items()) {
        if (value.is_number_integer()) {
            // The parser keeps non-negative integers as unsigned, so they are compared unsigned:
            // 18446744073709551615 read as signed would become -1 and pass. 3000000000 is above
            // 2147483647 and is left out.
            const bool fits = value.is_number_unsigned()
                                  ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                                  : value.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                        value.get<std::int64_t>() <= std::numeric_limits<int>::max();
            if (fits) {
                checked[key] = static_cast<int>(value.get<std::int64_t>());
                continue;
            }
        } else if (value.is_number_float()) {
            const double number = value.get<double>();
            // The range is tested before the cast, because converting a double such as 1e300 to
            // float is undefined.
            if (std::isfinite(number) && std::fabs(number) <= std::numeric_limits<float>::max()) {
                checked[key] = static_cast<double>(static_cast<float>(number));
                continue;
            }
        }
        Log::Warning("Preference " + Log::Excerpt(key) + " holds " + Log::Excerpt(value.dump()) +
                     ", neither an int nor a float; ignored");
    }
    return checked;
}

// Inside a batch the map already holds the new value; only the file lags behind.
void Preferences::Changed() {
    if (batches_ > 0) {
        dirty_ = true;
        return;
    }
    Write();
}

nlohmann::json Preferences::Document() const {
    nlohmann::json document = nlohmann::json::object();
    for (const auto& [key, entry] : values_) {
        if (const int* number = std::get_if<int>(&entry)) {
            document[key] = *number;
        } else {
            // Widening to double is exact, so the same float comes back on the next load.
            document[key] = static_cast<double>(std::get<float>(entry));
        }
    }
    return document;
}

void Preferences::Write() {
    const nlohmann::json document = Document();
    // Counted before the attempt, so failures are included.
    ++writes_;
    try {
        WriteFileAtomically(path_, document.dump(2) + "\n");
        dirty_ = false;
        writeFailing_ = false;
    } catch (const std::exception& e) {
        dirty_ = true;
        // Once until a write succeeds again: a folder that stays read-only would repeat it at
        // every change.
        if (!writeFailing_) Log::Error("Unable to write the preference file " + path_.string() + ": " + e.what());
        writeFailing_ = true;
    }
}

int Preferences::GetInt(const std::string& key, int defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : defaultValue;
}

float Preferences::GetFloat(const std::string& key, float defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const float* value = std::get_if<float>(&it->second);
    return value ? *value : defaultValue;
}

void Preferences::SetInt(const std::string& key, int value) {
    const auto it = values_.find(key);
    // Entry compares the kind as well as the number, so int 1 over float 1.0 is a change. While
    // dirty, even an equal value goes on, which retries the write.
    if (it != values_.end() && it->second == Entry(value) && !dirty_) return;
    values_[key] = value;
    Changed();
}

void Preferences::SetFloat(const std::string& key, float value) {
    // JSON has no form for NaN or infinity.
    if (!std::isfinite(value)) throw GameError("Preference " + key + " refused a value that is not a number");
    const auto it = values_.find(key);
    if (it != values_.end() && it->second == Entry(value) && !dirty_) return;
    values_[key] = value;
    Changed();
}

bool Preferences::HasKey(const std::string& key) const { return values_.contains(key); }

void Preferences::DeleteKey(const std::string& key) {
    if (values_.erase(key) == 0 && !dirty_) return;
    Changed();
}

void Preferences::DeleteAll() {
    values_.clear();
    Changed();
}

void Preferences::Save() {
    if (dirty_) Write();
}

void Preferences::RemoveStaleTemporaryFiles() const {
    // The leading :: picks the free function, which this method's name would otherwise hide.
    for (const auto& removed : ::RemoveStaleTemporaryFiles(path_)) {
        Log::Info("Removed " + removed.string() + ", left by a write of the settings that was cut short");
    }
}

// The store is remembered, so the destructor lowers the same counter even if `current` has
// changed; it must outlive the batch.
Preferences::Batch::Batch() : prefs_(current) {
    if (prefs_ != nullptr) ++prefs_->batches_;
}

Preferences::Batch::Batch(Preferences& prefs) : prefs_(&prefs) { ++prefs_->batches_; }

Preferences::Batch::~Batch() {
    if (prefs_ == nullptr) return;
    // The outermost batch writes what the inner ones held back.
    if (--prefs_->batches_ == 0) prefs_->Save();
}
