#include "Platform/Core/TypeRegistry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>

namespace Platform {
namespace {
struct Registry {
    std::map<std::string, ComponentType*, std::less<>> components;
    std::map<std::string, TypeRegistry::StaticBinding, std::less<>> statics;
};
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}
} // namespace

void TypeRegistry::Add(ComponentType& type, std::string_view name) {
    type.name = name;
    TheRegistry().components[std::string(name)] = &type;
}

const ComponentType* TypeRegistry::Find(std::string_view name) {
    auto& components = TheRegistry().components;
    auto it = components.find(name);
    return it == components.end() ? nullptr : it->second;
}

std::vector<const ComponentType*> TypeRegistry::All() {
    std::vector<const ComponentType*> all;
    for (const auto& [name, type] : TheRegistry().components) all.push_back(type);
    return all;
}

bool TypeRegistry::RegisterStatic(std::string_view name, StaticBinding binding) {
    TheRegistry().statics[std::string(name)] = binding;
    return true;
}

TypeRegistry::StaticBinding TypeRegistry::FindStatic(std::string_view name) {
    auto& statics = TheRegistry().statics;
    auto it = statics.find(name);
    return it == statics.end() ? nullptr : it->second;
}

std::string TypeRegistry::Demangle(const char* mangled) {
    int status = 0;
    char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && plain ? plain : mangled;
    std::free(plain);
    // Scene data names classes without their namespace.
    if (const auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
    return name;
}

} // namespace Platform
