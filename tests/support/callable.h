// A copyable callable for tables of test cases, in place of std::function: each lambda stored adds one
// call function and one destructor to the program instead of std::function's manager and handler, which
// makes the large tables of the member tests much cheaper to compile. Copies share the stored callable.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>

namespace rk_test {

template <class Signature>
class Callable;

template <class R, class... Args>
class Callable<R(Args...)> {
public:
    Callable() = default;
    Callable(std::nullptr_t) {}
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Callable> &&
                                                 std::is_invocable_r_v<R, std::decay_t<F>&, Args...>>>
    Callable(F&& f) : stored_(new Stored<std::decay_t<F>>(std::forward<F>(f)))
    {
    }
    Callable(const Callable& other) : stored_(other.stored_) { Retain(); }
    Callable(Callable&& other) noexcept : stored_(std::exchange(other.stored_, nullptr)) {}
    Callable& operator=(Callable other) noexcept
    {
        std::swap(stored_, other.stored_);
        return *this;
    }
    ~Callable() { Drop(); }

    explicit operator bool() const { return stored_ != nullptr; }
    R operator()(Args... args) const { return stored_->Call(std::forward<Args>(args)...); }

private:
    struct Base {
        virtual ~Base() = default;
        virtual R Call(Args... args) = 0;
        std::atomic<int> references{1};
    };
    template <class F>
    struct Stored final : Base {
        template <class G>
        explicit Stored(G&& g) : f(std::forward<G>(g)) {}
        R Call(Args... args) override
        {
            if constexpr (std::is_void_v<R>)
                std::invoke(f, std::forward<Args>(args)...);
            else
                return std::invoke(f, std::forward<Args>(args)...);
        }
        F f;
    };

    void Retain() const
    {
        if (stored_)
            stored_->references.fetch_add(1, std::memory_order_relaxed);
    }
    void Drop()
    {
        if (stored_ && stored_->references.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete stored_;
    }

    Base* stored_ = nullptr;
};

}  // namespace rk_test
