#pragma once
// The probe test server registered in a registry of the test's own: its
// ProgIDs JxTest.Probe and JxTest.Unsafe find its classes.
#include "tests/platform/activex/probe/ProbeTypes.h"
#include "tests/service/support/RegistrySandbox.h"

namespace jx::test {

inline const QString kProbeLibrary = QStringLiteral(JX_TEST_ACTIVEX_PROBE);

// Writes the class keys into the hives JX_REGISTRY_DIR names.
void RegisterProbeServer();

} // namespace jx::test
