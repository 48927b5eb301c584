#pragma once
// Event lists: callbacks without result, raised in subscription order and only when the list
// is not empty. A subscription may name an owner component; it leaves the list when that
// component is destroyed (the weak variant the unload list needs).
#include <functional>
#include <vector>

#include "platform/scene/object.h"

namespace glint {

class Component;

template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;
    using Id = int;  // names one subscription for Unsubscribe; never 0, never reused by this list

    Id Subscribe(Callback cb) { return Add(Handle{}, false, std::move(cb)); }  // appended: raised last
    // Weak subscription: dropped once `owner` is destroyed.
    Id Subscribe(const Object* owner, Callback cb) { return Add(owner->handle(), true, std::move(cb)); }

    void Unsubscribe(Id id) {  // an unknown id does nothing
        std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
    }
    void UnsubscribeOwner(const Object* owner) {  // every weak subscription of `owner`
        Handle h = owner->handle();
        std::erase_if(entries_, [h](const Entry& e) { return e.weak && e.owner == h; });
    }
    void Clear() { entries_.clear(); }  // every subscription, weak or not

    // Entries whose owner is gone no longer count.
    bool empty() const {
        for (auto& e : entries_)
            if (Live(e)) return false;
        return true;
    }
    int size() const {  // live subscriptions
        int n = 0;
        for (auto& e : entries_) n += Live(e);
        return n;
    }

    // Subscribers may change the list while it is raised; the raise sees the list as it was.
    // The copy it raises from is kept for the next raise (a raise within a raise makes its own).
    void Raise(Args... args) {
        std::erase_if(entries_, [](const Entry& e) { return !Live(e); });
        if (entries_.empty()) return;
        if (raising_) {
            auto snapshot = entries_;
            for (auto& e : snapshot)
                if (Live(e)) e.callback(args...);
            return;
        }
        raising_ = true;
        struct Done {
            Event& event;
            ~Done() {
                event.snapshot_.clear();
                event.raising_ = false;
            }
        } done{*this};
        snapshot_.assign(entries_.begin(), entries_.end());
        for (auto& e : snapshot_)
            if (Live(e)) e.callback(args...);
    }

private:
    struct Entry {
        Id id;
        Handle owner;
        bool weak;
        Callback callback;
    };
    static bool Live(const Entry& e) { return !e.weak || Object::Lookup(e.owner) != nullptr; }
    Id Add(Handle owner, bool weak, Callback cb) {
        Id id = nextId_++;
        entries_.push_back({id, owner, weak, std::move(cb)});
        // Subscribing is set-up work, raising is play: room for the raise's copy is made here,
        // but never during a raise, whose loop walks that copy.
        if (!raising_) snapshot_.reserve(entries_.capacity());
        return id;
    }

    std::vector<Entry> entries_;
    std::vector<Entry> snapshot_;
    bool raising_ = false;
    Id nextId_ = 1;
};

}  // namespace glint
