#pragma once

#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>

namespace quill {

// Owning handle over an intrusively counted object (see RefCounted).
// Copying retains, destruction releases; a Ref may be null.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    // Adopts a raw pointer by retaining it: safe for objects already owned elsewhere.
    Ref(T* p) : p_(p) {
        if (p_) p_->retain();
    }
    Ref(const Ref& o) : Ref(o.p_) {}
    Ref(Ref&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(Ref<U>&& o) noexcept : p_(o.detach()) {}
    ~Ref() { reset(); }

    Ref& operator=(Ref o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }

    void reset() {
        T* p = p_;
        p_ = nullptr;
        if (p) p->release();
    }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    // Only a Ref that outlives the expression may hand out its raw pointer:
    // `Node* n = Node::create();` would keep a pointer to an object the
    // temporary handle frees at the semicolon, so it does not compile.
    operator T*() const& { return p_; }
    operator T*() const&& = delete;

    // Gives up ownership without releasing; used to move between handle types.
    T* detach() {
        T* p = p_;
        p_ = nullptr;
        return p;
    }

private:
    T* p_ = nullptr;
};

template <class T, class... Args>
[[nodiscard]] Ref<T> makeRef(Args&&... args) {
    return Ref<T>(new T(std::forward<Args>(args)...));
}

template <class T, class U>
Ref<T> refCast(const Ref<U>& r) {
    return Ref<T>(dynamic_cast<T*>(r.get()));
}

}  // namespace quill

template <class T>
struct std::hash<quill::Ref<T>> {
    std::size_t operator()(const quill::Ref<T>& r) const { return std::hash<T*>()(r.get()); }
};
