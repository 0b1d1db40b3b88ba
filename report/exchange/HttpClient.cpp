#include "report/exchange/HttpClient.h"

#include "platform/core/Exception.h"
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

struct Transfer {
    CURL* handle = nullptr;
    QIODevice* sink = nullptr;
    QByteArray statusLine;  // of the last reply received (redirects included)
    bool sinkFailed = false;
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
    if (t.sink->write(data, static_cast<qint64>(bytes)) != static_cast<qint64>(bytes)) {
        t.sinkFailed = true;
        return 0;  // aborts the transfer
    }
    return bytes;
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

} // namespace

void postRequest(const HttpRequest& request, QIODevice& sink) {
    initialiseCurl();
    EasyHandle handle(curl_easy_init());
    if (!handle) throw Exception(QStringLiteral("无法创建 HTTP 客户端"));
    CURL* h = handle.get();

    const QByteArray url = requestUrl(request.url);
    const HeaderLines lines = headerLines(request.headers);
    Transfer transfer{h, &sink, {}, false};
    char errorText[CURL_ERROR_SIZE] = {};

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
    if (request.followRedirects) {
        set(h, CURLOPT_FOLLOWLOCATION, 1L);
        set(h, CURLOPT_MAXREDIRS, kMaxRedirects);
        // 301 and 302 repeat the POST with its body; 303 turns it into a GET.
        set(h, CURLOPT_POSTREDIR, static_cast<long>(CURL_REDIR_POST_301 | CURL_REDIR_POST_302));
    }

    const CURLcode result = curl_easy_perform(h);
    const QString& where = request.url;
    if (transfer.sinkFailed)
        throw Exception(QStringLiteral("无法写入 %1 的回复：%2").arg(where, sink.errorString()));
    if (result != CURLE_OK) {
        const QString why = QString::fromUtf8(errorText[0] ? errorText : curl_easy_strerror(result));
        throw Exception(QStringLiteral("%1（%2）").arg(why, where));
    }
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
