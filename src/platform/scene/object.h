#pragma once
// Identity of scene objects and components, and weak references to them.
// Every object gets a slot in one process-wide table; a reference keeps the slot index and
// its generation, so a reference to a destroyed object reads as none without any allocation.
#include <cstdint>
#include <string>
#include <vector>

namespace glint {

// Where an object sits in the table: equal handles name the same object (or the same freed slot).
struct Handle {
    uint32_t index = 0;  // 0 is never a live slot
    uint32_t generation = 0;
    bool operator==(const Handle&) const = default;
};

// The base of GameObject and Component: takes a slot at construction and frees it at destruction,
// after which every reference to it reads as none. Not copyable.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    Handle handle() const { return handle_; }  // its slot, for weak references
    // Unique for the process; stable across the object's life (used for ordering and traces).
    uint64_t instanceId() const { return instanceId_; }

    static Object* Lookup(Handle h);  // the live object of that handle, or null once freed
    // Makes room in the identity table for `more` objects beyond those alive, so objects made
    // and freed in play do not grow it.
    static void ReserveSlots(std::size_t more);
    // Bumped whenever any object is freed: while it is unchanged, every reference that read an
    // object still reads the same one.
    static uint64_t freedEpoch() { return freedCounter_; }

private:
    static inline uint64_t freedCounter_ = 0;
    Handle handle_;
    uint64_t instanceId_;
};

// A weak reference: never keeps its object alive, reads as none (and compares equal to
// nullptr) once the object is destroyed. Copying is free.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : h_(p ? static_cast<const Object*>(p)->handle() : Handle{}) {}

    T* get() const { return static_cast<T*>(Object::Lookup(h_)); }  // the object, or null once destroyed
    T* operator->() const { return get(); }  // unchecked: test first where it may be gone
    T& operator*() const { return *get(); }  // unchecked, the same
    explicit operator bool() const { return get() != nullptr; }  // the object is still alive
    Handle handle() const { return h_; }  // the slot it was made from

    friend bool operator==(const Ref& r, std::nullptr_t) { return r.get() == nullptr; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    Handle h_;
};

}  // namespace glint
