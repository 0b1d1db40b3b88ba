/*
 * JxWebSocket: a page's client of the JxPrint local print server.
 *
 *   var socket = new JxWebSocket("ws://127.0.0.1:8881");
 *   socket.onopen = function () { socket.send('{"rptid":"1","command":"heartbeat"}'); };
 *   socket.onmessage = function (event) { alert(event.data); };
 *
 * It speaks WebSocket where the browser has it. Where it has not, or where the
 * WebSocket cannot be opened, it falls back to server-sent events for the
 * replies and HTTP posts for the requests. The address defaults to the server
 * this script was loaded from. Options: { transports: ["websocket", "eventsource"] }.
 */
(function (global) {
    "use strict";

    var CONNECTING = 0, OPEN = 1, CLOSING = 2, CLOSED = 3;

    function loadedFrom() {
        var doc = global.document, script = doc && doc.currentScript, all;
        if (!script && doc && doc.getElementsByTagName) {
            all = doc.getElementsByTagName("script");
            script = all[all.length - 1];
        }
        var match = script && script.src && /^(https?):\/\/([^\/?#]+)/i.exec(script.src);
        return match ? match[1] + "://" + match[2] : "http://127.0.0.1:8881";
    }
    var defaultAddress = loadedFrom();

    function parse(address) {
        var match = /^(wss?|https?):\/\/([^\/?#]+)(.*)$/i.exec(address);
        if (!match) throw new Error("JxWebSocket: invalid address " + address);
        var secure = /^(wss|https)$/i.test(match[1]);
        return {
            http: (secure ? "https" : "http") + "://" + match[2],
            ws: (secure ? "wss" : "ws") + "://" + match[2] + (match[3] || "/")
        };
    }

    function post(url, text, done) {
        var request;
        if (global.XMLHttpRequest) {
            request = new global.XMLHttpRequest();
            request.open("POST", url, true);
            request.setRequestHeader("Content-Type", "text/plain;charset=UTF-8");
            request.onreadystatechange = function () {
                if (request.readyState === 4) done(request.status);
            };
            request.send(text);
        } else if (global.fetch) {
            global.fetch(url, { method: "POST", body: text, headers: { "Content-Type": "text/plain;charset=UTF-8" } })
                .then(function (response) { done(response.status); }, function () { done(0); });
        } else {
            done(0);
        }
    }

    function JxWebSocket(address, options) {
        this.url = address || defaultAddress;
        this.readyState = CONNECTING;
        this.transport = null;
        this.onopen = this.onmessage = this.onerror = this.onclose = null;
        this._address = parse(this.url);
        this._transports = ((options && options.transports) || ["websocket", "eventsource"]).slice(0);
        this._outbox = [];
        this._posting = false;
        this._id = null;
        this._socket = null;
        this._stream = null;
        this._next();
    }

    JxWebSocket.CONNECTING = CONNECTING;
    JxWebSocket.OPEN = OPEN;
    JxWebSocket.CLOSING = CLOSING;
    JxWebSocket.CLOSED = CLOSED;

    JxWebSocket.prototype._fire = function (type, event) {
        var handler = this["on" + type];
        event = event || {};
        event.type = type;
        if (typeof handler === "function") handler.call(this, event);
    };

    JxWebSocket.prototype._opened = function () {
        if (this.readyState !== CONNECTING) return;
        this.readyState = OPEN;
        this._fire("open");
    };

    JxWebSocket.prototype._closed = function (code, reason) {
        if (this.readyState === CLOSED) return;
        this.readyState = CLOSED;
        this._fire("close", { code: code || 1000, reason: reason || "", wasClean: !code || code === 1000 });
    };

    // Tries the next transport; none left closes the client.
    JxWebSocket.prototype._next = function () {
        var kind = this._transports.shift();
        this.transport = null;
        if (kind === "websocket" && global.WebSocket) {
            this._openWebSocket();
        } else if (kind === "eventsource" && global.EventSource) {
            this._openEventSource();
        } else if (kind !== undefined) {
            this._next();
        } else {
            this._fire("error", { message: "JxWebSocket: no transport reaches the server" });
            this._closed(1006, "no transport");
        }
    };

    JxWebSocket.prototype._openWebSocket = function () {
        var self = this, opened = false, socket;
        try {
            socket = new global.WebSocket(this._address.ws);
        } catch (e) {
            this._next();
            return;
        }
        this._socket = socket;
        this.transport = "websocket";
        socket.onopen = function () {
            opened = true;
            self._opened();
        };
        socket.onmessage = function (event) {
            self._fire("message", { data: event.data });
        };
        socket.onerror = function () {
            if (opened) self._fire("error");
        };
        socket.onclose = function (event) {
            self._socket = null;
            if (!opened && self.readyState === CONNECTING) {
                self._next();
                return;
            }
            self._closed(event.code, event.reason);
        };
    };

    JxWebSocket.prototype._openEventSource = function () {
        var self = this, stream = new global.EventSource(this._address.http + "/events");
        this._stream = stream;
        this.transport = "eventsource";
        // Every stream, also one the browser reopens by itself, starts with
        // the id that posts must name.
        stream.addEventListener("connection", function (event) {
            self._id = event.data;
            self._opened();
            self._flush();
        });
        stream.onmessage = function (event) {
            self._fire("message", { data: event.data });
        };
        stream.onerror = function () {
            self._id = null;
            if (stream.readyState !== 2) return;  // the browser reconnects by itself
            self._stream = null;
            if (self.readyState === CONNECTING) {
                self._next();
                return;
            }
            self._closed(1006, "event stream closed");
        };
    };

    // Posts the waiting messages one after another, so they arrive in order.
    JxWebSocket.prototype._flush = function () {
        var self = this;
        if (this._posting || !this._id || !this._outbox.length) return;
        this._posting = true;
        post(this._address.http + "/send?id=" + encodeURIComponent(this._id), this._outbox[0], function (status) {
            self._posting = false;
            if (status === 404) {
                // The stream was replaced; the message goes with the next id.
                self._id = null;
                return;
            }
            self._outbox.shift();
            if (status < 200 || status >= 300) self._fire("error", { message: "JxWebSocket: send failed (" + status + ")" });
            self._flush();
        });
    };

    JxWebSocket.prototype.send = function (text) {
        if (this.readyState === CLOSING || this.readyState === CLOSED) throw new Error("JxWebSocket: connection closed");
        if (this.transport === "websocket") {
            if (this.readyState !== OPEN) throw new Error("JxWebSocket: not open yet");
            this._socket.send(String(text));
            return;
        }
        this._outbox.push(String(text));
        this._flush();
    };

    JxWebSocket.prototype.close = function () {
        if (this.readyState === CLOSING || this.readyState === CLOSED) return;
        this._transports = [];
        this.readyState = CLOSING;
        if (this._socket) {
            this._socket.close();
        } else {
            if (this._stream) this._stream.close();
            this._stream = null;
            this._closed();
        }
    };

    global.JxWebSocket = JxWebSocket;
})(typeof window !== "undefined" ? window : this);
