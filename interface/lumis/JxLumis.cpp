#include "interface/lumis/JxLumis.h"

#include "interface/lumis/AnswerText.h"
#include "interface/lumis/LumisLogFile.h"

namespace jx::jxinterface {

void TJxLumis::Initialize() {
    TJxAutoObject::Initialize();
    yhydjk1 = std::make_unique<TCOClass_n_yhydjk>();
    AttachLumisLogFile();
}

HRESULT TJxLumis::CallOutside(In_yhydjkMethod method, BSTR instr, BSTR* Result) {
    if (!Result) return E_POINTER;
    *Result = nullptr;
    return Guard([&] {
        const QString text = method ? AnswerText(yhydjk1->Call(method, instr)) : QString();
        *Result = SysAllocString(QStringView(text));
    });
}

HRESULT TJxLumis::f_interface_yprk(BSTR instr, BSTR* Result) {
    return CallOutside(&In_yhydjk::f_interface_yprk, instr, Result);
}

HRESULT TJxLumis::f_interface(BSTR funcname, BSTR instr, BSTR* Result) {
    const std::optional<In_yhydjkMethod> method = MethodNamed(NormaliseMethodName(toQString(funcname)));
    return CallOutside(method.value_or(nullptr), instr, Result);
}

} // namespace jx::jxinterface
