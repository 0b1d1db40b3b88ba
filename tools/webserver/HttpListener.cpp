#include "tools/webserver/HttpListener.h"

#include <optional>
#include <thread>
#include <vector>

#include <boost/asio/dispatch.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include "platform/core/Exception.h"
#include "tools/webserver/RequestReader.h"

namespace jx::tools {
namespace {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;
using tcp = net::ip::tcp;

constexpr std::uint32_t kHeaderLimit = 1024 * 1024;        // long query strings
constexpr std::uint64_t kBodyLimit = 256ull * 1024 * 1024;  // large templates

class Session : public std::enable_shared_from_this<Session> {
public:
    Session(tcp::socket socket, const HttpListener::Handler& handler)
        : stream_(std::move(socket)), handler_(handler) {}

    void run() {
        net::dispatch(stream_.get_executor(), beast::bind_front_handler(&Session::readHeader, shared_from_this()));
    }

private:
    void readHeader() {
        parser_.emplace();
        parser_->header_limit(kHeaderLimit);
        parser_->body_limit(kBodyLimit);
        http::async_read_header(stream_, buffer_, *parser_,
                                beast::bind_front_handler(&Session::onHeader, shared_from_this()));
    }

    void onHeader(beast::error_code ec, std::size_t) {
        if (ec) return refuse(ec);
        // Clients that ask before sending a large body would otherwise wait for a time-out.
        if (parser_->expectsContinue) {
            auto interim = std::make_shared<http::response<http::empty_body>>(http::status::continue_, parser_->version);
            http::async_write(stream_, *interim, [self = shared_from_this(), interim](beast::error_code ec, std::size_t) {
                if (ec) return self->close();
                self->readBody();
            });
            return;
        }
        readBody();
    }

    void readBody() {
        http::async_read(stream_, buffer_, *parser_, beast::bind_front_handler(&Session::onRequest, shared_from_this()));
    }

    void onRequest(beast::error_code ec, std::size_t) {
        if (ec) return refuse(ec);
        const int version = parser_->version;
        const bool keepAlive = parser_->keep_alive();
        ReceivedRequest received = std::move(parser_->request);
        parser_.reset();

        HttpReply reply;
        try {
            reply = handler_(std::move(received));
        } catch (const std::exception& e) {
            reply = textReply(500, std::string("internal error: ") + e.what());
        }

        auto response = std::make_shared<http::response<http::string_body>>(
            static_cast<http::status>(reply.status), version);
        response->set(http::field::server, "jxwebserver");
        response->set(http::field::content_type, reply.contentType);
        for (const auto& [name, value] : reply.headers) response->set(name, value);
        response->body() = std::move(reply.body);
        response->keep_alive(keepAlive);
        response->prepare_payload();
        http::async_write(stream_, *response, [self = shared_from_this(), response](beast::error_code ec, std::size_t) {
            if (ec || response->need_eof()) return self->close();
            self->readHeader();
        });
    }

    // A request that cannot be read is answered with its fault before the
    // connection closes; a connection that simply ends is closed.
    void refuse(beast::error_code ec) {
        if (ec.category() != beast::http::make_error_code(http::error::end_of_stream).category() ||
            ec == http::error::end_of_stream || ec == http::error::partial_message)
            return close();
        const bool tooLarge = ec == http::error::body_limit || ec == http::error::header_limit;
        auto response = std::make_shared<http::response<http::string_body>>(
            tooLarge ? http::status::payload_too_large : http::status::bad_request, 11);
        response->set(http::field::server, "jxwebserver");
        response->set(http::field::content_type, "text/plain; charset=utf-8");
        response->body() = "cannot read the request: " + ec.message();
        response->keep_alive(false);
        response->prepare_payload();
        http::async_write(stream_, *response, [self = shared_from_this(), response](beast::error_code, std::size_t) {
            self->close();
        });
    }

    void close() {
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
    }

    beast::tcp_stream stream_;
    beast::flat_buffer buffer_;
    std::optional<RequestReader> parser_;
    const HttpListener::Handler& handler_;
};

} // namespace

struct HttpListener::Impl {
    explicit Impl(Handler h) : handler(std::move(h)) {}

    void accept() {
        acceptor.async_accept(net::make_strand(ioc), [this](beast::error_code ec, tcp::socket socket) {
            if (!ec) std::make_shared<Session>(std::move(socket), handler)->run();
            if (acceptor.is_open()) accept();
        });
    }

    Handler handler;  // outlives the io_context, whose pending operations refer to it
    net::io_context ioc;
    tcp::acceptor acceptor{ioc};
    std::vector<std::thread> threads;
    uint16_t port = 0;
};

HttpListener::HttpListener(uint16_t port, Handler handler, unsigned threads)
    : impl_(std::make_unique<Impl>(std::move(handler))) {
    try {
        const tcp::endpoint endpoint(net::ip::make_address("127.0.0.1"), port);
        impl_->acceptor.open(endpoint.protocol());
        impl_->acceptor.set_option(net::socket_base::reuse_address(true));
        impl_->acceptor.bind(endpoint);
        impl_->acceptor.listen(net::socket_base::max_listen_connections);
        impl_->port = impl_->acceptor.local_endpoint().port();
    } catch (const boost::system::system_error& e) {
        throw Exception(QStringLiteral("cannot listen on 127.0.0.1:%1: %2").arg(port).arg(QString::fromStdString(e.what())));
    }
    impl_->accept();
    for (unsigned i = 0; i < std::max(1u, threads); ++i)
        impl_->threads.emplace_back([ioc = &impl_->ioc] {
            for (;;) {
                try {
                    ioc->run();
                    return;
                } catch (const std::exception&) {
                    // A failed handler must not take the pool thread with it.
                }
            }
        });
}

HttpListener::~HttpListener() {
    impl_->ioc.stop();
    for (auto& thread : impl_->threads) thread.join();
    beast::error_code ignored;
    impl_->acceptor.close(ignored);
    // The io_context goes with impl_: the connections its pending operations hold close then.
}

uint16_t HttpListener::port() const { return impl_->port; }

} // namespace jx::tools
