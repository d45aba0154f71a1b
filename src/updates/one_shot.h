#pragma once

// A channel for one message from a worker thread to a UI timer that polls it.

#include <mutex>
#include <optional>

namespace pelvo {

template <class T>
class OneShot {
public:
    void send(T value)
    {
        std::lock_guard guard(m_lock);
        m_value = std::move(value);
    }
    // Never waits.
    std::optional<T> try_take()
    {
        std::lock_guard guard(m_lock);
        std::optional<T> taken = std::move(m_value);
        m_value.reset();
        return taken;
    }

private:
    std::mutex m_lock;
    std::optional<T> m_value;
};

}  // namespace pelvo
