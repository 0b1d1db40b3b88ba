#pragma once
// Direct use of SANE. Every call here blocks while the backend works, so the
// scan source calls them from a worker thread. SANE is one state per process:
// a session holds it for the time of one job, and sessions take turns.
#include "platform/scan/BackendThreads.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace jx::scan {

struct SaneDeviceInfo {
    QString name;    // what sane_open takes, e.g. "test:0"
    QString vendor;
    QString model;
    QString type;
};

// One numeric option as the device offers it: a list of values or a range.
struct NumericOption {
    double value = 0;
    std::vector<double> choices;  // empty: any value in [min, max]
    double min = 0;
    double max = 0;
    double step = 0;              // 0: no step
    bool fixedPoint = false;      // SANE_TYPE_FIXED rather than SANE_TYPE_INT
    QString unit;                 // "dpi", "mm" or "px"
};

// The options the options dialog offers, where the device has them.
struct ScanOptions {
    std::optional<QString> mode;
    QStringList modes;
    std::optional<NumericOption> resolution;
    std::optional<NumericOption> left, top, right, bottom;
};

// What the user chose; options left empty keep the device's value. Extra
// options are set by their SANE name before the others.
struct ScanSettings {
    std::optional<QString> mode;
    std::optional<double> resolution;
    std::optional<double> left, top, right, bottom;
    std::map<QByteArray, QVariant> extra;
};

class SaneSession {
public:
    SaneSession();   // sane_init; throws jx::Exception when SANE cannot start
    ~SaneSession();  // sane_exit
    SaneSession(const SaneSession&) = delete;
    SaneSession& operator=(const SaneSession&) = delete;

    std::vector<SaneDeviceInfo> devices();
    ScanOptions options(const QString& device);

    // Scans one page, or every sheet in the document feeder when that is the
    // device's source, handing each picture over as it is complete. progress
    // gets 0..100 when the size is known; cancel is looked at between reads.
    // Gives the number of pictures; throws jx::Exception on failure or cancel
    // (pictures handed over before stay valid).
    int scan(const QString& device, const ScanSettings& settings, const std::function<void(QImage)>& picture,
             const std::function<void(int)>& progress, const std::atomic_bool& cancel);

private:
    std::unique_lock<std::mutex> turn_;
    BackendThreads threads_;
};

} // namespace jx::scan
