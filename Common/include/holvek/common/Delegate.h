#pragma once

#include <cstring>
#include <type_traits>

namespace holvek::common
{

template <typename Signature> class Delegate;

/// A callable value that names a free function, or a member function together with its object:
///
///     Delegate<void(const Args&)> a(&onMove);                        // free function
///     Delegate<void(const Args&)> b(&listener, &Listener::onMove);   // member function of listener
///     a(args); b(args);
///
/// It is a plain record (an object pointer, the callable's bytes and a call stub): copying it
/// allocates nothing, holds no reference to the object, and uses no run-time type information, so a
/// plug-in built on its own can keep a copy that the kit or the application made and call it.
/// Two delegates are equal when they name the same callable (and the same object); the call stub,
/// which each library compiles for itself, is not compared, so a delegate made in the application
/// equals one made in a plug-in from the same function. A default
/// delegate is empty: it compares equal only to other empty ones and calling it does nothing
/// (returning a value-initialised result).
///
/// Thread safety: a plain value: copies may be made, compared and called on any thread; a call runs
/// the callable on the calling thread, and one delegate object is changed by one thread at a time.
template <typename Result, typename... Arguments> class Delegate<Result(Arguments...)>
{
public:
    Delegate() = default;

    /// Calls a free function; a null function makes an empty delegate.
    Delegate(Result (*function)(Arguments...))
    {
        if (!function)
            return;
        store(function);
        m_kind = KIND_FUNCTION;
        m_stub = &callFunction;
    }

    /// Calls method on object; a null object or method makes an empty delegate. The object is not
    /// referenced: it must outlive every call.
    template <typename Class> Delegate(Class* object, Result (Class::*method)(Arguments...))
    {
        if (!object || !method)
            return;
        m_object = object;
        store(method);
        m_kind = KIND_METHOD;
        m_stub = &callMethod<Class, Result (Class::*)(Arguments...)>;
    }

    /// Calls a const method on object, as above.
    template <typename Class> Delegate(const Class* object, Result (Class::*method)(Arguments...) const)
    {
        if (!object || !method)
            return;
        m_object = const_cast<Class*>(object);
        store(method);
        m_kind = KIND_CONST_METHOD;
        m_stub = &callMethod<const Class, Result (Class::*)(Arguments...) const>;
    }

    /// True for a delegate that names nothing (default-made, or made from a null function, object or method).
    bool isEmpty() const { return m_stub == nullptr; }
    /// True when the delegate names something to call.
    explicit operator bool() const { return m_stub != nullptr; }

    /// Calls what the delegate names with the arguments; an empty delegate returns Result().
    Result operator()(Arguments... arguments) const
    {
        if (!m_stub)
            return Result();
        return m_stub(*this, static_cast<Arguments&&>(arguments)...);
    }

    /// Equal when both name the same callable on the same object (or both are empty).
    friend bool operator==(const Delegate& a, const Delegate& b)
    {
        return a.m_kind == b.m_kind && a.m_object == b.m_object &&
               std::memcmp(a.m_callable, b.m_callable, sizeof a.m_callable) == 0;
    }
    /// Not equal.
    friend bool operator!=(const Delegate& a, const Delegate& b) { return !(a == b); }

private:
    using Stub = Result (*)(const Delegate&, Arguments&&...);

    enum Kind : unsigned char
    {
        KIND_EMPTY,
        KIND_FUNCTION,
        KIND_METHOD,
        KIND_CONST_METHOD
    };

    /// Room for any member-function pointer of a class with single or multiple inheritance
    /// (two words in the Itanium ABI that GCC uses on both platforms).
    static const unsigned CALLABLE_SIZE = 2 * sizeof(void*);

    template <typename Callable> void store(Callable callable)
    {
        static_assert(sizeof(Callable) <= CALLABLE_SIZE, "member-function pointer larger than the delegate's room");
        static_assert(std::is_trivially_copyable<Callable>::value, "callable must be a plain pointer");
        std::memcpy(m_callable, &callable, sizeof callable);
    }

    template <typename Callable> Callable load() const
    {
        Callable callable;
        std::memcpy(&callable, m_callable, sizeof callable);
        return callable;
    }

    static Result callFunction(const Delegate& self, Arguments&&... arguments)
    {
        return self.load<Result (*)(Arguments...)>()(static_cast<Arguments&&>(arguments)...);
    }

    template <typename Class, typename Method>
    static Result callMethod(const Delegate& self, Arguments&&... arguments)
    {
        return (static_cast<Class*>(self.m_object)->*self.load<Method>())(static_cast<Arguments&&>(arguments)...);
    }

    void* m_object = nullptr;
    /// Zero-filled first, so that equal callables of a smaller size compare equal byte for byte.
    ///@{
    unsigned char m_callable[CALLABLE_SIZE] = {};
    Stub m_stub = nullptr;
    Kind m_kind = KIND_EMPTY;
    ///@}
};

} // namespace holvek::common
