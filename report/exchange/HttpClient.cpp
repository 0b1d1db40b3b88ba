#include "report/exchange/HttpClient.h"

#include "platform/core/Exception.h"
#include "report/exchange/ReplyPipe.h"
#include "report/exchange/TransferWait.h"
#include "report/exchange/UrlEncoding.h"

#include <QBuffer>
#include <QIODevice>

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace jx::exchange {

namespace {

// Redirects followed before giving up, so that a redirect loop ends.
constexpr long kMaxRedirects = 15;

void initialiseCurl() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            throw Exception(QStringLiteral("HTTP 客户端初始化失败"));
    });
}

struct EasyDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;

struct SlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using HeaderLines = std::unique_ptr<curl_slist, SlistDeleter>;

// Shared with the worker thread while curl runs there.
struct Transfer {
    CURL* handle = nullptr;
    ReplyPipe* pipe = nullptr;
    qint64 maxBodyBytes = 0;
    qint64 bodyBytes = 0;
    QByteArray statusLine;  // of the last reply received (redirects included)
    bool overCap = false;
};

long responseCode(CURL* handle) {
    long code = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &code);
    return code;
}

bool isSuccess(long code) { return code >= 200 && code < 300; }

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    if (!isSuccess(responseCode(t.handle))) return bytes;  // an error reply's body is dropped
    t.bodyBytes += static_cast<qint64>(bytes);
    if (t.bodyBytes > t.maxBodyBytes) {
        t.overCap = true;
        return 0;  // aborts the transfer
    }
    return t.pipe->push(data, bytes) ? bytes : 0;
}

// Called often while curl waits, so giving up takes effect at once.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(user)->pipe->abandoned() ? 1 : 0;
}

size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    const QByteArray line(data, static_cast<qsizetype>(bytes));
    if (line.startsWith("HTTP/")) t.statusLine = line.trimmed();
    return bytes;
}

HeaderLines headerLines(const HeaderList& headers) {
    HeaderLines lines;
    const auto append = [&](const QByteArray& line) {
        curl_slist* grown = curl_slist_append(lines.get(), line.constData());
        if (!grown) throw Exception(QStringLiteral("内存不足"));
        (void)lines.release();
        lines.reset(grown);
    };
    for (const auto& [name, value] : headers) append(name.toUtf8() + ": " + value.toUtf8());
    // Bodies go in one piece: no "Expect: 100-continue" round trip.
    append("Expect:");
    return lines;
}

template <typename T>
void set(CURL* handle, CURLoption option, T value) {
    const CURLcode result = curl_easy_setopt(handle, option, value);
    if (result != CURLE_OK)
        throw Exception(QStringLiteral("HTTP 客户端设置失败：%1").arg(QString::fromUtf8(curl_easy_strerror(result))));
}

bool connected(CURL* handle) {
    curl_off_t micros = 0;
    curl_easy_getinfo(handle, CURLINFO_CONNECT_TIME_T, &micros);
    return micros > 0;
}

QString seconds(double value) { return QString::number(value, 'g', 4); }

// Why a finished transfer failed, in the words the user sees.
QString failureText(CURLcode result, CURL* handle, const Transfer& transfer, const TransferLimits& limits,
                    const char* errorText) {
    if (transfer.overCap)
        return QStringLiteral("服务器的回复过大：超过 %1 字节的上限，已停止接收").arg(limits.maxReplyBytes);
    if (result == CURLE_OPERATION_TIMEDOUT) {
        if (!connected(handle))
            return QStringLiteral("连接服务器超时：%1 秒内未能连上").arg(seconds(limits.connectTimeoutMs / 1000.0));
        return QStringLiteral("服务器回复超时：%1 秒内每秒收到的数据不足 %2 字节，已放弃")
            .arg(limits.lowSpeedSeconds)
            .arg(limits.lowSpeedBytesPerSecond);
    }
    return QString::fromUtf8(errorText[0] ? errorText : curl_easy_strerror(result));
}

} // namespace

void postRequest(const HttpRequest& request, QIODevice& sink) {
    initialiseCurl();
    EasyHandle handle(curl_easy_init());
    if (!handle) throw Exception(QStringLiteral("无法创建 HTTP 客户端"));
    CURL* h = handle.get();

    const QByteArray url = requestUrl(request.url);
    const HeaderLines lines = headerLines(request.headers);
    ReplyPipe pipe;
    Transfer transfer{h, &pipe, request.limits.maxReplyBytes};
    char errorText[CURL_ERROR_SIZE] = {};
    const TransferLimits& limits = request.limits;

    set(h, CURLOPT_ERRORBUFFER, errorText);
    set(h, CURLOPT_NOSIGNAL, 1L);
    set(h, CURLOPT_URL, url.constData());
    set(h, CURLOPT_PATH_AS_IS, 1L);
    set(h, CURLOPT_PROTOCOLS_STR, "http,https");
    set(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    set(h, CURLOPT_PROXY, "");  // direct connections only, whatever the environment says
    set(h, CURLOPT_POST, 1L);
    set(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    set(h, CURLOPT_POSTFIELDS, request.body.constData());
    set(h, CURLOPT_HTTPHEADER, lines.get());
    set(h, CURLOPT_WRITEFUNCTION, onBody);
    set(h, CURLOPT_WRITEDATA, &transfer);
    set(h, CURLOPT_HEADERFUNCTION, onHeader);
    set(h, CURLOPT_HEADERDATA, &transfer);
    set(h, CURLOPT_NOPROGRESS, 0L);
    set(h, CURLOPT_XFERINFOFUNCTION, onProgress);
    set(h, CURLOPT_XFERINFODATA, &transfer);
    set(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connectTimeoutMs));
    set(h, CURLOPT_LOW_SPEED_LIMIT, limits.lowSpeedBytesPerSecond);
    set(h, CURLOPT_LOW_SPEED_TIME, limits.lowSpeedSeconds);
    if (request.followRedirects) {
        set(h, CURLOPT_FOLLOWLOCATION, 1L);
        set(h, CURLOPT_MAXREDIRS, kMaxRedirects);
        // 301 and 302 repeat the POST with its body; 303 turns it into a GET.
        set(h, CURLOPT_POSTREDIR, static_cast<long>(CURL_REDIR_POST_301 | CURL_REDIR_POST_302));
    }

    CURLcode result = CURLE_OK;
    bool sinkFailed = false;
    const bool ranToEnd = runWhileWaiting(
        pipe, [&] { result = curl_easy_perform(h); },
        [&](const QByteArray& bytes) {
            sinkFailed = sink.write(bytes) != bytes.size();
            return !sinkFailed;
        });
    const QString& where = request.url;
    if (!ranToEnd) throw Exception(QStringLiteral("程序正在退出，请求已取消（%1）").arg(where));
    if (sinkFailed) throw Exception(QStringLiteral("无法写入 %1 的回复：%2").arg(where, sink.errorString()));
    if (result != CURLE_OK)
        throw Exception(QStringLiteral("%1（%2）").arg(failureText(result, h, transfer, limits, errorText), where));
    const long code = responseCode(h);
    if (!isSuccess(code)) {
        const QString status = transfer.statusLine.isEmpty() ? QStringLiteral("HTTP %1").arg(code)
                                                             : QString::fromUtf8(transfer.statusLine);
        throw Exception(QStringLiteral("%1（%2）").arg(status, where));
    }
}

QByteArray postRequest(const HttpRequest& request) {
    QByteArray reply;
    QBuffer buffer(&reply);
    buffer.open(QIODevice::WriteOnly);
    postRequest(request, buffer);
    return reply;
}

} // namespace jx::exchange
