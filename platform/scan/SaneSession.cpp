#include "platform/scan/SaneSession.h"

#include "platform/core/Exception.h"
#include "platform/scan/SaneFrames.h"

#include <sane/sane.h>
#include <sane/saneopts.h>

#include <cmath>
#include <cstring>

namespace jx::scan {
namespace {

std::mutex& saneTurn() {
    static std::mutex turn;  // SANE keeps one state per process
    return turn;
}

QString statusText(SANE_Status status) {
    return QString::fromLocal8Bit(sane_strstatus(status));
}

[[noreturn]] void fail(const QString& what, SANE_Status status) {
    throw Exception(what + QStringLiteral(": ") + statusText(status));
}

// An open device, closed when it goes. A scan still running is cancelled
// only once the backend's threads can be stopped without harm.
class OpenDevice {
public:
    OpenDevice(const QString& name, const BackendThreads& threads) : threads_(threads) {
        const SANE_Status status = sane_open(name.toLocal8Bit().constData(), &handle_);
        if (status != SANE_STATUS_GOOD) fail(QStringLiteral("Cannot open %1").arg(name), status);
    }
    ~OpenDevice() {
        threads_.waitUntilQuiet();
        sane_cancel(handle_);
        sane_close(handle_);
    }
    OpenDevice(const OpenDevice&) = delete;
    OpenDevice& operator=(const OpenDevice&) = delete;

    SANE_Handle handle() const { return handle_; }

    // Index of the active option of that name, or -1.
    int find(const char* name) const {
        for (SANE_Int i = 1;; ++i) {
            const SANE_Option_Descriptor* d = sane_get_option_descriptor(handle_, i);
            if (!d) return -1;
            if (d->name && std::strcmp(d->name, name) == 0 && SANE_OPTION_IS_ACTIVE(d->cap)) return i;
        }
    }
    const SANE_Option_Descriptor* descriptor(int index) const {
        return sane_get_option_descriptor(handle_, index);
    }

private:
    SANE_Handle handle_ = nullptr;
    const BackendThreads& threads_;
};

QString unitText(SANE_Unit unit) {
    switch (unit) {
    case SANE_UNIT_DPI: return QStringLiteral("dpi");
    case SANE_UNIT_MM: return QStringLiteral("mm");
    case SANE_UNIT_PIXEL: return QStringLiteral("px");
    default: return {};
    }
}

double toDouble(SANE_Word w, bool fixed) { return fixed ? SANE_UNFIX(w) : double(w); }
SANE_Word toWord(double v, bool fixed) { return fixed ? SANE_FIX(v) : SANE_Word(std::lround(v)); }

std::optional<NumericOption> numericOption(const OpenDevice& device, const char* name) {
    const int index = device.find(name);
    if (index < 0) return std::nullopt;
    const SANE_Option_Descriptor* d = device.descriptor(index);
    if ((d->type != SANE_TYPE_INT && d->type != SANE_TYPE_FIXED) || d->size != sizeof(SANE_Word)) return std::nullopt;
    NumericOption option;
    option.fixedPoint = d->type == SANE_TYPE_FIXED;
    option.unit = unitText(d->unit);
    SANE_Word value = 0;
    if (sane_control_option(device.handle(), index, SANE_ACTION_GET_VALUE, &value, nullptr) != SANE_STATUS_GOOD)
        return std::nullopt;
    option.value = toDouble(value, option.fixedPoint);
    if (d->constraint_type == SANE_CONSTRAINT_RANGE) {
        option.min = toDouble(d->constraint.range->min, option.fixedPoint);
        option.max = toDouble(d->constraint.range->max, option.fixedPoint);
        option.step = toDouble(d->constraint.range->quant, option.fixedPoint);
    } else if (d->constraint_type == SANE_CONSTRAINT_WORD_LIST) {
        const SANE_Word* list = d->constraint.word_list;
        for (SANE_Word i = 1; i <= list[0]; ++i) option.choices.push_back(toDouble(list[i], option.fixedPoint));
    } else {
        option.min = option.max = option.value;
    }
    return option;
}

void setOption(OpenDevice& device, const char* name, const QVariant& value) {
    const int index = device.find(name);
    if (index < 0) throw Exception(QStringLiteral("The device has no option %1").arg(QString::fromLatin1(name)));
    const SANE_Option_Descriptor* d = device.descriptor(index);
    if (!SANE_OPTION_IS_SETTABLE(d->cap)) return;
    SANE_Status status = SANE_STATUS_INVAL;
    switch (d->type) {
    case SANE_TYPE_BOOL: {
        SANE_Word w = value.toBool() ? SANE_TRUE : SANE_FALSE;
        status = sane_control_option(device.handle(), index, SANE_ACTION_SET_VALUE, &w, nullptr);
        break;
    }
    case SANE_TYPE_INT:
    case SANE_TYPE_FIXED: {
        SANE_Word w = toWord(value.toDouble(), d->type == SANE_TYPE_FIXED);
        status = sane_control_option(device.handle(), index, SANE_ACTION_SET_VALUE, &w, nullptr);
        break;
    }
    case SANE_TYPE_STRING: {
        QByteArray text = value.toString().toLocal8Bit();
        text.resize(std::max<qsizetype>(text.size() + 1, d->size), '\0');
        status = sane_control_option(device.handle(), index, SANE_ACTION_SET_VALUE, text.data(), nullptr);
        break;
    }
    default: break;
    }
    if (status != SANE_STATUS_GOOD)
        fail(QStringLiteral("Cannot set %1").arg(QString::fromLatin1(name)), status);
}

void setNumber(OpenDevice& device, const char* name, const std::optional<double>& value) {
    if (value && device.find(name) >= 0) setOption(device, name, *value);
}

// One frame; nothing when the feeder has no more sheets at a page's first frame.
// The read that takes a frame's last byte makes the backend stop its reader
// thread: that byte is read once the thread is quiet.
std::optional<SaneFrame> readFrame(OpenDevice& device, const BackendThreads& threads, bool pageStart,
                                   const std::function<void(int)>& progress, const std::atomic_bool& cancel) {
    SaneFrame frame;
    SANE_Status status = sane_start(device.handle());
    if (status == SANE_STATUS_NO_DOCS && pageStart) return std::nullopt;
    if (status != SANE_STATUS_GOOD) fail(QStringLiteral("Cannot start the scan"), status);
    status = sane_get_parameters(device.handle(), &frame.parameters);
    if (status != SANE_STATUS_GOOD) fail(QStringLiteral("Cannot read the scan's parameters"), status);
    const qint64 expected = frame.parameters.lines > 0
        ? qint64(frame.parameters.lines) * frame.parameters.bytes_per_line : 0;
    if (expected > 0) frame.data.reserve(expected);
    std::vector<SANE_Byte> buffer(64 * 1024);
    int reported = -1;
    for (;;) {
        if (cancel) throw Exception(QStringLiteral("The scan was cancelled"));
        SANE_Int wanted = SANE_Int(buffer.size());
        if (const qint64 left = expected - frame.data.size(); left > 1)
            wanted = SANE_Int(std::min<qint64>(wanted, left - 1));
        else if (left == 1)
            threads.waitUntilQuiet();
        SANE_Int length = 0;
        status = sane_read(device.handle(), buffer.data(), wanted, &length);
        if (status == SANE_STATUS_EOF) break;
        if (status != SANE_STATUS_GOOD) fail(QStringLiteral("The scan failed"), status);
        frame.data.append(reinterpret_cast<const char*>(buffer.data()), length);
        if (expected > 0) {
            const int percent = int(std::min<qint64>(100, frame.data.size() * 100 / expected));
            if (percent != reported) progress(reported = percent);
        }
    }
    return frame;
}

// A document feeder goes on to the next sheet; a flatbed gives one page.
bool scansFromFeeder(const OpenDevice& device) {
    const int index = device.find(SANE_NAME_SCAN_SOURCE);
    if (index < 0) return false;
    const SANE_Option_Descriptor* d = device.descriptor(index);
    if (d->type != SANE_TYPE_STRING) return false;
    QByteArray value(std::max<SANE_Int>(d->size, 1), '\0');
    if (sane_control_option(device.handle(), index, SANE_ACTION_GET_VALUE, value.data(), nullptr) != SANE_STATUS_GOOD)
        return false;
    const QString source = QString::fromLocal8Bit(value.constData());
    return source.contains(QLatin1String("ADF"), Qt::CaseInsensitive) ||
           source.contains(QLatin1String("feeder"), Qt::CaseInsensitive);
}

} // namespace

SaneSession::SaneSession() : turn_(saneTurn()) {
    SANE_Int version = 0;
    const SANE_Status status = sane_init(&version, nullptr);
    if (status != SANE_STATUS_GOOD) fail(QStringLiteral("SANE cannot start"), status);
}

SaneSession::~SaneSession() { sane_exit(); }

std::vector<SaneDeviceInfo> SaneSession::devices() {
    const SANE_Device** list = nullptr;
    const SANE_Status status = sane_get_devices(&list, SANE_FALSE);
    if (status != SANE_STATUS_GOOD) fail(QStringLiteral("Cannot list the devices"), status);
    std::vector<SaneDeviceInfo> result;
    for (; list && *list; ++list) {
        const SANE_Device* d = *list;
        result.push_back({QString::fromLocal8Bit(d->name), QString::fromLocal8Bit(d->vendor),
                          QString::fromLocal8Bit(d->model), QString::fromLocal8Bit(d->type)});
    }
    return result;
}

ScanOptions SaneSession::options(const QString& deviceName) {
    OpenDevice device(deviceName, threads_);
    ScanOptions options;
    if (const int index = device.find(SANE_NAME_SCAN_MODE); index >= 0) {
        const SANE_Option_Descriptor* d = device.descriptor(index);
        if (d->type == SANE_TYPE_STRING && d->constraint_type == SANE_CONSTRAINT_STRING_LIST) {
            for (const SANE_String_Const* s = d->constraint.string_list; *s; ++s)
                options.modes << QString::fromLocal8Bit(*s);
            QByteArray value(std::max<SANE_Int>(d->size, 1), '\0');
            if (sane_control_option(device.handle(), index, SANE_ACTION_GET_VALUE, value.data(), nullptr) == SANE_STATUS_GOOD)
                options.mode = QString::fromLocal8Bit(value.constData());
        }
    }
    options.resolution = numericOption(device, SANE_NAME_SCAN_RESOLUTION);
    options.left = numericOption(device, SANE_NAME_SCAN_TL_X);
    options.top = numericOption(device, SANE_NAME_SCAN_TL_Y);
    options.right = numericOption(device, SANE_NAME_SCAN_BR_X);
    options.bottom = numericOption(device, SANE_NAME_SCAN_BR_Y);
    return options;
}

int SaneSession::scan(const QString& deviceName, const ScanSettings& settings,
                      const std::function<void(QImage)>& picture, const std::function<void(int)>& progress,
                      const std::atomic_bool& cancel) {
    OpenDevice device(deviceName, threads_);
    for (const auto& [name, value] : settings.extra) setOption(device, name.constData(), value);
    if (settings.mode) setOption(device, SANE_NAME_SCAN_MODE, *settings.mode);
    setNumber(device, SANE_NAME_SCAN_RESOLUTION, settings.resolution);
    setNumber(device, SANE_NAME_SCAN_TL_X, settings.left);
    setNumber(device, SANE_NAME_SCAN_TL_Y, settings.top);
    setNumber(device, SANE_NAME_SCAN_BR_X, settings.right);
    setNumber(device, SANE_NAME_SCAN_BR_Y, settings.bottom);

    const bool feeder = scansFromFeeder(device);
    int pages = 0;
    do {
        std::vector<SaneFrame> frames;
        do {
            std::optional<SaneFrame> frame = readFrame(device, threads_, frames.empty(), progress, cancel);
            if (!frame) break;
            frames.push_back(std::move(*frame));
        } while (!frames.back().parameters.last_frame && frames.size() < 3);
        if (frames.empty()) {
            if (pages == 0) throw Exception(QStringLiteral("The document feeder is empty"));
            break;
        }
        QImage image = imageFromFrames(frames);
        if (image.isNull()) throw Exception(QStringLiteral("The device delivered no usable picture"));
        picture(std::move(image));
        ++pages;
    } while (feeder);
    return pages;
}

} // namespace jx::scan
