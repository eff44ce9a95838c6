#pragma once
// Everything a weak reference can point to: scene objects and components.
//
// Each live Object owns one slot of a process-wide table. A handle is the slot index with the
// slot's generation; destroying the object bumps the generation, so every handle to it reads as
// empty from then on and a reused slot is never mistaken for the old object.

#include <cstdint>
#include <exception>
#include <string>
#include <typeinfo>
#include <vector>

namespace engine {

struct Handle {
    std::uint32_t index = 0;  ///< 0 is the empty handle.
    std::uint32_t generation = 0;
    constexpr bool operator==(const Handle&) const = default;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// The handle of this object; valid until the object is destroyed.
    Handle handle() const { return handle_; }

    /// The live object behind `h`, or nullptr once it has been destroyed.
    static Object* resolve(Handle h);

private:
    Handle handle_;
};

/// Thrown when code calls through an empty reference. The engine catches it at the boundary of
/// every callback it makes into game code and logs one line naming the caller, so a missing object
/// skips the rest of that callback and never crashes the game.
class MissingReference : public std::exception {
public:
    explicit MissingReference(std::string what) : what_(std::move(what)) {}
    const char* what() const noexcept override { return what_.c_str(); }

private:
    std::string what_;
};

[[noreturn]] void throwMissingReference(const std::type_info& type);

/// A weak reference to an Object of type T (a scene object or a component).
/// Reads as empty once the target is destroyed; `->` on an empty reference throws MissingReference.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : handle_(target ? static_cast<const Object*>(target)->handle() : Handle{}) {}
    Ref(T& target) : handle_(static_cast<const Object&>(target).handle()) {}

    /// Widening from a reference to a derived type.
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}

    /// The target, or nullptr once it is destroyed (or when never set).
    T* get() const { return static_cast<T*>(Object::resolve(handle_)); }
    explicit operator bool() const { return get() != nullptr; }

    T* operator->() const {
        T* t = get();
        if (!t) throwMissingReference(typeid(T));
        return t;
    }
    T& operator*() const { return *operator->(); }

    /// Narrowing: the target as a U, or an empty reference when it is not one.
    template <class U>
    Ref<U> as() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

    void reset() { handle_ = {}; }
    Handle handle() const { return handle_; }

    /// Two references are equal when they name the same object (or are both unset).
    bool operator==(const Ref& o) const { return handle_ == o.handle_; }
    bool operator==(const T* p) const { return get() == p; }

private:
    Handle handle_;
};

}  // namespace engine
