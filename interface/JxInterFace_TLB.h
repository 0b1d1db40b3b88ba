#pragma once
// The library's types as C++ sees them: the eight fixed GUIDs and the dual
// interfaces in their vtable order (the three IUnknown and four IDispatch
// slots, then the members as JxInterFace.typelib.json lists them).
#include "platform/com/Dispatch.h"

namespace jx::jxinterface {

using namespace jx::com;

constexpr GUID LIBID_JxInterFace{0x449C880B, 0xC073, 0x4FC0, {0x84, 0x75, 0x27, 0xC3, 0x56, 0x51, 0x96, 0xDD}};
constexpr WORD JxInterFaceMajorVersion = 1;
constexpr WORD JxInterFaceMinorVersion = 0;

constexpr IID IID_IJxWebSocket{0xFC5C094A, 0x2051, 0x4446, {0x95, 0x6C, 0xD9, 0x3C, 0xB2, 0xA8, 0x04, 0x86}};
constexpr IID DIID_JxWebSocketEvent{0x63BB0221, 0x9ADE, 0x4B81, {0xB9, 0xA3, 0x9E, 0x46, 0x6E, 0xE0, 0xCB, 0x28}};
constexpr IID IID_IJxLumis{0x02575B40, 0x5978, 0x4BE1, {0xBF, 0x03, 0x27, 0x84, 0x12, 0xBD, 0x78, 0x42}};
constexpr IID IID_IJxPrint{0xBA47A636, 0x8374, 0x4E21, {0x86, 0xE4, 0xDB, 0x35, 0xCB, 0xBD, 0xB4, 0xDB}};
constexpr CLSID CLASS_JxWebSocket{0x22DF921B, 0x4D83, 0x4392, {0x95, 0x46, 0xA9, 0x45, 0x23, 0x96, 0x1A, 0x14}};
constexpr CLSID CLASS_JxLumis{0xB5E063E5, 0xA718, 0x4619, {0x9A, 0xD3, 0x1C, 0x63, 0x5A, 0xFF, 0x8B, 0x3F}};
constexpr CLSID CLASS_JxPrint{0x85FCB94E, 0xF9EC, 0x48ED, {0xA3, 0x63, 0xA5, 0x1D, 0xE1, 0x12, 0x83, 0x19}};

// DISPIDs.
constexpr DISPID DISPID_JxWebSocket_Open = 201;
constexpr DISPID DISPID_JxWebSocket_Close = 202;
constexpr DISPID DISPID_JxWebSocket_Send = 203;
constexpr DISPID DISPID_JxWebSocket_Scan = 204;
constexpr DISPID DISPID_JxWebSocketEvent_OnMessage = 303;
constexpr DISPID DISPID_JxWebSocketEvent_OnScan = 304;
constexpr DISPID DISPID_JxLumis_f_interface_yprk = 201;
constexpr DISPID DISPID_JxLumis_f_interface = 202;
constexpr DISPID DISPID_JxPrint_Text = 201;

class IJxWebSocket : public IDispatch {
public:
    virtual HRESULT Open(BSTR Host, INT Port, INT* Result) = 0;
    virtual HRESULT Close(INT* Result) = 0;
    virtual HRESULT Send(BSTR Msg, INT* Result) = 0;
    virtual HRESULT Scan() = 0;

protected:
    ~IJxWebSocket() = default;
};

class IJxLumis : public IDispatch {
public:
    virtual HRESULT f_interface_yprk(BSTR instr, BSTR* Result) = 0;
    virtual HRESULT f_interface(BSTR funcname, BSTR instr, BSTR* Result) = 0;

protected:
    ~IJxLumis() = default;
};

class IJxPrint : public IDispatch {
public:
    virtual HRESULT Get_Text(BSTR* Value) = 0;
    virtual HRESULT Set_Text(BSTR Value) = 0;

protected:
    ~IJxPrint() = default;
};

} // namespace jx::jxinterface
