#pragma once
// Lookups the fixtures share: objects by name (inactive ones too), their components, and the
// error lines a test run logged.
#include <string>

#include "platform/scene/log.h"
#include "platform/scene/runtime.h"

namespace glint::test {

inline GameObject* FindObject(const Runtime& rt, const std::string& name) {
    for (GameObject* go : rt.objects())
        if (go->name() == name) return go;
    return nullptr;
}

template <class T>
T* FindComponent(const Runtime& rt, const std::string& objectName) {
    GameObject* go = FindObject(rt, objectName);
    return go ? go->GetComponent<T>() : nullptr;
}

inline std::string ErrorLines(const LogCapture& log) {
    std::string all;
    for (auto& l : log.lines())
        if (l.level == LogLevel::Error) all += l.message + "\n";
    return all;
}

}  // namespace glint::test
