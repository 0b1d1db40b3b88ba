// Runs the server's own script client as a page would, in Node: the script is
// fetched from the server and evaluated in a fresh context whose globals are
// what the chosen browser kind offers. Prints one JSON line with the outcome.
//   node script_client_driver.js <port> <websocket|eventsource|fallback>
"use strict";
const vm = require("vm");

const [port, mode] = process.argv.slice(2);
const base = "http://127.0.0.1:" + port;

// An EventSource as browsers have it, on fetch's streaming body.
class EventSourceShim {
    constructor(url) {
        this.url = url;
        this.readyState = 0;
        this.onmessage = this.onerror = null;
        this.listeners = {};
        this.retry = null;
        this.abort = new AbortController();
        this.run();
    }
    addEventListener(type, listener) { (this.listeners[type] = this.listeners[type] || []).push(listener); }
    dispatch(type, data) {
        const event = { type, data };
        (this.listeners[type] || []).forEach((listener) => listener(event));
        if (type === "message" && this.onmessage) this.onmessage(event);
    }
    async run() {
        try {
            const response = await fetch(this.url, { headers: { Accept: "text/event-stream" }, signal: this.abort.signal });
            this.readyState = 1;
            const reader = response.body.getReader();
            const decoder = new TextDecoder();
            let buffer = "", type = "message", data = [];
            for (;;) {
                const { done, value } = await reader.read();
                if (done) break;
                buffer += decoder.decode(value, { stream: true });
                let end;
                while ((end = buffer.indexOf("\n")) >= 0) {
                    const line = buffer.slice(0, end);
                    buffer = buffer.slice(end + 1);
                    if (line === "") {
                        if (data.length) this.dispatch(type, data.join("\n"));
                        type = "message";
                        data = [];
                    } else if (!line.startsWith(":")) {
                        const colon = line.indexOf(":");
                        const field = colon < 0 ? line : line.slice(0, colon);
                        let value = colon < 0 ? "" : line.slice(colon + 1);
                        if (value.startsWith(" ")) value = value.slice(1);
                        if (field === "event") type = value;
                        else if (field === "data") data.push(value);
                        else if (field === "retry") this.retry = Number(value);
                    }
                }
            }
        } catch (e) {
            // aborted by close()
        }
        this.readyState = 2;
        if (this.onerror) this.onerror({});
    }
    close() {
        this.readyState = 2;
        this.abort.abort();
    }
}

function failingWebSocket() {
    throw new Error("WebSocket is blocked here");
}

async function main() {
    const script = await (await fetch(base + "/jxwebsocket.js")).text();
    const streams = [];
    const context = {
        console, fetch, setTimeout, clearTimeout, encodeURIComponent,
        EventSource: function (url) { const s = new EventSourceShim(url); streams.push(s); return s; },
    };
    if (mode === "websocket") context.WebSocket = WebSocket;
    if (mode === "fallback") context.WebSocket = failingWebSocket;
    vm.createContext(context);
    vm.runInContext(script, context);

    const outcome = { replies: [], transport: null, retry: null, closed: false };
    const client = new context.JxWebSocket("ws://127.0.0.1:" + port);
    const timer = setTimeout(() => { console.log(JSON.stringify(outcome)); process.exit(2); }, 10000);
    client.onopen = () => {
        outcome.transport = client.transport;
        client.send("第一");
        client.send("second\nline");
    };
    client.onmessage = (event) => {
        outcome.replies.push(event.data);
        if (outcome.replies.length === 2) client.close();
    };
    client.onclose = () => {
        outcome.closed = true;
        outcome.retry = streams.length ? streams[0].retry : null;
        clearTimeout(timer);
        console.log(JSON.stringify(outcome));
        setTimeout(() => process.exit(0), 50);
    };
}

main().catch((e) => { console.log(JSON.stringify({ error: String(e) })); process.exit(3); });
