/*
 * Gives each test its own runtime with physics and no gravity, plus helpers that build objects and
 * advance time. A test places walls and balls, attaches journals, calls Step and then reads the
 * journals or asks Physics2D. A derived fixture that overrides SetUp must call this one first,
 * because the physics world and the bouncy material used by Wall and Ball are made there.
 */
#pragma once
// Small physics scenes built in code: a runtime with physics, walls, balls and a contact journal.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/physics/box_collider2d.h"
#include "platform/physics/circle_collider2d.h"
#include "platform/physics/edge_collider2d.h"
#include "platform/physics/module.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/polygon_collider2d.h"
#include "platform/scene/assets.h"
#include "platform/scene/registry.h"
#include "platform/scene/runtime.h"
#include "platform/scene/time.h"
#include "platform/scene/transform.h"

namespace glint::testing {

// Writes "<moment>:<other object>" for every contact and trigger moment; can act on them too.
class ContactJournal : public Component {
public:
    std::vector<std::string> lines;
    std::function<void(const Collision2D&)> onBegin;
    // A copy that outlasts the delivery, though the objects its pointers name may be gone by then.
    Collision2D lastBegin;

    void OnContactBegin(const Collision2D& c) override {
        lastBegin = c;
        Note("begin", c.collider);
        // Called last, so the line and lastBegin are already there for the hook, and the journal
        // is not touched again if the hook destroys its owner.
        if (onBegin) onBegin(c);
    }
    void OnContactEnd(const Collision2D& c) override { Note("end", c.collider); }
    void OnTriggerEnter(Collider2D* other) override { Note("enter", other); }
    void OnTriggerExit(Collider2D* other) override { Note("exit", other); }
    int Count(const std::string& line) const {
        int n = 0;
        for (auto& l : lines) n += l == line;
        return n;
    }

private:
    void Note(const char* what, Collider2D* other) {
        // The other collider is null when it was destroyed before the end was delivered, which is
        // written as "end:none" or "exit:none".
        lines.push_back(std::string(what) + ":" + (other ? other->gameObject()->name() : std::string("none")));
    }
};

class PhysicsScene : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterPhysicsModule();
        auto& reg = ComponentRegistry::Global();
        // The registry is global while SetUp runs once per test, so the type is added only the
        // first time.
        if (!reg.Has<ContactJournal>()) reg.Add<ContactJournal>("ContactJournal");
        rt.project().gravity = {0, 0};
        world = InstallPhysics(rt);
        bouncy = Assets::Get<PhysicsMaterial2D>("Bouncy");
    }

    // One fixed step per frame.
    void Step(int n = 1) { rt.RunFrames(n, Time::fixedDeltaTime); }

    // Adds a collider but no Rigidbody2D, unlike Ball.
    GameObject* Wall(const std::string& name, Vec2 pos, Vec2 size, float degrees = 0, int layer = 0,
                     bool trigger = false) {
        GameObject* go = rt.CreateObject(name);
        go->transform()->setPosition(pos);
        go->transform()->setEulerAngles({0, 0, degrees});
        go->setLayer(layer);
        auto* box = go->AddComponent<BoxCollider2D>();
        box->size = size;
        box->isTrigger = trigger;
        box->material = bouncy;
        return go;
    }

    GameObject* Ball(const std::string& name, Vec2 pos, Vec2 velocity, float radius = 0.25f, int layer = 0) {
        GameObject* go = rt.CreateObject(name);
        go->transform()->setPosition(pos);
        go->setLayer(layer);
        auto* rb = go->AddComponent<Rigidbody2D>();
        auto* c = go->AddComponent<CircleCollider2D>();
        c->radius = radius;
        c->material = bouncy;
        if (velocity.x != 0 || velocity.y != 0) rb->setVelocity(velocity);
        return go;
    }

    // Returns the journal already on the object if there is one, so asking twice does not split
    // the lines between two.
    static ContactJournal* Journal(GameObject* go) {
        auto* j = go->GetComponent<ContactJournal>();
        return j ? j : go->AddComponent<ContactJournal>();
    }
    static Rigidbody2D* Body(GameObject* go) { return go->GetComponent<Rigidbody2D>(); }
    static Vec2 Pos(GameObject* go) { return go->transform()->position().xy(); }

    Runtime rt;
    PhysicsWorld* world = nullptr;
    std::shared_ptr<PhysicsMaterial2D> bouncy;
};

}  // namespace glint::testing
