#pragma once
// Dialog pages and their controls in the class registry, and their
// enumerations as script constants.
namespace jx::engine {

class ClassRegistry;

void registerDialogClasses(ClassRegistry& registry);

} // namespace jx::engine
