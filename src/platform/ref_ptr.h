#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

template <typename T>
class WeakPtr;

// Base of objects that are shared through RefPtr. A new object holds one reference, which MakeRef hands to its RefPtr,
// so a constructor may already take and drop references to `this`.
class RefCounted {
public:
    RefCounted(const RefCounted&) = delete;
    RefCounted& operator=(const RefCounted&) = delete;

    void AddRef() const { ++references_; }
    void Release() const;

protected:
    RefCounted() = default;
    virtual ~RefCounted();

private:
    template <typename T>
    friend class WeakPtr;

    // Outlives the object while WeakPtrs refer to it.
    struct Link {
        size_t holders = 1;
        bool alive = true;

        void Release();
    };

    Link* AcquireLink() const;

    mutable size_t references_ = 1;
    mutable Link* link_ = nullptr;
};

template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* object) : object_(object) {
        if (object_) {
            object_->AddRef();
        }
    }
    RefPtr(const RefPtr& other) : RefPtr(other.object_) {}
    RefPtr(RefPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    template <typename U>
        requires std::is_convertible_v<U*, T*>
    RefPtr(const RefPtr<U>& other) : RefPtr(other.get()) {}
    ~RefPtr() {
        if (T* object = std::exchange(object_, nullptr)) {
            object->Release();
        }
    }

    // The old object is released last, so its destructor already sees the new value.
    RefPtr& operator=(RefPtr other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }

    // Takes over the reference that a new object starts with.
    static RefPtr Adopt(T* object) {
        RefPtr pointer;
        pointer.object_ = object;
        return pointer;
    }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    friend bool operator==(const RefPtr& a, const T* b) { return a.object_ == b; }
    bool operator==(const RefPtr&) const = default;

private:
    T* object_ = nullptr;
};

template <typename T, typename... Arguments>
RefPtr<T> MakeRef(Arguments&&... arguments) {
    return RefPtr<T>::Adopt(new T(std::forward<Arguments>(arguments)...));
}

// Refers to a RefCounted object without keeping it; reads null from the moment its destruction begins.
template <typename T>
class WeakPtr {
public:
    WeakPtr() = default;
    WeakPtr(std::nullptr_t) {}
    WeakPtr(T* object) : object_(object), link_(object ? object->AcquireLink() : nullptr) {}
    WeakPtr(const RefPtr<T>& object) : WeakPtr(object.get()) {}
    WeakPtr(const WeakPtr& other) : object_(other.object_), link_(other.link_) {
        if (link_) {
            ++link_->holders;
        }
    }
    ~WeakPtr() {
        if (link_) {
            link_->Release();
        }
    }

    WeakPtr& operator=(WeakPtr other) noexcept {
        std::swap(object_, other.object_);
        std::swap(link_, other.link_);
        return *this;
    }

    T* get() const { return link_ && link_->alive ? object_ : nullptr; }
    RefPtr<T> Lock() const { return get(); }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    friend bool operator==(const WeakPtr& a, const T* b) { return a.get() == b; }

private:
    T* object_ = nullptr;
    RefCounted::Link* link_ = nullptr;
};
