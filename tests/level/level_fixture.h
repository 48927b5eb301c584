#pragma once
// Level tests run the real runtime through the level loader on a small temporary project.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/module.h"
#include "level/scene_loader.h"
#include "platform/data/level_data.h"
#include "platform/scene/log.h"
#include "platform/scene/registry.h"
#include "platform/scene/runtime.h"
#include "platform/services/preferences.h"
#include "support/temp_project.h"
#include "support/scene_queries.h"

namespace glint::test {

class LevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterLevelModule();
        SceneLoader::ForgetLoadState();
        Preferences::Use(&prefs);
    }
    void TearDown() override {
        SceneLoader::ForgetLoadState();
        Preferences::Use(nullptr);
    }

    // Writes the scenes, installs the loader and loads `start` (its first frame not yet run).
    void Open(const std::vector<std::string>& scenes, int start = 0) {
        project.WriteScenes(scenes);
        ASSERT_NE(InstallLevelData(rt, project.root()), nullptr);
        rt.scenes().Load(start);
        ASSERT_EQ(rt.scenes().activeIndex(), start) << (log.lines().empty() ? "" : log.lines().back().message);
    }
    void Step(int frames = 1) { rt.RunFrames(frames, 1 / 60.0f); }

    // Also finds inactive objects.
    GameObject* Object(const std::string& name) const { return FindObject(rt, name); }
    template <class T>
    T* Get(const std::string& objectName) const {
        return FindComponent<T>(rt, objectName);
    }

    // The first component of that registered type on the object.
    Component* Find(const std::string& objectName, const std::string& typeName) const {
        if (GameObject* go = Object(objectName))
            for (auto& c : go->components())
                if (c->type().name() == typeName) return c.get();
        return nullptr;
    }

    // Calls a bound operation through the registry, as an on-screen control does.
    static void Invoke(Component* c, const std::string& operation, const MessageArg& arg = {}) {
        ASSERT_NE(c, nullptr);
        const MethodInfo* m = c->type().FindMethod(InternMessage(operation));
        ASSERT_NE(m, nullptr) << operation << " is not registered";
        ASSERT_TRUE(m->operation) << operation << " is not bindable";
        m->invoke(*c, arg);
    }

    int Warnings(const std::string& text) const {
        int n = 0;
        for (auto& l : log.lines()) n += l.level == LogLevel::Warning && l.message == text;
        return n;
    }

    MemoryPreferencesStore prefs;
    TempProject project;
    LogCapture log;
    Runtime rt;
};

}  // namespace glint::test
