// The bridge's script side in a browser page, run in every frame when its
// document is created. Documents of the trusted origin get ActiveXObject;
// each asks the window through prompt(marker, token "\n" request), which
// blocks the page until it is answered. Events come to the top document's
// __jxActiveXFire and are handed down to the frame of the document they
// belong to; __jxActiveXTokens lists the documents alive in the frames.
(function (origin, marker, cannotCreate, install) {
    'use strict';
    if (location.origin !== origin) return;
    const ask = window.prompt.bind(window);
    const token = Math.random().toString(36).slice(2) + Date.now().toString(36);
    const send = function (text) {
        const reply = ask(marker, token + '\n' + text);
        return reply === null ? { ok: false, message: cannotCreate } : JSON.parse(reply);
    };
    const fire = install(window, send, { elements: true });

    // Frames of another origin cannot be reached, and are skipped.
    function eachFrame(visit) {
        for (let i = 0; i < window.frames.length; ++i) {
            try {
                visit(window.frames[i]);
            } catch (e) {
            }
        }
    }
    Object.defineProperty(window, '__jxActiveXTokens', {
        value: function () {
            const tokens = [token];
            eachFrame((frame) => { if (frame.__jxActiveXTokens) tokens.push(...frame.__jxActiveXTokens()); });
            return tokens;
        },
    });
    Object.defineProperty(window, '__jxActiveXFire', {
        value: function (t, id, event, args) {
            if (t === token) fire(id, event, args);
            else eachFrame((frame) => { if (frame.__jxActiveXFire) frame.__jxActiveXFire(t, id, event, args); });
        },
    });
})
