#pragma once
// The dialog pages of a report, shown before its pages are prepared.
#include <functional>

class TfrxDialogPage;
class TfrxReport;

namespace jx::engine {

// Shows each visible dialog page that has controls, in page order, as a
// modal form; `answer`, when set, takes the place of the form (it sets the
// page's ModalResult). False as soon as one is closed with mrCancel: the
// report is then not prepared. Script failures in the pages' events throw.
bool RunDialogs(TfrxReport& report, const std::function<void(TfrxDialogPage&)>& answer = {});

} // namespace jx::engine
