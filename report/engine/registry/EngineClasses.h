#pragma once
// The engine's own report object classes.
namespace jx::engine {

class ClassRegistry;

void registerEngineClasses(ClassRegistry& registry);

} // namespace jx::engine
