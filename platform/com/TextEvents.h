#pragma once
// ITextEventSink: an event sink that takes a run of one event's firings,
// each with one text argument, in one call. An object that fires many texts
// (a flooding server's messages) asks its sink for it and, when the sink
// has it, saves a BSTR and an Invoke per text; other sinks get Invoke as
// always. Not part of any type library: a host offers it on its own sinks.
#include "platform/com/Unknown.h"

#include <QStringView>
#include <cstddef>

namespace jx::com {

constexpr IID IID_ITextEventSink{0x2FC78222, 0xB146, 0x48A9, {0xB5, 0x9C, 0x00, 0xEC, 0xEF, 0x29, 0x78, 0xD7}};

// Texts one after another in one character store: text i is
// chars[bounds[i], bounds[i + 1]), so `bounds` holds count + 1 offsets.
struct TextRun {
    UINT count = 0;
    const OLECHAR* chars = nullptr;
    const UINT* bounds = nullptr;

    QStringView at(std::size_t i) const {
        return QStringView(chars + bounds[i], static_cast<qsizetype>(bounds[i + 1] - bounds[i]));
    }
};

class ITextEventSink : public IUnknown {
public:
    // Fires `dispid` once per text of the run, in order, as Invoke with the
    // text as its one argument would. The sink takes the whole run before a
    // handler runs: what is fired while they run comes after the run. The
    // texts are the caller's, valid for the call only. Callers hand runs of
    // a bounded size (a few thousand texts).
    virtual HRESULT InvokeTexts(DISPID dispid, UINT count, const OLECHAR* chars, const UINT* bounds) = 0;

protected:
    ~ITextEventSink() = default;
};

} // namespace jx::com
