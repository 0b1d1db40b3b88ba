// The script side of the ActiveX bridge: ActiveXObject, <object classid>
// elements and event handlers, over one synchronous call into the host.
//
// Evaluates to a function install(global, send, options) that defines the
// names on `global` and answers fire(id, event, args) for the host's events
// (fire.batch: see there).
// send(text) takes a request as JSON text and answers the host's reply
// object: {ok: true, value} or {ok: false, message}.
// options.elements: upgrade <object classid="clsid:..."> elements and bind
// <script for=... event=...> handlers (pages only).
(function (global, send, options) {
    'use strict';
    const noMember = "Object doesn't support this property or method";
    const states = new Map();       // object id -> state
    const stateOf = new WeakMap();  // script object -> state
    const lower = (name) => String(name).toLowerCase();

    function request(body) {
        const reply = send(JSON.stringify(body));
        if (!reply.ok) throw new Error(reply.message);
        return reply.value;
    }

    // Script values to the host's value form and back: text, numbers and
    // Booleans as they are; undefined, null and objects tagged.
    function encode(value) {
        if (value === undefined) return { type: 'empty' };
        if (value === null) return { type: 'null' };
        switch (typeof value) {
        case 'string':
        case 'boolean':
            return value;
        case 'number':
            return Number.isFinite(value) ? value : { type: 'double', text: String(value) };
        }
        const state = stateOf.get(value);
        if (state) return { type: 'object', id: state.id };
        if (value instanceof Date) return { type: 'date', time: value.getTime() };
        if (typeof value === 'object' && value.valueOf() !== value) return encode(value.valueOf());
        throw new TypeError('Type mismatch');
    }

    function decode(value) {
        if (value === null || typeof value !== 'object') return value;
        switch (value.type) {
        case 'empty':
            return undefined;
        case 'null':
            return null;
        case 'double':
            return Number(value.text);
        case 'object':
            return wrap(value);
        }
        return undefined;
    }

    function makeState(description) {
        const state = {
            id: description.id,
            members: new Map(),
            handlers: new Map(),
            methods: new Map(),
        };
        for (const member of description.members || []) state.members.set(lower(member.name), member);
        states.set(state.id, state);
        return state;
    }

    // A member by name in any letter case; the host is asked about names the
    // object's description does not hold.
    function member(state, name) {
        const key = lower(name);
        if (state.members.has(key)) return state.members.get(key);
        const found = request({ op: 'resolve', id: state.id, name: String(name) });
        state.members.set(key, found);
        return found;
    }

    function method(state, m) {
        let f = state.methods.get(m.name);
        if (!f) {
            f = function () {
                return decode(request({ op: 'call', id: state.id, name: m.name,
                                        args: Array.prototype.map.call(arguments, encode) }));
            };
            state.methods.set(m.name, f);
        }
        return f;
    }

    function getMember(state, m) {
        if (m.kind === 'event') return state.handlers.get(lower(m.name)) || null;
        if (m.kind === 'method') return method(state, m);
        return decode(request({ op: 'get', id: state.id, name: m.name }));
    }

    function setMember(state, m, value) {
        if (m.kind === 'event') {
            if (typeof value === 'function') setHandler(state, lower(m.name), value);
            else removeHandler(state, lower(m.name));
            return;
        }
        if (m.kind === 'method') throw new Error(noMember);
        request({ op: 'put', id: state.id, name: m.name, value: encode(value) });
    }

    // attachEvent / detachEvent, as pages of the old browser bind handlers.
    function eventBinder(state, attach) {
        return function (name, handler) {
            const event = String(name).replace(/^on(?=on)/i, '');
            const m = member(state, event);
            if (!m || m.kind !== 'event') return false;
            if (attach) setHandler(state, lower(m.name), handler);
            else if (state.handlers.get(lower(m.name)) === handler) removeHandler(state, lower(m.name));
            return true;
        };
    }

    function wrap(description) {
        const state = states.get(description.id) || makeState(description);
        const extras = { attachEvent: eventBinder(state, true), detachEvent: eventBinder(state, false) };
        const proxy = new Proxy({}, {
            get(target, name) {
                if (typeof name !== 'string') return undefined;
                const m = member(state, name);
                if (m) return getMember(state, m);
                if (name in extras) return extras[name];
                return Object.prototype[name];
            },
            set(target, name, value) {
                const m = typeof name === 'string' ? member(state, name) : null;
                if (!m) throw new Error(noMember);
                setMember(state, m, value);
                return true;
            },
            has(target, name) {
                return typeof name === 'string' && (member(state, name) !== null || name in extras);
            },
        });
        stateOf.set(proxy, state);
        return proxy;
    }

    function ActiveXObject(name) {
        if (!new.target) throw new TypeError("ActiveXObject must be called with 'new'");
        return decode(request({ op: 'create', progid: String(name) }));
    }

    // The handler last looked up, kept until a handler is set or removed:
    // events mostly come from one object in a row.
    let cachedId;
    let cachedEvent;
    let cachedHandler = null;

    function handlerOf(id, lowerName) {
        if (id !== cachedId || lowerName !== cachedEvent) {
            const state = states.get(id);
            const handler = state && state.handlers.get(lowerName);
            cachedHandler = typeof handler === 'function' ? handler : null;
            cachedId = id;
            cachedEvent = lowerName;
        }
        return cachedHandler;
    }

    function setHandler(state, lowerName, handler) {
        state.handlers.set(lowerName, handler);
        cachedId = undefined;
    }

    function removeHandler(state, lowerName) {
        state.handlers.delete(lowerName);
        cachedId = undefined;
    }

    // A failing handler does not reach the object. The message goes with
    // the stack: some engines' stacks hold only the frames.
    function report(e) {
        if (!global.console) return;
        const text = String(e);
        const stack = e && e.stack ? String(e.stack) : '';
        global.console.error(stack.indexOf(text) >= 0 ? stack : stack ? text + '\n' + stack : text);
    }

    function fire(id, event, args) {
        const handler = handlerOf(id, lower(event));
        if (!handler) return;
        try {
            handler.apply(null, args.map(decode));
        } catch (e) {
            report(e);
        }
    }

    // The same for a host in this engine, which hands events over in
    // batches so that many events cost it one call: the arguments are
    // entries (object id, event name in lower case, argument count, the
    // arguments) one after another, and make no array or string of their
    // own. A count of -n stands for a run: n firings of the event, each with
    // one text, the n texts following. Handlers run one by one in the order
    // the events came, the handler looked up for each; one that fails is
    // reported and the next runs. A batch handed over while another runs (a
    // handler waits for events, or calls an object that fires at once) runs
    // after the rest of the running one, before the call that handed it over
    // returns.
    const batches = [];
    let batchAt = 0;
    let entryAt = 0;
    // Inside a run: where it ends in the running batch, and whose it is.
    let runEnd = 0;
    let runId;
    let runEvent;
    fire.batch = function (...entries) {
        batches.push(entries);
        for (;;) {
            // Caught here, not around each handler: the loop stays lean. The
            // failing entry is behind the cursor already.
            try {
                runBatches();
                return;
            } catch (e) {
                report(e);
            }
        }
    };

    // Runs entries from the cursor on; a nested run may move it meanwhile.
    function runBatches() {
        while (batchAt < batches.length) {
            const entries = batches[batchAt];
            while (entryAt < entries.length && batches[batchAt] === entries) {
                const at = entryAt;
                if (at < runEnd) {
                    entryAt = at + 1;
                    const handler = runId === cachedId && runEvent === cachedEvent
                                        ? cachedHandler : handlerOf(runId, runEvent);
                    // Texts only: nothing to decode.
                    if (handler !== null) handler(entries[at]);
                    continue;
                }
                const count = entries[at + 2];
                if (count < 0) {
                    runId = entries[at];
                    runEvent = entries[at + 1];
                    entryAt = at + 3;
                    runEnd = at + 3 - count;
                    continue;
                }
                entryAt = at + 3 + count;
                const handler = entries[at] === cachedId && entries[at + 1] === cachedEvent
                                    ? cachedHandler : handlerOf(entries[at], entries[at + 1]);
                if (handler === null) continue;
                if (count === 1) {
                    // Called plainly, the common case costing least.
                    const value = entries[at + 3];
                    handler(typeof value === 'object' && value !== null ? decode(value) : value);
                } else {
                    handler.apply(null, entries.slice(at + 3, at + 3 + count).map(decode));
                }
            }
            // Done with it, unless a nested run finished it and went on.
            if (batches[batchAt] === entries) {
                ++batchAt;
                entryAt = 0;
                runEnd = 0;
            }
        }
        batches.length = 0;
        batchAt = 0;
        entryAt = 0;
        runEnd = 0;
    }

    Object.defineProperty(global, 'ActiveXObject', { value: ActiveXObject, writable: true, configurable: true });

    if (options && options.elements) upgradeElements();

    // <object classid="clsid:{...}">: the element itself takes the object's
    // members; <script for="id" event="Name(args)"> becomes its handler.
    function upgradeElements() {
        const document = global.document;
        const upgraded = new WeakMap();  // element -> state
        const pending = [];              // handler scripts whose element is not there yet

        function defineMembers(element, state) {
            for (const m of state.members.values()) {
                if (!m) continue;
                Object.defineProperty(element, m.name, {
                    configurable: true,
                    get() { return getMember(state, m); },
                    set(value) { setMember(state, m, value); },
                });
            }
        }

        function upgrade(element) {
            if (upgraded.has(element)) return;
            const classid = element.getAttribute('classid') || '';
            if (!/^\s*clsid:/i.test(classid)) return;
            upgraded.set(element, null);
            let description;
            try {
                description = request({ op: 'create', classid: classid });
            } catch (e) {
                if (global.console) global.console.error(String(e && e.message || e));
                return;
            }
            const state = makeState(description);
            upgraded.set(element, state);
            stateOf.set(element, state);
            defineMembers(element, state);
            bindPending();
        }

        function bindScript(script) {
            const target = (script.getAttribute('for') || '').trim();
            const match = /^\s*([A-Za-z_$][\w$]*)\s*(?:\(([^)]*)\))?\s*$/.exec(script.getAttribute('event') || '');
            if (!target || !match) return true;
            const element = document.getElementById(target);
            const state = element && upgraded.get(element);
            if (!state) return false;
            const m = member(state, match[1]);
            if (!m || m.kind !== 'event') return true;
            const params = (match[2] || '').split(',').map((p) => p.trim()).filter((p) => p);
            // Compiled when first called: the parser may still be adding
            // the script's text when the element is seen.
            let compiled = null;
            setHandler(state, lower(m.name), function () {
                if (!compiled) compiled = new Function(...params, script.text);
                return compiled.apply(this, arguments);
            });
            return true;
        }

        function bindPending() {
            for (let i = pending.length - 1; i >= 0; --i)
                if (bindScript(pending[i])) pending.splice(i, 1);
        }

        function visit(node) {
            if (node.nodeType !== 1) return;
            const found = node.matches('object[classid]') ? [node] : [];
            for (const element of found.concat(Array.from(node.querySelectorAll('object[classid]')))) upgrade(element);
            const scripts = node.matches('script[for][event]') ? [node] : [];
            for (const script of scripts.concat(Array.from(node.querySelectorAll('script[for][event]'))))
                if (!bindScript(script)) pending.push(script);
        }

        // Delivered before each parser-inserted script runs, so a script
        // after the element finds it upgraded.
        new MutationObserver((records) => {
            for (const record of records) for (const node of record.addedNodes) visit(node);
            bindPending();
        }).observe(document, { childList: true, subtree: true });
        document.addEventListener('DOMContentLoaded', () => { visit(document.documentElement); bindPending(); });
    }

    return fire;
})
