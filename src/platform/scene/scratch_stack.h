#pragma once
// A list that calls which may nest (a hook run from a walk starts another walk) share, so their
// working lists keep the capacity the busiest moment needed instead of allocating each time.
// Each call opens a Segment, appends to it and reads it by index; the segment gives its part of
// the list back when it closes. Nested segments open and close inside their parent's lifetime,
// so the parent's entries stay where they were (the list may move: index, do not hold pointers).
#include <cstddef>
#include <vector>

namespace glint {

template <class T>
class ScratchStack {
public:
    class Segment {
    public:
        explicit Segment(ScratchStack& s) : list_(s.list_), begin_(s.list_.size()) {}
        ~Segment() { list_.resize(begin_); }
        Segment(const Segment&) = delete;
        Segment& operator=(const Segment&) = delete;

        void push_back(const T& v) { list_.push_back(v); }
        std::size_t size() const { return list_.size() - begin_; }
        bool empty() const { return size() == 0; }
        T& operator[](std::size_t i) { return list_[begin_ + i]; }

    private:
        std::vector<T>& list_;
        std::size_t begin_;
    };

private:
    std::vector<T> list_;
};

}  // namespace glint
