#pragma once
// The library's classes built into the test program itself (its type
// library sits in the program's own file), so a test reaches their objects
// directly and records the boxes they show.
#include "interface/JxInterFace_TLB.h"
#include "interface/lumis/JxLumis.h"
#include "interface/print/JxPrint.h"
#include "interface/server/AutoObject.h"
#include "interface/websocket/JxWebSocket.h"

#include <gtest/gtest.h>

namespace jx::test {

struct InProcessServer {
    jxinterface::TAutoObjectFactory webSocket{jxinterface::ComServer(), jxinterface::CLASS_JxWebSocket,
                                              &jxinterface::CreateAutoObject<jxinterface::TJxWebSocket>};
    jxinterface::TAutoObjectFactory print{jxinterface::ComServer(), jxinterface::CLASS_JxPrint,
                                          &jxinterface::CreateAutoObject<jxinterface::TJxPrint>};
    jxinterface::TAutoObjectFactory lumis{jxinterface::ComServer(), jxinterface::CLASS_JxLumis,
                                          &jxinterface::CreateAutoObject<jxinterface::TJxLumis>};

    template <class T>
    com::ComPtr<T> create(const com::CLSID& clsid, const com::IID& iid) {
        jxinterface::TAutoObjectFactory& f =
            clsid == jxinterface::CLASS_JxPrint ? print : clsid == jxinterface::CLASS_JxLumis ? lumis : webSocket;
        com::ComPtr<T> object;
        EXPECT_EQ(f.CreateInstance(nullptr, iid, object.outVoid()), com::S_OK);
        return object;
    }
};

} // namespace jx::test
