#pragma once
// The designer's editor of the SQL text of server SQL data sets: the object
// inspector shows a button that opens the memo editor on the text; the text
// cannot be typed into the inspector.
#include "report/engine/designer/TfrxPropertyEditor.h"

class TjxSQLProperty : public jx::engine::TfrxClassProperty {
public:
    using TfrxClassProperty::TfrxClassProperty;

    // Opens the memo editor modally on the SQL text; when it is confirmed the
    // text becomes the SQL and is applied. True exactly when confirmed.
    bool Edit() override;
    jx::engine::TfrxPropertyAttributes GetAttributes() const override;
};
